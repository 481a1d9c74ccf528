// Pick up my clothes (activity 7).
// Sections: set-up · spoken lines · touch began · touch moved · touch ended · completion.
#include "activities/laundry/WashingMachine_PickMyClothView.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {
// Lets the child drag six dirty clothes from the basket into the washing machine, then has the boy
// clap. A touch on a piece hides it and lends its picture to set.dragImage, which follows the
// finger; the moves check whether that image has reached the open doorway, so a drop happens
// during a move and not on release. Letting go elsewhere glides the image back and shows the piece
// again. The dragging flag spans the whole trip, glide included, and a piece's visibility records
// whether it is still in the basket.
const ActivityDeclaration<WashingMachine_PickMyClothView> kDeclaration({
    .levels = {7},
    .name = "WashingMachine_PickMyClothView",
    .screenName = "Nuvelorima : WashingMachine_PickMyClothView",
    .background = "PickMyCloth_Bg_Ipad.png",
    .levelButtonClaims = false,
    .firstReminderOnce = true,
});
}  // namespace

// --- set-up -----------------------------------------------------------------------

bool WashingMachine_PickMyClothView::init() {
    if (!initActivity(declaredSetup())) return false;
    // The machine's drop marker and arrow (z 10) share the button's z; added later, the button draws over
    // them.
    reorderChild(levelButton, 10);
    completionHint = levelButton;
    return true;
}

void WashingMachine_PickMyClothView::Create_PlayArea() {
    set = WashingMachineSet::build(this,
                                   {.arrowPosition = Vec2(138, 208), .arrowRise = 0.5f, .arrowFall = 0.5f});
    // The pieces share z 1, which leaves the adding order to decide what lies on top;
    // activityTouchBegan walks the array backwards to match.
    for (size_t i = 0; i < pieces.size(); ++i)
        pieces[i] = createSprite(set.basket, "PickMyCloth_Dirty_" + std::to_string(i + 1) + ".png",
                                 kBasketPlaces[i], 1);
    schedule([this](float) { RandomAnimation(); }, "RandomAnimation");
}

// --- spoken lines -------------------------------------------------------------------

void WashingMachine_PickMyClothView::Start_Vocal() {
    PlayVocal(random32() & 1 ? "Put the dirty clothes in it.mp3"
                             : "Clothes are really dirty, help her with laundry.mp3");
}

void WashingMachine_PickMyClothView::Appreciation() {
    laundryCheer();
}

// --- touch began --------------------------------------------------------------------

bool WashingMachine_PickMyClothView::activityTouchBegan(Touch*, Event*) {
    // dragging stays set until a returned piece has landed, so a second finger, or a new touch
    // during the glide, cannot replace pickedPiece.
    if (dragging) return true;
    // Bounding boxes are in the parent's space, so the touch goes from the scene through world
    // space into the basket's.
    const Vec2 inBasket = set.basket->convertToNodeSpace(convertToWorldSpace(touchPoint));
    // The piece drawn on top is tested first.
    for (int i = static_cast<int>(pieces.size()) - 1; i >= 0; --i) {
        if (pieces[i]->isVisible() && pieces[i]->getBoundingBox().containsPoint(inBasket)) {
            pick(i);
            break;
        }
    }
    return true;
}

void WashingMachine_PickMyClothView::pick(int index) {
    levelButton->setVisible(false);
    TapButtonSound();
    dragging = true;
    pickedPiece = pieces[index];
    pickedIndex = index;
    set.dragImage->setSpriteFrame(pickedPiece->getSpriteFrame());
    // Hidden, not removed: returnPiece still needs its place for the way home.
    pickedPiece->setVisible(false);
    set.dragImage->setPosition(touchPoint);
    set.dropMarker->setPosition(designPosition(561, 279));
    openDoor(set.door);
    PlaySFX("dustbin open.mp3");
}

// --- touch moved --------------------------------------------------------------------

void WashingMachine_PickMyClothView::onTouchesMoved(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    // A piece gliding back to the basket is no longer under any finger.
    if (!dragging || set.dragImage->getNumberOfRunningActions() > 0) return;
    set.arrow->setVisible(false);
    set.dragImage->setPosition(touchPoint);
    const Vec2 origin = designPosition(483, 203);
    const Rect doorway(origin.x, origin.y, 100, 120);
    const Rect box = set.dragImage->getBoundingBox();
    // The door takes the piece only once it has finished opening.
    if (doorway.containsPoint(Vec2(box.getMidX(), box.getMidY())) &&
        set.door->getNumberOfRunningActions() == 0)
        drop();
}

// Reached from onTouchesMoved with the finger still down. With dragging cleared here, the later
// touch end finds nothing to return, and the picked piece simply stays hidden.
void WashingMachine_PickMyClothView::drop() {
    set.arrow->setVisible(true);
    AudioEngine::instance().playEffect("Table Cloth Put.mp3");
    levelButton->setVisible(true);
    dragging = false;

    // A new sprite stays in the machine, because the single drag image goes back to its parking
    // place for the next piece.
    Sprite* inside = Sprite::createWithSpriteFrame(set.dragImage->getSpriteFrame());
    inside->setPosition(set.door->getPosition());
    set.machine->addChild(inside, -1);  // behind the door
    inside->runAction(EaseBounceInOut::create(
        Spawn::create(ScaleTo::create(0.2f, 0.5f), RotateBy::create(0.2f, randomDrumTurn()))));

    set.dragImage->setPosition(parkedPlace());
    set.dropMarker->setPosition(parkedPlace());
    closeDoor(set.door);
    PlaySFX("dustbin close.mp3");

    // At most one cheer every 3 s: the background's wait is the cooldown.
    if (background && background->getNumberOfRunningActions() == 0) {
        Appreciation();
        background->runAction(DelayTime::create(3));
    }
    // After the sixth drop no piece is visible any more. The arrow, shown again at the top of this
    // method, is then hidden, as nothing is left to drag.
    if (isBasketEmpty()) {
        set.arrow->setVisible(false);
        finish();
    }
}

bool WashingMachine_PickMyClothView::isBasketEmpty() const {
    for (Sprite* piece : pieces)
        if (piece->isVisible()) return false;
    return true;
}

// --- touch ended --------------------------------------------------------------------

void WashingMachine_PickMyClothView::activityTouchEnded(Touch*, Event*) {
    // A dropped piece has cleared dragging, and one gliding home has a running action, so neither
    // is sent back a second time.
    if (dragging && set.dragImage->getNumberOfRunningActions() == 0) returnPiece();
}

void WashingMachine_PickMyClothView::returnPiece() {
    levelButton->setVisible(true);
    PlaySFX("dustbin close.mp3");
    closeDoor(set.door);
    set.dropMarker->setPosition(parkedPlace());
    // Home is worked out in the scene's space, where the drag image moves; the piece itself
    // belongs to the basket.
    const Vec2 home = placeIn(this, pickedPiece);
    set.dragImage->runAction(
        Sequence::create(MoveTo::create(0.3f, home), Place::create(parkedPlace()), CallFunc::create([this] {
                             pickedPiece->setVisible(true);
                             set.arrow->setVisible(true);
                             dragging = false;
                         })));
}

// --- completion ---------------------------------------------------------------------

void WashingMachine_PickMyClothView::finish() {
    LevelCompleted();
    // The second animation is queued behind the first on the same track, so the boy claps once and
    // then plays Happy_EB once.
    set.boy->setAnimation(1, "Clapp", false);
    set.boy->addAnimation(1, "Happy_EB", false);
}
