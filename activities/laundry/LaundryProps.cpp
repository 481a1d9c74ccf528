/*
 * Builds the props that the laundry scenes share and plays their common cheer. Each builder adds
 * its sprite to the scene it is given and returns it, so the scene can later move, park or hide
 * it. Nothing is kept here between calls.
 */
#include "activities/laundry/LaundryProps.h"

#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/Voice.h"

using namespace stage;

Vec2 parkedPlace() {
    return Vec2(kParked, kParked);
}

Sprite* createBasket(Node* scene, const Vec2& position) {
    Sprite* basket = createSprite(scene, "Dryview_Basket_1.png", position, 0);
    // Half the back picture's size centres the front on it, in the basket's own coordinates.
    const Size size = basket->getContentSize();
    createSprite(basket, "Dryview_Basket_2.png", Vec2(size.width / 2, size.height / 2), 5);
    return basket;
}

Sprite* createDropMarker(Node* scene) {
    Sprite* marker = createSprite(scene, "Indication.png", parkedPlace(), 10);
    marker->runAction(
        RepeatForever::create(Sequence::create(EaseBounceInOut::create(ScaleTo::create(0.5f, 0.5f)),
                                               EaseBounceInOut::create(ScaleTo::create(0.5f, 1.2f)))));
    return marker;
}

Sprite* createHintArrow(Node* scene, const Vec2& position, const Vec2& anchor, float rise, float fall) {
    Sprite* arrow = createSprite(scene, "Arrow.png", position, 10);
    arrow->setAnchorPoint(anchor);
    // The rise and the fall cancel out, so the arrow doesn't drift.
    arrow->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(rise, Vec2(0, 10)), MoveBy::create(fall, Vec2(0, -10)))));
    return arrow;
}

Sprite* createDragImage(Node* scene) {
    Sprite* image = Sprite::create();
    image->setAnchorPoint(Vec2(0.5f, 0.1f));
    image->setPosition(156, 25);
    scene->addChild(image, 100);
    return image;
}

// A node's position is in its parent's coordinates, so the way to `space` leads through the
// parent. A null argument or a node without a parent gives (0, 0).
Vec2 placeIn(Node* space, Node* node) {
    if (!space || !node || !node->getParent()) return Vec2();
    return space->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
}

void laundryCheer() {
    static const char* const kCheers[] = {"Doing good.mp3", "Perfect.mp3", "Fantastic.mp3"};
    PlayVocal(kCheers[random32() % 3]);
}
