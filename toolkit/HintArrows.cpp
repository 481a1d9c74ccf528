/*
 * Keeps a fixed set of arrow sprites that are moved about, not hidden: addTo makes them at a
 * parking point, then place and park only change their position while the bob runs on. Those calls
 * look the sprite up through arrow(), so a bad index or a failed creation is skipped.
 */
#include "toolkit/HintArrows.h"

#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"
#include "toolkit/SceneHelpers.h"

namespace {
const stage::Vec2 kParked(100000, 100000);
}

void HintArrows::addTo(stage::Node* parent) {
    for (stage::Sprite*& arrow : m_arrows) {
        arrow = createSprite(parent, "Arrow.png", kParked, kZ);
        if (!arrow) continue;
        arrow->setAnchorPoint(stage::Vec2(0.5f, -0.2f));
        arrow->runAction(stage::RepeatForever::create(
            stage::Sequence::create(stage::MoveBy::create(0.5f, stage::Vec2(0, 10)),
                                    stage::MoveBy::create(0.5f, stage::Vec2(0, -10)))));
    }
}

stage::Sprite* HintArrows::arrow(int k) const {
    return k >= 0 && k < kCount ? m_arrows[k] : nullptr;
}

void HintArrows::place(int k, const stage::Vec2& point) {
    if (stage::Sprite* a = arrow(k)) a->setPosition(point);
}

void HintArrows::park(int k) {
    place(k, kParked);
}

void HintArrows::parkAll() {
    for (int k = 0; k < kCount; ++k) park(k);
}

bool HintArrows::isParked(int k) const {
    // Only x is tested, since the bob changes y alone: parked x is 100000, above the limit of
    // 50000, while an arrow placed at x 400 is below it.
    stage::Sprite* a = arrow(k);
    // The bob carries a parked arrow up to 10 above its parking place.
    return !a || a->getPosition().x > kParked.x / 2;
}
