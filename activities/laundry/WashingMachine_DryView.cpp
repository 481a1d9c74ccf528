// Dry clothes (activity 9).
// Sections: set-up · spoken lines · touch began · touch moved · touch ended · completion.
#include "activities/laundry/WashingMachine_DryView.h"

#include "activities/laundry/LaundryProps.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {
// The common idle reminder is off because the scene times its own, IdleVocal.
const ActivityDeclaration<WashingMachine_DryView> kDeclaration({
    .levels = {9},
    .name = "WashingMachine_DryView",
    .screenName = "Nuvelorima : WashingMachine_DryView",
    .background = "DryView_Bg_Ipad.png",
    .levelButtonClaims = false,
    .idleReminder = false,
});

AudioEngine& audio() {
    return AudioEngine::instance();
}

// The pieces' places in the basket, piece 1 to 6.
constexpr Vec2 kBasketPlaces[] = {{157, 140}, {151, 144}, {86, 84}, {168, 24}, {216, 108}, {156, 25}};
}  // namespace

// --- set-up -----------------------------------------------------------------------

bool WashingMachine_DryView::init() {
    if (!initActivity(declaredSetup())) return false;
    reorderChild(levelButton, 10);
    completionHint = levelButton;
    // The opening lines are actions of the layer; neither stops anything.
    runAction(Sequence::create(
        DelayTime::create(1), CallFunc::create([] {
            // The line's id is kept so that a later reminder can stop it.
            TagVocal = audio().playEffect("Beautiful sun shine will dry all the clothes.mp3");
        }),
        DelayTime::create(4), CallFunc::create([] {
            // Starts 5 s after the scene opens: 1 s, then 4 s more.
            TagVocal = audio().playEffect("Tap on the clothes and hang it on drying rack.mp3");
        })));
    return true;
}

void WashingMachine_DryView::Create_PlayArea() {
    Sprite* rays = createSprite(this, "DryView_Sun_1.png", designPosition(379, 972), 0);
    // 20 degrees a second, a full turn in 18 s.
    rays->runAction(RepeatForever::create(RotateBy::create(1, 20)));
    createSprite(this, "DryView_Sun_2.png", designPosition(379, 972), 0);
    createSprite(this, "DryView_Hanger.png", designPosition(349, 556), 0);
    // z 3 puts the clips over the hung pieces, which are added at z 1.
    createSprite(this, "DryView_Clip.png", designPosition(372, 753), 3);

    // The basket waits off screen at the right and slides in after 1.5 s.
    const Vec2 inPlace = designPosition(387, 184);
    // The pieces are children of the basket and ride in with it.
    basket = createBasket(this, inPlace + Vec2(700, 0));
    for (size_t i = 0; i < pieces.size(); ++i)
        pieces[i] =
            createSprite(basket, "DryView_Cloth_" + std::to_string(i + 1) + ".png", kBasketPlaces[i], 1);
    // It stands in place 2.5 s after the start: 1.5 s of waiting and 1 s of sliding.
    basket->runAction(
        Sequence::create(DelayTime::create(1.5f), EaseBackInOut::create(MoveTo::create(1, inPlace))));

    dropMarker = createDropMarker(this);
    arrow = createSprite(this, "Arrow.png", designPosition(372, 376), 10);
    arrow->setAnchorPoint(Vec2(0.5f, 0));
    arrow->setVisible(false);
    arrow->runAction(
        Sequence::create(DelayTime::create(2), Show::create(),
                         RepeatForever::create(Sequence::create(MoveBy::create(0.3f, Vec2(0, 10)),
                                                                MoveBy::create(0.2f, Vec2(0, -10))))));
    dragImage = createDragImage(this);
}

// --- spoken lines -------------------------------------------------------------------

void WashingMachine_DryView::IdleVocal() {
    // A cheer's 3 s are still running: no reminder on top of it.
    if (background->getNumberOfRunningActions() > 0) return;
    audio().stopEffect(TagVocal);
    // This empty action is a timer: while it runs, neither a reminder nor a cheer starts.
    background->runAction(DelayTime::create(3));
    PlayVocal(random32() & 1 ? "Beautiful sun shine will dry all the clothes.mp3"
                             : "Dry all the clothes lying into bucket.mp3");
}

void WashingMachine_DryView::Appreciation() {
    laundryCheer();
}

// --- touch began --------------------------------------------------------------------

bool WashingMachine_DryView::onTouchesBegan(Touch* touch, Event* event) {
    // A new touch cancels the waiting reminder; the release starts its 15 s again.
    unschedule("IdleVocal");
    return ActivityScene::onTouchesBegan(touch, event);
}

bool WashingMachine_DryView::activityTouchBegan(Touch*, Event*) {
    // Stays true while a dropped piece glides home, so no second piece can take over the drag
    // image.
    if (dragging) return true;
    // The basket may still be sliding in: the test is made where the pieces are now.
    const Vec2 inBasket = basket->convertToNodeSpace(convertToWorldSpace(touchPoint));
    // Runs from the last piece to the first: at equal z the later one is drawn on top, so where
    // two overlap the child gets the one in view.
    for (int i = static_cast<int>(pieces.size()) - 1; i >= 0; --i) {
        if (pieces[i]->isVisible() && pieces[i]->getBoundingBox().containsPoint(inBasket)) {
            pick(i);
            break;
        }
    }
    return true;
}

void WashingMachine_DryView::pick(int index) {
    arrow->setVisible(false);
    levelButton->setVisible(false);
    TapButtonSound();
    dragging = true;
    pickedPiece = pieces[index];
    pickedIndex = index;
    dragImage->setSpriteFrame(pickedPiece->getSpriteFrame());
    // The piece is hidden, not removed. Its visibility records whether it is still in the basket,
    // and its position is needed if it has to go back.
    pickedPiece->setVisible(false);
    dragImage->setPosition(touchPoint);
    const Vec2 hanging = kHangingPlaces[index];
    // The marker pulses 120 above the hanging place: for piece 1, at (601, 595) in design
    // coordinates.
    dropMarker->setPosition(designPosition(hanging.x, hanging.y + 120));
}

// --- touch moved --------------------------------------------------------------------

void WashingMachine_DryView::onTouchesMoved(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    // A piece gliding back to the basket is no longer under any finger.
    if (!dragging || dragImage->getNumberOfRunningActions() > 0) return;
    dragImage->setPosition(touchPoint);
    // Only the piece's own place takes it: a 100 × 100 square around it.
    const Vec2 hanging = designPosition(kHangingPlaces[pickedIndex].x, kHangingPlaces[pickedIndex].y);
    // For a place at (400, 500) the square runs from 350 to 450 across and from 450 to 550 up.
    const Rect square(hanging.x - 50, hanging.y - 50, 100, 100);
    // The centre of the picture is tested, not the finger. The drag image is anchored near its
    // bottom edge, so the centre of a picture 200 high lies 80 above the finger.
    const Rect box = dragImage->getBoundingBox();
    if (square.containsPoint(Vec2(box.getMidX(), box.getMidY()))) hang();
}

void WashingMachine_DryView::hang() {
    levelButton->setVisible(true);
    audio().playEffect("cloth hang.mp3");
    // Cleared here, while the finger is still down, so that the release to come doesn't send the
    // piece back.
    dragging = false;
    dragImage->setPosition(parkedPlace());

    const Vec2 hanging = designPosition(kHangingPlaces[pickedIndex].x, kHangingPlaces[pickedIndex].y);
    // A new sprite hangs on the rack; the basket's own piece stays hidden and from now on counts
    // as hung.
    Sprite* hung = Sprite::createWithSpriteFrame(pickedPiece->getSpriteFrame());
    hung->setPosition(hanging);
    addChild(hung, 1);
    ParticleSystem* sparkle = ParticleSystem::create("ToolCompleteParticle.plist");
    sparkle->setPosition(hanging);
    sparkle->setAutoRemoveOnFinish(true);
    addChild(sparkle, 1);
    audio().playEffect("particleSound.mp3");

    dropMarker->setPosition(parkedPlace());
    arrow->setVisible(true);

    // Two cheers in three, at most one every 3 s: the background's wait is the cooldown.
    if (random32() % 3 != 1 && background->getNumberOfRunningActions() == 0) {
        background->runAction(DelayTime::create(3));
        Appreciation();
    }
    // Tested after the arrow was shown again, so the last piece has to hide it once more.
    if (isBasketEmpty()) {
        arrow->setVisible(false);
        LevelCompleted();
        basket->runAction(EaseBackOut::create(MoveBy::create(0.5f, Vec2(-1000, 0))));
    }
}

// A piece being dragged is hidden too, so the answer holds just after a piece has been hung.
bool WashingMachine_DryView::isBasketEmpty() const {
    for (Sprite* piece : pieces)
        if (piece->isVisible()) return false;
    return true;
}

// --- touch ended --------------------------------------------------------------------

void WashingMachine_DryView::activityTouchEnded(Touch*, Event*) {
    // Set by a release even if nothing was dragged.
    scheduleOnce([this](float) { IdleVocal(); }, "IdleVocal", 15);
    // A running action means the piece is already on its way back; a second release must not start
    // another glide.
    if (dragging && dragImage->getNumberOfRunningActions() == 0) returnPiece();
}

void WashingMachine_DryView::returnPiece() {
    levelButton->setVisible(true);
    dropMarker->setPosition(parkedPlace());
    // The hidden piece still has its place in the basket, which is turned into layer coordinates
    // for the drag image.
    const Vec2 home = placeIn(this, pickedPiece);
    // The order matters: the drag image glides home and is parked before the real piece appears,
    // so the two don't show together. `dragging` is cleared last, which keeps new picks out until
    // then.
    dragImage->runAction(
        Sequence::create(MoveTo::create(0.3f, home), Place::create(parkedPlace()), CallFunc::create([this] {
                             arrow->setVisible(true);
                             pickedPiece->setVisible(true);
                             dragging = false;
                         })));
}
