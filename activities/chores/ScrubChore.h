#pragma once
#include <cstdint>

#include "engine/core/Geometry.h"

namespace stage {
class Node;
class Sprite;
}  // namespace stage
class ActivityScene;

// The values that make one scrubbing chore (vacuum, mop, duster) its own.
struct ScrubSpec {
    stage::Vec2 probeScale;   // times (sx, sy)
    float probeRotation = 0;  // degrees
    int step = 1;             // opacity taken from the target per move event while the boxes meet
    stage::Vec2 firstBurst;   // design point of the small burst at the finish
    float popupDelay = 2.8f;  // from the 0.8 s call-back to the appreciation popup
};

// A tool the child drags over a target until the target has faded away. Its
// working end is a hidden probe ("close.png", parked far off screen under the
// background) that the scene places at an offset from the finger on every
// move; only the probe's box decides whether the tool meets the target.
class ScrubChore {
public:
    // Creates the probe on `scene` (z −100).
    void build(ActivityScene* scene, stage::Sprite* target, stage::Node* tool, const ScrubSpec& spec);

    // Moves the probe to `probeAt`; whether its box meets the target's.
    bool placeProbe(const stage::Vec2& probeAt);
    // One move event: the probe to `probeAt`, and when it meets a target that
    // is not yet clean, one step off its opacity (never below 0). True when
    // this step has left 4 or less: the target is then clean (opacity 0).
    bool scrub(const stage::Vec2& probeAt);
    bool isClean() const;

    // The tool let go before the end: touch off for 0.25 s, the tool back home in 0.25 s.
    void returnHome(const stage::Vec2& home);
    // The finish: touch off for 1 s (on again after), the level button shown,
    // the small burst, the tool leaves to the right; after 0.8 s the level
    // button's actions stop, the touch listener goes off and the big burst
    // comes at the centre; `popupDelay` later both listeners go off and the
    // appreciation popup comes.
    void finish();

    stage::Sprite* probe = nullptr;
    stage::Sprite* target = nullptr;
    stage::Node* tool = nullptr;
    ScrubSpec spec;

private:
    ActivityScene* m_scene = nullptr;
    bool m_finished = false;
};

// An opacity lowered by `step`, never below 0.
uint8_t loweredOpacity(uint8_t opacity, int step);
