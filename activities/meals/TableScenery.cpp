/*
 * Small helpers for drawing, blinking and converting positions, which work on the nodes they are
 * given and keep no state.
 */
#include "activities/meals/TableScenery.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "menus/ActivityScene.h"

using namespace stage;

void lowerTableBackground(ActivityScene& scene) {
    if (scene.background) scene.reorderChild(scene.background, -2);
    if (scene.levelButton) scene.reorderChild(scene.levelButton, 0);
}

Sprite* addCarriedSprite(Node* parent) {
    Sprite* carried = Sprite::create();
    carried->setAnchorPoint(Vec2(0.5f, 0));
    carried->setPosition(kTableParked);
    parent->addChild(carried, 100);
    return carried;
}

std::string carriedPictureOf(const Sprite* thing) {
    // The prefix goes before the whole name, so the thing must have been made from a picture file.
    return "WS_" + thing->getFileName();
}

void startBlinking(Sprite* sprite) {
    // Clears earlier actions, so repeated calls do not stack blinks.
    sprite->stopAllActions();
    sprite->setVisible(true);
    sprite->runAction(RepeatForever::create(Sequence::create(FadeOut::create(0.5f), FadeIn::create(0.5f))));
}

void stopBlinking(Sprite* sprite, bool visible, unsigned char opacity) {
    sprite->stopAllActions();
    sprite->setVisible(visible);
    // Set after the actions stop, since a fade may end at any opacity.
    sprite->setOpacity(opacity);
}

Vec2 positionIn(Node* space, Node* node) {
    // A node without a parent has no space to convert from, so its position is returned as it is.
    Node* parent = node->getParent();
    return parent ? space->convertToNodeSpace(parent->convertToWorldSpace(node->getPosition()))
                  : node->getPosition();
}
