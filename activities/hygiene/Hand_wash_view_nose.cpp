#include "activities/hygiene/Hand_wash_view_nose.h"

#include "activities/hygiene/Hand_wash_view.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/DesignScale.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/SkeletonSprite.h"

using namespace stage;

namespace {

// Constructed during static initialisation, so the activity registers itself for level 6, activity
// 4 before any view asks for it.
const WashroomActivityRegistration kRegistration(6, 4, [](Hand_wash_view& view) {
    return std::make_unique<Hand_wash_view_nose>(view);
});

const Vec2 kParkedAt(Hand_wash_view::kParked, Hand_wash_view::kParked);
// The tissue is held above the fingertip so the child sees the nose.
const Vec2 kTissueOffset(0, 80);
// Each wipe takes this much of the mucus; below the last step the nose is clean.
constexpr int kMucusStep = 10;
// Must stay above kMucusStep, or the uint8_t subtraction in wipe() would wrap round to a high
// opacity. The lowest value still faded is 11, which leaves 1. Starting from 255, 25 moves bring
// it down to 5 and the 26th cleans the nose.
constexpr int kMucusLast = 11;
constexpr float kLidOpen = 70;

// The dustbin waits off the right edge until the nose is clean.
Vec2 binAway() {
    return designPosition(1300, 388);
}
// The lid waits 64 design units above the bin, the same height difference as at their places on
// screen (452 against 388), so the parts travel level with each other.
Vec2 lidAway() {
    return designPosition(1300, 452);
}

AudioEngine& audio() {
    return AudioEngine::instance();
}

}  // namespace

// --- set-up ------------------------------------------------------------------

void Hand_wash_view_nose::Create_Play_Area() {
    dustbinFront = createSprite(&view, "HVM_dusbin_up_2.png", binAway(), 3);
    dustbinBack = createSprite(&view, "HVM_dusbin_back_part.png", binAway(), 5);
    dustbinLid = createSprite(&view, "HVM_dusbin_up.png", lidAway(), 5);
    // The lid turns about a point near its top right corner, so the RotateTo actions swing it open
    // and shut like a hinge instead of spinning it about its middle.
    dustbinLid->setAnchorPoint({0.95f, 0.85f});
    tissueBoxShadow = createSprite(&view, "HVM_panel_tissuw_shadow.png", designPosition(81, 68), 5);
    tissueBox = createSprite(&view, "HVM_panel_tissuw_main.png", designPosition(81, 68), 5);
    movingTissue = createSprite(&view, "HVM_move_tissue.png", kParkedAt, 15);

    // A missing picture still gives a (blank) mucus on the nose, so the wiping plays to the end.
    mucus = SkeletonSprite::create("BrushCleaning_Nose_Liquid.png", view.character);
    mucus->AttachBone("1one31", 0, 8);
    // With the anchor at the top centre, the mucus's position is its upper edge; that is the point
    // mucusInScene() reports and the tissue has to cover.
    mucus->setAnchorPoint({0.5f, 1.0f});
    mucus->setScale(0.65f);
    mucus->CanUpdateScaling(false);
}

void Hand_wash_view_nose::Start_Vocal() {
    view.speak("Oh!nose is really dirty,we need to clean it.mp3");
}

// The mucus lives in the character's space, so its position goes through world space first;
// comparing it directly with the tissue's box would ignore where the character stands and how it
// is scaled.
Vec2 Hand_wash_view_nose::mucusInScene() const {
    return view.convertToNodeSpace(view.character->convertToWorldSpace(mucus->getPosition()));
}

// --- touch began ----------------------------------------------------------------

void Hand_wash_view_nose::touchBegan() {
    const Vec2 p = view.touchPoint;
    // The box is hidden while a tissue is out, so this test also keeps a second tissue from being
    // taken.
    if (!tissueBox->isVisible() || !tissueBox->getBoundingBox().containsPoint(p)) return;
    view.levelButton->setVisible(false);
    TapButtonSound();
    view.dragState = kTissueDrag;
    if (!noseClean) view.hintA->RoundHint(mucusInScene() - Vec2(0, 15), 0);
    tissueBox->setVisible(false);
    tissueBoxShadow->setVisible(false);
    movingTissue->setPosition(p);
    movingTissue->setTexture("HVM_move_tissue.png");
    if (!view.spokenOnce[0]) {
        view.spokenOnce[0] = true;
        view.speak("Use the tissue to wipe the mucus.mp3");
    }
}

// --- touch moved ------------------------------------------------------------------

void Hand_wash_view_nose::touchMoved() {
    if (view.dragState != kTissueDrag) return;
    movingTissue->setPosition(view.touchPoint + kTissueOffset);
    // A scale of 0 marks mucus that is gone. The tissue's box has to contain the mucus's point;
    // where the finger itself is does not matter.
    if (mucus->getScale() != 0 && movingTissue->getBoundingBox().containsPoint(mucusInScene())) {
        wipe();
    } else if (wiping == 1 && view.getNumberOfRunningActions() == 0) {
        // Off the nose after it was cleaned: she finishes her wiping face.
        view.runAction(DelayTime::create(0.5f));
        // Clearing the flag lets this branch run once per cleaning. It waits for the view to have
        // no running action, so a half-second delay begun in wipe() ends first.
        wiping = 0;
        view.playThenIdle({"002_WB_nose_Cleanup_Step_3"});
    }
}

void Hand_wash_view_nose::wipe() {
    Sprite* toilet = view.toilet;
    // However many move events arrive, the sound starts at most once per 0.8 s, because the delay
    // has to run out first.
    if (toilet->getNumberOfRunningActions() == 0) {
        toilet->stopAllActions();
        toilet->runAction(DelayTime::create(0.8f));
        audio().playEffect("nose clean.mp3");
    }
    // The wiping face restarts at most every half second while the tissue rubs.
    if (wiping == 0 && noseClean == 0 && view.getNumberOfRunningActions() == 0) {
        view.runAction(DelayTime::create(0.5f));
        view.startToolAnimation("002_WB_nose_Cleanup_Step_1", "002_WB_nose_Cleanup_Step_2");
    }
    view.hintA->HideHint();
    if (mucus->getOpacity() >= kMucusLast) {
        movingTissue->setTexture("HVM_move_tissue_2.png");
        mucus->setOpacity(static_cast<uint8_t>(mucus->getOpacity() - kMucusStep));
    } else if (noseClean == 0) {
        noseCleaned();
    }
}

void Hand_wash_view_nose::noseCleaned() {
    audio().playEffect("dust bin open.mp3");
    view.speak("Throw the dirty tissue into dustbin.mp3");
    view.playThenIdle({"002_WB_nose_Cleanup_Step_3", "Laugh_2"});
    // Leftover actions would compete with the new moves and the lid's rotation for the same
    // properties.
    for (Sprite* part : {dustbinBack, dustbinFront, dustbinLid}) part->stopAllActions();
    audio().playEffect("OBJECT IN.mp3");
    // The dustbin is there at once, its lid opening.
    dustbinBack->runAction(EaseBackInOut::create(MoveTo::create(0, designPosition(706, 388))));
    dustbinFront->runAction(EaseBackInOut::create(MoveTo::create(0, designPosition(706, 388))));
    dustbinLid->runAction(EaseBackInOut::create(MoveTo::create(0, designPosition(759, 452))));
    dustbinLid->runAction(RotateTo::create(0.2f, kLidOpen));
    wiping = 1;
    noseClean = 1;
    // Scale 0 hides the mucus and also closes the wiping branch of touchMoved(), so the nose is
    // cleaned once even though the opacity returns to 255.
    mucus->setScale(0);
    mucus->setOpacity(255);
}

// --- touch ended ------------------------------------------------------------------

void Hand_wash_view_nose::touchEnded() {
    if (view.dragState != kTissueDrag) return;
    view.dragState = 0;
    view.levelButton->setVisible(true);
    view.hintA->HideHint();
    tissueBox->setVisible(true);
    tissueBoxShadow->setVisible(true);
    wiping = 0;
    if (noseClean)
        throwTissue();
    else
        movingTissue->setPosition(kParkedAt);  // the mucus keeps what was wiped off
}

// Times the whole ending from the release: the tissue lands at 0.5 s, the lid closes from 0.6 to
// 1.1 s, the bin leaves from 1.2 to 1.7 s, and the closing screen follows at 4 s. These are
// separate actions tied only by their delays, so changing one means adjusting the others.
void Hand_wash_view_nose::throwTissue() {
    view.stopIdleReminder();
    view.DisableTouch();
    view.particleLayer->ResetParticle(true, Vec2(384, 512), 1.5f);
    view.scheduleOnce([this](float) { view.Open_AppreciationScreen(); }, "Open_AppreciationScreen", 4.0f);

    for (Sprite* part : {dustbinBack, dustbinFront, dustbinLid}) part->stopAllActions();
    movingTissue->runAction(Sequence::create(
        JumpTo::create(0.5f, designPosition(705, 456), 100 * designScaleY(), 1), Place::create(kParkedAt)));
    // Drops the tissue from layer 15 to 3, below the dustbin parts on layer 5, so it passes behind
    // them as it falls in.
    movingTissue->setLocalZOrder(3);

    dustbinLid->runAction(Sequence::create(DelayTime::create(0.6f), RotateTo::create(0.5f, 0)));
    view.runAction(Sequence::create(
        DelayTime::create(0.6f), CallFunc::create([] { audio().playEffect("dustbin close.mp3"); }),
        DelayTime::create(0.6f), CallFunc::create([] { audio().playEffect("OBJECT OUT.mp3"); })));

    // Then the dustbin leaves to the right.
    for (Sprite* part : {dustbinBack, dustbinFront})
        part->runAction(Sequence::create(DelayTime::create(1.2f),
                                         EaseBackInOut::create(MoveTo::create(0.5f, binAway()))));
    dustbinLid->runAction(
        Sequence::create(DelayTime::create(1.2f), EaseBackInOut::create(MoveTo::create(0.5f, lidAway()))));
}
