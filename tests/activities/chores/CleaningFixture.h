#pragma once
#include "engine/core/Geometry.h"
#include "tests/support/ActivityFixture.h"

namespace stage {
class Node;
}
class CleaningView;

// ActivityFixture with the bedroom's art (it draws from the chores, meals,
// bedtime and dressing manifests) and the bedroom opened at a level.
class CleaningFixture : public ActivityFixture {
protected:
    CleaningFixture() : ActivityFixture({"chores", "meals", "bedtime", "dressing"}) {}

    // LevelSelection as the level screen sets it, then the room.
    CleaningView* openRoom(int level);
    // Finger down on the centre of a node.
    void pickUp(stage::Node* node);
    // Moves the held finger so that the centre of the drag image's box lands
    // on `point` (scene coordinates).
    void carryCentreTo(const stage::Vec2& point);
    // Moves the held finger so that the drag image's position lands on `point`.
    void carryTo(const stage::Vec2& point);
    // The sounds started since the room opened, counted by file.
    size_t played(const std::string& file) const { return countPlayed(file); }

    CleaningView* room = nullptr;
};
