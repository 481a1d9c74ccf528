#pragma once
#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace stage {

// A frame animation: image files shown one after the other, each for `delay` seconds.
struct Animation {
    std::vector<std::string> frames;
    float delay = 0.1f;
};

// Shows the frames of an animation on a sprite (each frame's image at its
// full size). Frame i shows from i × delay on; the last frame stays when the
// action ends (an opened door stays open). Loop it with RepeatForever. On a
// node that is not a sprite it only takes its time.
class Animate final : public ActionInterval {
public:
    static Animate* create(const Animation& animation);
    static Animate* create(const std::vector<std::string>& frames, float delay);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Animate* clone() const override;
    Animate* reverse() const override;

    const Animation& getAnimation() const { return m_animation; }

private:
    explicit Animate(const Animation& animation);
    Animation m_animation;
    int m_shown = -1;  // frame index on the sprite in this run
};

}  // namespace stage
