#pragma once
#include "tests/support/ActivityFixture.h"

namespace stage {
class Sprite;
}  // namespace stage

// ActivityFixture with the dining room's art (meals), the hint arrow
// (dressing) and a few shared sounds (hygiene), and the finger moves of the
// two table scenes, in the scene's own coordinates.
class TableFixture : public ActivityFixture {
protected:
    TableFixture() : ActivityFixture({"meals", "dressing", "hygiene"}) {}

    // Puts the finger down on a node's centre.
    void downOn(stage::Node* node);
    // Moves the finger so that `carried` (held 40 above it) has its centre at `centre`.
    void carryCentreTo(stage::Sprite* carried, const stage::Vec2& centre);
    void release();

    stage::Vec2 finger;
};
