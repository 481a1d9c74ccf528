/*
 * Turns the progress of an interval action into a frame index and puts that frame's image on a
 * sprite. The index last shown is kept in m_shown, so the texture is set only when the index
 * changes. startWithTarget() resets it for each run.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace stage {

Animate::Animate(const Animation& animation)
    : ActionInterval(static_cast<float>(animation.frames.size()) * animation.delay), m_animation(animation) {}

Animate* Animate::create(const Animation& animation) {
    return autoreleased(new Animate(animation));
}

Animate* Animate::create(const std::vector<std::string>& frames, float delay) {
    return create(Animation{frames, delay});
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index matches -1, so the first update sets a texture even if the run before ended on the
    // same frame.
    m_shown = -1;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    const int count = static_cast<int>(m_animation.frames.size());
    if (!sprite || count == 0) return;
    // With 4 frames, t = 0.5 gives position 2 and so index 2; t = 1 gives 4, which the next line
    // cuts to the last index, 3. Clamping t first keeps eased progress below 0 from giving a
    // negative index.
    const float position = std::floor(std::clamp(t, 0.0f, 1.0f) * static_cast<float>(count));
    const int index = std::min(count - 1, static_cast<int>(position));
    if (index == m_shown) return;
    m_shown = index;
    sprite->setTexture(m_animation.frames[static_cast<size_t>(index)]);
}

Animate* Animate::clone() const {
    return create(m_animation);
}

Animate* Animate::reverse() const {
    Animation reversed = m_animation;
    std::reverse(reversed.frames.begin(), reversed.frames.end());
    return create(reversed);
}

}  // namespace stage
