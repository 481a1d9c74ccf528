/*
 * Turns the finger's drag into a slow cross-fade from messy to neat hair, driven by messyAlpha,
 * neatAlpha and the combing flag. touchBegan lifts the comb from the panel and sets the drag state
 * that touchMoved and touchEnded check first. touchMoved runs combPass for one strand after
 * another until it reports the end, and hairDone then closes the activity. Letting go earlier
 * parks the comb but keeps both alphas, so the next pick goes on from there.
 */
#include "activities/hygiene/Hand_wash_view_hair.h"

#include <string>

#include "activities/hygiene/Hand_wash_view.h"
#include "engine/scene/Sprite.h"
#include "toolkit/DesignScale.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {

const WashroomActivityRegistration kRegistration(4, 5, [](Hand_wash_view& view) {
    return std::make_unique<Hand_wash_view_hair>(view);
});

const Vec2 kParkedAt(Hand_wash_view::kParked, Hand_wash_view::kParked);
constexpr int kForever = -1;

// Built on each call, so designRect runs when a comb move needs it and not during static
// initialisation.
Rect hairArea() {
    return designRect(260, 487, 200, 250);
}

// Fits one-digit strands: 3 gives "hair/Hair_03".
std::string strandSlots(int strand) {
    return "hair/Hair_0" + std::to_string(strand);
}

}  // namespace

// --- set-up ------------------------------------------------------------------

void Hand_wash_view_hair::Create_Play_Area() {
    combIcon = createSprite(&view, "HVM_panel_comb.png", designPosition(499, 39), 5);
    combIcon->setFlippedX(true);
    movingComb = createSprite(&view, "HVM_move_comb.png", kParkedAt, 5);
    movingComb->setAnchorPoint({0.75f, 0.25f});
    const Vec2 to = designPosition(405, 657);
    view.hintA->OneWayHintAnimation(0.7f, combIcon->getPositionX(), combIcon->getPositionY() - 30, to.x, to.y,
                                    kForever, 2);
}

void Hand_wash_view_hair::Start_Vocal() {
    view.speak("Oh her hair looks so messy ,we need to help her.mp3");
}

// --- touch began ----------------------------------------------------------------

void Hand_wash_view_hair::touchBegan() {
    const Vec2 p = view.touchPoint;
    if (!combIcon->isVisible() || !combIcon->getBoundingBox().containsPoint(p)) return;
    view.levelButton->setVisible(false);
    if (!view.spokenOnce[0]) {
        view.spokenOnce[0] = true;
        view.speak("combhairsound.mp3");
    }
    TapButtonSound();
    view.dragState = kCombDrag;
    combIcon->setVisible(false);
    movingComb->setPosition(p);
    view.hintA->HideHint();
    view.hintA->setVisible(true);
    view.hintA->RoundHint(designPosition(392, 639), 0);
}

// --- touch moved ------------------------------------------------------------------

void Hand_wash_view_hair::touchMoved() {
    if (view.dragState != kCombDrag) return;
    movingComb->setPosition(view.touchPoint);
    for (int strand = 1; strand <= kPasses; ++strand)
        if (!combPass(strand)) break;
}

// The comb stays put during a move's eight passes, so a move over the hair costs the messy alpha 8
// x 0.0005 = 0.004, about 250 moves from 1.0 to 0. A comb off the hair returns true and changes
// nothing.
bool Hand_wash_view_hair::combPass(int strand) {
    if (messyAlpha == kFinished) return false;
    if (!movingComb->getBoundingBox().intersectsRect(hairArea())) return true;
    view.hintA->setVisible(false);
    // Starts the comb animation once; touchEnded clears the flag, so the next pick can start it
    // again.
    if (combing == 0) {
        view.startToolAnimation("002_WB_Hair_Comb_Step_1", "002_WB_Hair_Comb_Step_2");
        combing = 1;
    }
    if (messyAlpha < 0) {
        hairDone(strand);
        return false;
    }
    messyAlpha -= kMessyPerPass;
    neatAlpha += kNeatPerPass;
    for (const std::string& part : {strandSlots(strand), std::string("Up_Hair"), std::string("Bck_Hair")})
        view.setSlotAlpha(part, messyAlpha);
    // The neat hair is full after about 400 passes, when the messy alpha is still about 0.8; later
    // values above 1.0 are not sent to the slot.
    if (neatAlpha <= 1.0f) view.setSlotAlpha("Hair2", neatAlpha);
    view.pacedSound("comb.mp3", 1.5f);
    return true;
}

void Hand_wash_view_hair::hairDone(int strand) {
    view.levelButton->setVisible(true);
    StopSFX();
    // With the drag state at 0 the touchEnded that follows returns at once and does not play the
    // closing animation again.
    view.dragState = 0;
    // Fading starts at 1.0 and falls, so it cannot produce this value, and combPass can take it as
    // the end.
    messyAlpha = kFinished;
    view.playThenIdle({"002_WB_Hair_Comb_Step_3"});
    view.setSlotAlpha(strandSlots(strand), 0);
    view.setSlotAlpha("Up_Hair", 0);
    view.setSlotAlpha("Bck_Hair", 0);
    view.setSlotAlpha("Hair2", 1.0f);
    parkComb();
    view.speak("Hair should be combed daily.mp3");
    view.stopIdleReminder();
    view.DisableTouch();
    view.particleLayer->ResetParticle(true, Vec2(384, 512), 1.0f);
    view.scheduleOnce([this](float) { view.Open_AppreciationScreen(); }, "Open_AppreciationScreen", 3.0f);
}

void Hand_wash_view_hair::parkComb() {
    combIcon->setVisible(true);
    movingComb->setPosition(kParkedAt);
}

// --- touch ended ------------------------------------------------------------------

void Hand_wash_view_hair::touchEnded() {
    if (view.dragState != kCombDrag) return;
    view.levelButton->setVisible(true);
    view.hintA->HideRoundHint();
    StopSFX();
    view.dragState = 0;
    if (combing == 1) {
        view.hintA->setVisible(true);
        view.playThenIdle({"002_WB_Hair_Comb_Step_3"});
    }
    combing = 0;
    parkComb();
}
