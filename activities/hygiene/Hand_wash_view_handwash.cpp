/*
 * Runs hand washing as a chain of drags and taps in which each finished step unlocks the next.
 * touchMoved hands soap moves to rubHand and towel moves to drySpot, which keep their progress in
 * sprite opacities. When both dirt sprites reach 0, soapingDone changes the soap's tag so that the
 * next touch on the tap calls rinse instead of toggleTap. rinse switches input off and schedules
 * towelCallBack, which switches it on again and unlocks the towel. The second dried spot schedules
 * LevelCompleted.
 */
#include "activities/hygiene/Hand_wash_view_handwash.h"

#include "activities/hygiene/Hand_wash_view.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/DesignScale.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/SkeletonHelpers.h"
#include "toolkit/actions/SetAnimation.h"

using namespace stage;

namespace {

const WashroomActivityRegistration kRegistration(1, 1, [](Hand_wash_view& view) {
    return std::make_unique<Hand_wash_view_handwash>(view);
});

const Vec2 kParkedAt(Hand_wash_view::kParked, Hand_wash_view::kParked);
// The soap is held above the fingertip so the child sees it.
const Vec2 kSoapOffset(0, 80);
// Dirt fades by this much per stroke and is wiped away below the last step.
constexpr int kDirtStep = 5;
// From opacity 255 a hand's dirt takes 47 strokes of 5 to reach 20, and the 48th finds it below 21
// and sets 0. Subtracting only from 21 upwards also keeps the uint8_t from wrapping.
constexpr int kDirtLast = 21;
// Wet spots dry by this much per stroke; below the last step they are dry.
constexpr int kWetStep = 2;
// From 255 a spot is down to 3 after 126 strokes; that same stroke finds it below 4 and sets 0.
constexpr int kWetLast = 4;
constexpr float kRinseSeconds = 4.0f;

// 0.3 to 0.5 s, as the rinse jiggles the hands and pops the foam.
float randomShortTime() {
    // The divisor is the largest 32-bit value, so a draw of 0 gives 0.3 and the largest draw gives
    // 0.5. Each call draws anew, which puts the blobs and the two hands out of step.
    return 0.3f + 0.2f * static_cast<float>(random32()) / 4294967295.0f;
}

}  // namespace

// --- set-up ------------------------------------------------------------------

void Hand_wash_view_handwash::Create_Play_Area() {
    // Hand washing has two taps, the working one on the left.
    view.tap->setPosition(designPosition(276, 208));
    view.tapWater->setPosition(designPosition(289, 141));
    secondTap = createSprite(&view, "Brush_View_Tap_Closed22.png", designPosition(462, 208), 5);
    secondTap->setFlippedX(true);
    secondTapWater = createSprite(&view, "Washroom_View_Water_ani_1.png", designPosition(450, 132), 5);
    secondTapWater->setScaleX(0.95f * designScaleX());
    secondTapWater->setVisible(false);
    // The five frames loop every 0.5 s from the start, so showTapOpen has only to switch the
    // sprite's visibility.
    secondTapWater->runAction(
        RepeatForever::create(Animate::create(numberedFrames("Washroom_View_Water_ani_", 5), 0.1f)));

    soapShadow = createSprite(&view, "HWV_sedow.png", designPosition(676, 72), 5);
    soapIcon = createSprite(&view, "HWV_Shop.png", designPosition(676, 76), 5);
    movingSoap = createSprite(&view, "HWV_shop_move.png", kParkedAt, 5);
    movingSoap->setTag(kSoaping);

    // The dirt is a child of its hand, so it moves with the hand and its position is in the hand's
    // own coordinates; rubHand has to convert it.
    const Size rightSize = view.rightHand->getContentSize();
    rightDirt = createSprite(view.rightHand, "BrushCleaning_Hand_Dirt.png",
                             Vec2(rightSize.width / 2 + 25, rightSize.height / 2 + 20));
    const Size leftSize = view.leftHand->getContentSize();
    leftDirt = createSprite(view.leftHand, "BrushCleaning_Hand_Dirt.png",
                            Vec2(leftSize.width / 2 - 25, leftSize.height / 2 + 20));
    leftDirt->setFlippedX(true);

    soapParticles = ParticleSystem::create("SoapParticle.plist");
    // Stopped at once so that nothing is emitted before the first rub; rubHand starts both
    // systems.
    soapParticles->stopSystem();
    view.addChild(soapParticles, movingSoap->getLocalZOrder() + 1);
    bubbleParticles = ParticleSystem::create("SoapBubbleParticle.plist");
    bubbleParticles->stopSystem();
    view.addChild(bubbleParticles, movingSoap->getLocalZOrder() + 1);

    towelIcon = createSprite(&view, "HWV_panel_nekpin.png", designPosition(114, 48), 5);
    movingTowel = createSprite(&view, "HWV_move_neckpin.png", kParkedAt, 5);
    movingTowel->setTag(0);

    showRoundHint();
}

void Hand_wash_view_handwash::Start_Vocal() {
    view.speak("Her hands looks so dirty ,we need to clean them.mp3");
}

void Hand_wash_view_handwash::showRoundHint() {
    view.hintA->RoundHint(designPosition(686, 93), 0.5f);
}

// --- touch began ----------------------------------------------------------------

void Hand_wash_view_handwash::touchBegan() {
    const Vec2 p = view.touchPoint;
    // The tag test locks the soap once both hands are soaped. The soap icon only changes its
    // picture during a drag, so its visibility cannot serve as the test, as it does for the towel.
    if (soapIcon->getBoundingBox().containsPoint(p) && movingSoap->getTag() == kSoaping) {
        TapButtonSound();
        view.levelButton->setVisible(false);
        view.dragState = kSoapDrag;
        soapIcon->setTexture("HWV_shop_empty.png");
        movingSoap->setPosition(p + kSoapOffset);
        if (!view.spokenOnce[0]) {
            view.spokenOnce[0] = true;
            view.speak("Use the soap to wash the hands.mp3");
        }
    } else if (view.tap->getBoundingBox().containsPoint(p)) {
        // After soaping, the tap starts the rinse; at the other steps it is a plain switch. rinse
        // moves the tag on, so a later touch cannot start it a second time.
        if (movingSoap->getTag() == kSoaped)
            rinse();
        else
            toggleTap();
    } else if (towelIcon->getBoundingBox().containsPoint(p) && towelIcon->isVisible() &&
               towelIcon->getOpacity() == 254) {
        view.generalHint->HideHint();
        view.levelButton->setVisible(false);
        TapButtonSound();
        view.dragState = kTowelDrag;
        towelIcon->setVisible(false);
        movingTowel->setPosition(p);
    }
}

// --- touch moved ------------------------------------------------------------------

void Hand_wash_view_handwash::touchMoved() {
    const Vec2 p = view.touchPoint;
    if (view.dragState == kSoapDrag) {
        movingSoap->setPosition(p + kSoapOffset);
        view.hintA->HideHint();
        // The right hand first; the left only when the soap is not on the right hand's dirt.
        if (!rubHand(view.rightHand, rightDirt, view.rightFoam.data()))
            rubHand(view.leftHand, leftDirt, view.leftFoam.data());
    } else if (view.dragState == kTowelDrag) {
        movingTowel->setPosition(p);
        if (!drySpot(view.rightWetSpot)) drySpot(view.leftWetSpot);
    }
}

// Returns true even when the dirt is already gone, so touchMoved does not try the left hand while
// the soap is on the right hand's spot. Foam and sound go on in that case too.
bool Hand_wash_view_handwash::rubHand(Sprite* hand, Sprite* dirt, Sprite* const* foam) {
    // The soap's box is in the view's coordinates and the dirt's position in the hand's. Going
    // through world space brings them together and stays right when a hand has moved.
    const Vec2 dirtAt = view.convertToNodeSpace(hand->convertToWorldSpace(dirt->getPosition()));
    if (!movingSoap->getBoundingBox().containsPoint(dirtAt)) return false;

    // Running systems are left alone, as a restart on each move would begin the emission afresh.
    // Testing the bubbles is enough because both systems are started and stopped together.
    if (!bubbleParticles->isActive()) {
        soapParticles->resetSystem();
        bubbleParticles->resetSystem();
    }
    soapParticles->setPosition(hand->getPosition());
    bubbleParticles->setPosition(hand->getPosition());

    // The test comes before the growth, so a blob can end slightly above full size: with a full
    // size of 1.0, a blob at 0.98 grows once more to 1.02 and then stays.
    const float fullFoam = designScaleMean();
    for (int i = 0; i < 3; ++i)
        if (foam[i]->getScale() < fullFoam) foam[i]->setScale(foam[i]->getScale() + 0.04f);

    view.pacedSound("soap rub.mp3", 1.5f);

    const int dirtLeft = dirt->getOpacity();
    if (dirtLeft >= kDirtLast) {
        dirt->setOpacity(static_cast<uint8_t>(dirtLeft - kDirtStep));
    } else if (dirtLeft != 0) {
        // This stroke wiped the last of this hand's dirt: the step can only end here, once.
        dirt->setOpacity(0);
        stopSoapParticles();
        view.particleLayer->ResetParticle(false, hand->getPosition(), 0);
        if (rightDirt->getOpacity() == 0 && leftDirt->getOpacity() == 0) soapingDone();
    }
    return true;
}

// A missed or dry spot returns false, which lets touchMoved try the left one and keeps a spot from
// being counted twice. The position is compared without conversion, so the towel and the spots
// must share one coordinate space.
bool Hand_wash_view_handwash::drySpot(Sprite* spot) {
    if (!movingTowel->getBoundingBox().containsPoint(spot->getPosition()) || spot->getOpacity() < kWetLast)
        return false;
    spot->setOpacity(static_cast<uint8_t>(spot->getOpacity() - kWetStep));
    view.pacedSound("towel.mp3", 0.6f);
    if (spot->getOpacity() < kWetLast) {
        // This stroke dried the spot; the second dry spot ends the activity, once.
        spot->setOpacity(0);
        movingTowel->setTag(movingTowel->getTag() + 1);
        view.particleLayer->ResetParticle(false, spot->getPosition(), 0);
        if (movingTowel->getTag() == 2) {
            StopSFX();
            // Ends the drag while the finger is still down; touchEnded will then do nothing, so
            // the towel is put back here.
            view.dragState = 0;
            movingTowel->setPosition(kParkedAt);
            towelIcon->setVisible(true);
            view.levelButton->setVisible(true);
            view.scheduleOnce([this](float) { view.LevelCompleted(); }, "LevelCompleted", 0.5f);
        }
    }
    return true;
}

// --- touch ended ------------------------------------------------------------------

void Hand_wash_view_handwash::touchEnded() {
    if (view.dragState == kSoapDrag) {
        // The dirt and foam reached so far stay; the soap can be picked again.
        view.levelButton->setVisible(true);
        stopSoapParticles();
        soapIcon->setTexture("HWV_Shop.png");
        movingSoap->setPosition(kParkedAt);
        showRoundHint();
        view.dragState = 0;
    } else if (view.dragState == kTowelDrag) {
        towelIcon->setVisible(true);
        movingTowel->setPosition(kParkedAt);
        view.dragState = 0;
        StopSFX();
    }
}

// --- steps ----------------------------------------------------------------------

void Hand_wash_view_handwash::sceneExit() {
    // The rinse switched every listener off; a scene that goes before its end gives input back.
    if (view.isScheduled("towelCallBack")) view.Touch_Enable();
}

// rubHand calls this in the middle of a drag, so it does the release work of touchEnded itself: it
// parks the soap, restores the icon and clears the drag state.
void Hand_wash_view_handwash::soapingDone() {
    view.speak("Well-done.mp3");
    view.scheduleOnce([this](float) { view.speak("Turn on the tap.mp3"); }, "Turn on the tap", 1.5f);
    StopSFX();
    view.dragState = 0;
    view.levelButton->setVisible(true);
    movingSoap->setTag(kSoaped);
    stopSoapParticles();
    soapIcon->setTexture("HWV_Shop.png");
    movingSoap->setPosition(kParkedAt);

    SkeletonAnimation* character = view.character;
    character->stopAllActions();
    character->clearTracks();
    character->setAnimation(1, "Laugh_2", false);
    view.scheduleIdleAnimation(GetAnimationDuration(character, "Laugh_2"));
    view.generalHint->BlinkHint(Vec2(winSize().width / 2 + 50, 175), 0.3f);
}

void Hand_wash_view_handwash::rinse() {
    movingSoap->setTag(kRinsed);
    view.generalHint->HideHint();

    // The blobs are gone after 0.7 s at the latest: 0.2 s of waiting and at most 0.5 s of
    // shrinking.
    for (Sprite* blob : {view.rightFoam[0], view.rightFoam[1], view.rightFoam[2], view.leftFoam[0],
                         view.leftFoam[1], view.leftFoam[2]})
        blob->runAction(Sequence::create(DelayTime::create(0.2f), ScaleTo::create(randomShortTime(), 0)));

    // All input waits for the rinse to play out.
    view.Touch_Disable();
    // sceneExit looks for this timer by its name to give input back. With a different name here,
    // input would stay off when the scene goes during the rinse.
    view.scheduleOnce([this](float) { towelCallBack(); }, "towelCallBack", kRinseSeconds);

    StopSFX();
    // A tap the child already opened keeps its picture, water and sound; the rinse runs all the same.
    if (view.tap->getOpacity() != 254) {
        view.startTapSound();
        showTapOpen(true);
    }

    SkeletonAnimation* character = view.character;
    // soapingDone has scheduled the idle animation, which could otherwise replace the washing.
    // Step 2 loops until the left hand's sequence below sets Step 3.
    view.unscheduleIdleAnimation();
    character->setAnimation(1, "002_WB_Hand_Wash_Step_1", false);
    character->addAnimation(1, "002_WB_Hand_Wash_Step_2", true);

    Sprite* rightSpot = view.rightWetSpot;
    Sprite* leftSpot = view.leftWetSpot;
    // Each pair of shakes cancels out, -10 then +10, so the hand comes back to its meeting point
    // however long the shakes take. This sequence also carries the steps that must happen once for
    // both hands: it ends the looping animation and, when the hand has reached its last place,
    // fades in both wet spots. A change to its timing moves these as well.
    view.leftHand->runAction(Sequence::create(
        MoveTo::create(0.2f, view.leftHandHome + Vec2(93 * designScaleX(), 0)),
        MoveBy::create(randomShortTime(), Vec2(-10, 0)), MoveBy::create(randomShortTime(), Vec2(10, 0)),
        MoveBy::create(randomShortTime(), Vec2(-10, 0)), MoveBy::create(randomShortTime(), Vec2(10, 0)),
        MoveBy::create(randomShortTime(), Vec2(-10, 0)), MoveBy::create(randomShortTime(), Vec2(10, 0)),
        DelayTime::create(0.8f), SetAnimation::create(character, "002_WB_Hand_Wash_Step_3", false),
        MoveTo::create(0.3f, designPosition(216, 317)), CallFunc::create([rightSpot, leftSpot] {
            rightSpot->runAction(FadeTo::create(0.3f, 255));
            leftSpot->runAction(FadeTo::create(0.3f, 255));
        })));
    view.rightHand->runAction(Sequence::create(
        MoveTo::create(0.2f, view.rightHandHome + Vec2(-95 * designScaleX(), 0)),
        MoveBy::create(randomShortTime(), Vec2(10, 0)), MoveBy::create(randomShortTime(), Vec2(-10, 0)),
        MoveBy::create(randomShortTime(), Vec2(10, 0)), MoveBy::create(randomShortTime(), Vec2(-10, 0)),
        MoveBy::create(randomShortTime(), Vec2(10, 0)), MoveBy::create(randomShortTime(), Vec2(-10, 0)),
        DelayTime::create(0.8f), MoveTo::create(0.3f, designPosition(557, 315))));

    view.fillBasin();
}

void Hand_wash_view_handwash::towelCallBack() {
    view.speak("Use the towel to wipe the hands properly.mp3");
    const Vec2 from = designPosition(145, 25);
    const Vec2 to = designPosition(231, 261);
    view.generalHint->OneWayHintAnimation(0, from.x, from.y, to.x, to.y, -1, 1.5f);
    towelIcon->setOpacity(254);
    view.scheduleIdleAnimation(2.0f);
    // Pairs with the Touch_Disable in rinse; when the scene goes first, sceneExit makes this call
    // instead.
    view.Touch_Enable();
    // The water is hidden but the tap's opacity stays 254, so the next touch on the tap takes the
    // closing branch of toggleTap.
    view.tapWater->setVisible(false);
    secondTapWater->setVisible(false);
    StopSFX();
    // The water stops with its picture; the tap keeps its open image.
    view.stopTapSound();
    view.drainBasin();
}

// Can run while soaping is still going on, and leaves the step tag alone. That is why rinse has to
// cope with a tap that is already open.
void Hand_wash_view_handwash::toggleTap() {
    // The tap silences the last rub or wipe along with its own water.
    StopSFX();
    view.stopTapSound();
    if (view.tap->getOpacity() != 254) {
        view.startTapSound();
        showTapOpen(true);
        view.fillBasin();
    } else {
        for (Sprite* blob : {view.rightFoam[0], view.rightFoam[1], view.rightFoam[2], view.leftFoam[0],
                             view.leftFoam[1], view.leftFoam[2]})
            blob->stopAllActions();
        showTapOpen(false);
        view.drainBasin();
    }
}

void Hand_wash_view_handwash::showTapOpen(bool open) {
    // Opacity 254 marks the tap as open.
    view.tap->setTexture(open ? "Brush_View_Tap_Open.png" : "Brush_View_Tap_Closed.png");
    // One step of opacity cannot be seen, yet it is the record of the tap's state that toggleTap
    // and rinse read. Any other value counts as closed, so a fade on the tap would lose the state.
    view.tap->setOpacity(open ? 254 : 255);
    view.tapWater->setVisible(open);
    secondTapWater->setVisible(open);
}

void Hand_wash_view_handwash::stopSoapParticles() {
    soapParticles->stopSystem();
    bubbleParticles->stopSystem();
}
