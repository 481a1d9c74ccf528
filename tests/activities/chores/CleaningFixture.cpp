/*
 * Opens a cleaning room at a level and turns a wanted place of the drag image into finger moves,
 * by measuring the image's offset from the finger and taking it off the target.
 */
#include "tests/activities/chores/CleaningFixture.h"

#include "activities/chores/CleaningView.h"
#include "app/Globals.h"
#include "engine/scene/Sprite.h"

CleaningView* CleaningFixture::openRoom(int level) {
    LevelSelection = level;
    open(level);
    room = scene<CleaningView>();
    return room;
}

void CleaningFixture::pickUp(stage::Node* node) {
    downAt(centreOf(node));
}

void CleaningFixture::carryCentreTo(const stage::Vec2& point) {
    // One move first: the pick and the moves may hold the image differently.
    moveTo(room->touchPoint);
    // If the centre sits 60 above the finger, the finger ends 60 below the point.
    const stage::Vec2 lift = centreOf(room->dragImage) - room->touchPoint;
    moveTo(point - lift);
}

void CleaningFixture::carryTo(const stage::Vec2& point) {
    moveTo(room->touchPoint);
    // Measured from the node's position, which need not be its box centre.
    const stage::Vec2 lift = room->dragImage->getPosition() - room->touchPoint;
    moveTo(point - lift);
}
