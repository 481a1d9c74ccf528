#pragma once
#include <string>

#include "engine/core/Geometry.h"
#include "tests/menus/MenuFixture.h"

namespace stage {
class Node;
}  // namespace stage
class ExitPopUp;

// MenuFixture plus the bedroom's art: every image of the bedtime manifest as
// a PNG of its size, its skeletons (slot boxes, animation durations) and a
// small sleep-particle emitter, on the search paths. The layout globals are
// those the launch sets (tall screen: layers squashed to 0.8, I5_Height 120),
// so taps go through the same conversions as on a phone.
class BedtimeFixture : public MenuFixture {
protected:
    void SetUp() override;

    // Starts activity `number` from the registry and runs its first frame.
    void open(int number);
    // Taps the centre of a node's box.
    void tapOn(stage::Node* node);
    // The time since the activity started, in seconds of game time.
    float elapsed() const;
    // Game time (since the activity started) of the first start of `file`, or −1.
    float firstPlayed(const std::string& file) const;
    // Game time at which the appreciation popup was first seen, running at
    // most `seconds` more frames; −1 if it never came.
    float runUntilPopup(float seconds);
    // Whether the analytics screen `name` was sent to the host.
    bool sentScreen(const std::string& name) const;
    // The exit popup on the running activity, if it is up.
    ExitPopUp* exitPopup() const;

    double m_start = 0;  // director time at open()
};
