/*
 * Lets the child cut the nails of both hands with a clipper that follows the finger, and counts
 * the cuts for each hand. touchBegan zooms in and marks the nails still visible; touchMoved tests
 * the blades against the right hand and then the left through cutOnHand, and cut hides the nail
 * that was hit. When a hand's count is full, handFinished ends the drag, so the clipper must be
 * picked again for the rest, and bothHandsFinished closes the activity. A nail's visibility is its
 * record, which is how cut nails survive a release.
 */
#include "activities/hygiene/Hand_wash_view_nails.h"

#include "activities/hygiene/Hand_wash_view.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/DesignScale.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/SkeletonHelpers.h"

using namespace stage;

namespace {

const WashroomActivityRegistration kRegistration(3, 3, [](Hand_wash_view& view) {
    return std::make_unique<Hand_wash_view_nails>(view);
});

const Vec2 kParkedAt(Hand_wash_view::kParked, Hand_wash_view::kParked);
// The nails in their hand's own coordinates: nail 1 to 5.
const float kRightNails[5][2] = {{80, 7}, {14, 20}, {29, 7}, {50, 4}, {1, 85}};
const float kLeftNails[5][2] = {{38, 7}, {69, 4}, {89, 8}, {104, 21}, {116, 85}};
// The clipper's blades sit beside the finger, on the side of the hand it cuts.
const Vec2 kRightBlades(45, 30);
const Vec2 kLeftBlades(-55, 30);
constexpr float kBladesSide = 10;
constexpr float kNailSide = 20;
constexpr float kCutFrameSeconds = 0.2f;
// The screen's middle, where the clipper turns round to face the other hand.
constexpr float kMirrorX = 384;

Vec2 blades(bool rightHand) {
    return rightHand ? kRightBlades : kLeftBlades;
}

}  // namespace

// --- set-up ------------------------------------------------------------------

void Hand_wash_view_nails::Create_Play_Area() {
    for (int i = 0; i < 5; ++i) {
        const std::string file = "BrushCleaning_Finger_Nail_" + std::to_string(i + 1) + ".png";
        rightNails[i] = createSprite(view.rightHand, file, Vec2(kRightNails[i][0], kRightNails[i][1]));
        leftNails[i] = createSprite(view.leftHand, file, Vec2(kLeftNails[i][0], kLeftNails[i][1]));
        leftNails[i]->setFlippedX(true);
    }
    // Markers 0 to 4 belong to the right hand and 5 to 9 to the left; touchBegan, cut and
    // hideHints rely on this split.
    for (HintAnimation*& hint : nailHints) {
        hint = HintAnimation::create();
        view.addChild(hint, 99);
    }
    clipperIcon = createSprite(&view, "HVM_nail_cutter.png", designPosition(234, 66), 5);
    movingClipper = createSprite(&view, "BrushCleaning_Nail_Cutter_Use_1.png", kParkedAt, 5);
    clippings = ParticleSystem::create("SwertBaby11.plist");
    clippings->stopSystem();
    view.addChild(clippings, movingClipper->getLocalZOrder() - 1);
}

void Hand_wash_view_nails::Start_Vocal() {
    view.speak("Nails are really uneven.mp3");
}

// Nails are children of the hands, while the clipper and the markers are children of the view, so
// positions go through world space before they are compared. The nail must have a parent.
Vec2 Hand_wash_view_nails::nailInScene(const Sprite* nail) const {
    return view.convertToNodeSpace(nail->getParent()->convertToWorldSpace(nail->getPosition()));
}

// The inverse of the blade test in cutOnHand: the finger position that centres the blades on a
// nail. At scale 1 a right nail at (200, 300) gives (200 - 45 - 5, 300 - 30 - 5) = (150, 265), and
// the blades then span 195 to 205 by 295 to 305.
Vec2 Hand_wash_view_nails::fingerFor(const Vec2& nailAt, bool rightHand) {
    const Size half = designSize(kBladesSide / 2, kBladesSide / 2);
    return nailAt - blades(rightHand) - Vec2(half.width, half.height);
}

// --- touch began ----------------------------------------------------------------

void Hand_wash_view_nails::touchBegan() {
    const Vec2 p = view.touchPoint;
    // The icon is hidden while the clipper is in hand, so this also refuses a second pick.
    if (!clipperIcon->isVisible() || !clipperIcon->getBoundingBox().containsPoint(p)) return;
    view.levelButton->setVisible(false);
    TapButtonSound();
    if (!view.spokenOnce[0]) {
        view.spokenOnce[0] = true;
        view.speak("Cut the nails carefully.mp3");
    }
    view.dragState = kClipperDrag;
    view.ViewZoomIn(0, {0.5f, 0.15f}, 1.45f);
    clipperIcon->setVisible(false);
    movingClipper->setPosition(p);
    // A small marker circles every nail still long; two of the right hand's sit a little off their nail.
    for (int i = 0; i < 5; ++i) {
        if (rightNails[i]->isVisible()) {
            const float lift = i == 1 ? 16.0f : i == 3 ? -14.0f : 0.0f;
            nailHints[i]->RoundHint_small(nailInScene(rightNails[i]) + Vec2(0, lift), 0);
        }
        if (leftNails[i]->isVisible()) nailHints[5 + i]->RoundHint_small(nailInScene(leftNails[i]), 0);
    }
}

// --- touch moved ------------------------------------------------------------------

void Hand_wash_view_nails::touchMoved() {
    if (view.dragState != kClipperDrag) return;
    const Vec2 p = view.touchPoint;
    movingClipper->setPosition(p);
    movingClipper->setLocalZOrder(99);
    movingClipper->setScaleX((p.x <= kMirrorX ? 1.0f : -1.0f) * designScaleX());
    // One move cuts at most one nail: the left hand is tried only when the right gave none.
    if (!cutOnHand(true)) cutOnHand(false);
}

bool Hand_wash_view_nails::cutOnHand(bool rightHand) {
    const std::array<Sprite*, 5>& nails = rightHand ? rightNails : leftNails;
    // At scale 1 a touch at (100, 200) puts the right hand's blades at 145 to 155 by 230 to 240. A
    // nail square of 150 to 170 by 225 to 245 overlaps them, so that nail is cut.
    const Rect bladeSquare(view.touchPoint + blades(rightHand), designSize(kBladesSide, kBladesSide));
    for (int i = 0; i < 5; ++i) {
        Sprite* nail = nails[i];
        // The action tested is the snip that cut starts on the clipper. Until its three frames of
        // 0.2 s are over, no nail on either hand can be cut, so one slow drag does not take
        // several nails at once.
        if (!nail->isVisible() || movingClipper->getNumberOfRunningActions() > 0) continue;
        const Rect nailSquare(nailInScene(nail) - Vec2(kNailSide / 2, kNailSide / 2),
                              designSize(kNailSide, kNailSide));
        if (!bladeSquare.intersectsRect(nailSquare)) continue;
        cut(rightHand, i);
        return true;
    }
    return false;
}

void Hand_wash_view_nails::cut(bool rightHand, int index) {
    Sprite* nail = (rightHand ? rightNails : leftNails)[index];
    SkeletonAnimation* character = view.character;
    if (character->getNumberOfRunningActions() == 0) {
        // She winces at a cut; the delay on her keeps the next cuts from restarting it.
        character->stopAllActions();
        character->clearTracks();
        // An empty result counts as 0 and picks "002_WB_Nail_Cut_2".
        const char* wince = randomIndex(2).value_or(0) == 0 ? "002_WB_Nail_Cut_2" : "002_WB_Nail_Cut_1";
        character->setAnimation(1, wince, false);
        const float length = GetAnimationDuration(character, wince);
        character->runAction(DelayTime::create(length));
        view.scheduleIdleAnimation(length);
    }

    nailHints[(rightHand ? 0 : 5) + index]->HideRoundHint();
    AudioEngine::instance().playEffect("nail cut.mp3");
    int& count = rightHand ? rightCut : leftCut;
    ++count;
    clippings->setPosition(nailInScene(nail));

    movingClipper->runAction(
        Animate::create({"BrushCleaning_Nail_Cutter_Use_1.png", "BrushCleaning_Nail_Cutter_Use_2.png",
                         "BrushCleaning_Nail_Cutter_Use_1.png"},
                        kCutFrameSeconds));
    // The burst starts 0.3 s into the snip, while its second picture shows (0.2 to 0.4 s), at the
    // nail position set above.
    view.scheduleOnce([this](float) { ResetNailCutterParticle(); }, "ResetNailCutterParticle", 0.3f);
    nail->setVisible(false);

    // The order matters: handFinished turns the full count into kHandFinished, and the next line
    // looks for that mark on both hands. The hand done first keeps its mark until the other is
    // done.
    if (count == kNailsPerHand) handFinished(rightHand);
    if (rightCut == kHandFinished && leftCut == kHandFinished) bothHandsFinished();
}

void Hand_wash_view_nails::handFinished(bool rightHand) {
    // The hand is done: the clipper goes back to the panel, and the other hand needs a new pick.
    view.ViewZoomOut();
    view.levelButton->setVisible(true);
    (rightHand ? rightCut : leftCut) = kHandFinished;
    Sprite* hand = rightHand ? view.rightHand : view.leftHand;
    view.particleLayer->ResetParticle(false, hand->getPosition(), 0);
    parkClipper();
    clipperIcon->setVisible(true);
    // The finger may still be down. With the drag state at 0 its further moves and its release are
    // ignored, so the zoom, the button and the clipper are put back here and not left to
    // touchEnded.
    view.dragState = 0;
    hideHints(rightHand);
}

void Hand_wash_view_nails::bothHandsFinished() {
    view.ViewZoomOut();
    view.levelButton->setVisible(true);
    view.playThenIdle({"Laugh_2"});
    view.stopIdleReminder();
    // Input goes off before the 2 s wait, so the clipper cannot be picked again while she laughs.
    view.DisableTouch();
    view.particleLayer->ResetParticle(true, Vec2(384, 512), 0.1f);
    view.scheduleOnce([this](float) { view.Open_AppreciationScreen(); }, "Open_AppreciationScreen", 2.0f);
}

void Hand_wash_view_nails::parkClipper() {
    // Back off screen, at its resting z again (it is raised while dragged).
    movingClipper->setPosition(kParkedAt);
    movingClipper->setLocalZOrder(5);
}

void Hand_wash_view_nails::ResetNailCutterParticle() {
    clippings->resetSystem();
}

void Hand_wash_view_nails::hideHints(bool rightHand) {
    for (int i = 0; i < 5; ++i) nailHints[(rightHand ? 0 : 5) + i]->HideRoundHint();
}

// --- touch ended ------------------------------------------------------------------

void Hand_wash_view_nails::touchEnded() {
    if (view.dragState != kClipperDrag) return;
    // The nails already cut stay cut; the clipper goes back to the panel.
    view.ViewZoomOut();
    view.Touch_Method(0.3f);
    view.levelButton->setVisible(true);
    parkClipper();
    clipperIcon->setVisible(true);
    // Both sides are cleared because a release can leave uncut, marked nails on either hand; the
    // next pick marks them again.
    hideHints(true);
    hideHints(false);
    view.dragState = 0;
}
