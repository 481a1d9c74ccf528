/*
 * Actions that change a node's opacity, colour or visibility over time. Each startWithTarget()
 * records the node's present value and update() works from that record, so an action does not
 * depend on the state it was created in. Fades and tints blend bytes through lerpByte(), while
 * Blink derives on and off from the progress and restores the recorded visibility at the end or on
 * stop().
 */
#include "engine/actions/AppearanceActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace stage {

// From 255 to 0, t = 0.5 gives 127.5, which rounds to 128. An eased t = 1.2 gives -51, which is
// clamped to 0 before the cast could wrap it.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    if (t == 1.0f) return b;
    const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// --- fades ----------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    m_target->setOpacity(lerpByte(m_from, m_to, t));
}

// Copies only the settings; m_from is read from the node again when the clone starts.
FadeTo* FadeTo::clone() const {
    return create(m_duration, m_to);
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}
FadeIn* FadeIn::clone() const {
    return create(m_duration);
}
// The reverse fades to 0, not back to the opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(m_duration);
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}
FadeOut* FadeOut::clone() const {
    return create(m_duration);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(m_duration);
}

// --- TintTo ---------------------------------------------------------------------------

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B{red, green, blue});
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return autoreleased(new TintTo(duration, color));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t) {
    m_target->setColor(
        Color3B{lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t), lerpByte(m_from.b, m_to.b, t)});
}

TintTo* TintTo::clone() const {
    return create(m_duration, m_to);
}

// --- Blink ----------------------------------------------------------------------------

Blink* Blink::create(float duration, int times) {
    return autoreleased(new Blink(duration, times));
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::update(float t) {
    // A count of 0 or less keeps the node's own visibility throughout, and leaving here also
    // avoids the division by zero below.
    if (t >= 1.0f || m_times <= 0) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    // Each slice is one blink, hidden in its first half and visible in its second. With 2 times a
    // slice is 0.5: t = 0.1 hides the node, t = 0.3 shows it and t = 0.6 hides it again.
    const float slice = 1.0f / static_cast<float>(m_times);
    float m = std::fmod(t, slice);
    // fmod keeps the sign of t, so a negative eased t is shifted back into the slice.
    if (m < 0) m += slice;
    m_target->setVisible(m > slice / 2);
}

void Blink::stop() {
    // Done here as well as in update(), because a blink removed halfway never reaches t = 1 and
    // could leave the node hidden.
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

Blink* Blink::clone() const {
    return create(m_duration, m_times);
}

}  // namespace stage
