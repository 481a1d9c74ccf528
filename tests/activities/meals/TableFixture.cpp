/*
 * Turns the wanted centre of a node into a finger position kept in `finger`, where release lifts
 * it; for a carried sprite, its box offset and kTableCarryOffset are subtracted first.
 */
#include "tests/activities/meals/TableFixture.h"

#include "activities/meals/TableScenery.h"
#include "engine/scene/Sprite.h"

void TableFixture::downOn(stage::Node* node) {
    finger = centreOf(node);
    downAt(finger);
}

void TableFixture::carryCentreTo(stage::Sprite* carried, const stage::Vec2& centre) {
    const stage::Rect box = carried->getBoundingBox();
    const stage::Vec2 fromPosition = stage::Vec2(box.getMidX(), box.getMidY()) - carried->getPosition();
    finger = centre - fromPosition - kTableCarryOffset;
    moveTo(finger);
}

void TableFixture::release() {
    upAt(finger);
}
