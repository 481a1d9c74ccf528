/*
 * Plays face washing as four steps in a fixed order: wet the face with the shower, soap it, rinse
 * it, dry it with the napkin. A touch picks up the tool of the current step and sets
 * `view.dragState`, the moves that follow go to that tool's handler, and lifting the finger puts
 * the tool back. Progress lives in `view.faceDropAlpha` for water and in the bubble count for
 * soap, and both survive a lifted finger. A step that completes in mid-drag does its own clean-up,
 * advances `step` and ends the drag, so the later release finds nothing to do. Drying ends the
 * activity through the view's LevelCompleted().
 */
#include "activities/hygiene/Hand_wash_view_face.h"

#include <string>

#include "activities/hygiene/Hand_wash_view.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "toolkit/DesignScale.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/SkeletonHelpers.h"

using namespace stage;

namespace {

// Nothing here calls this object: its constructor does the registering during static
// initialisation. The lambda builds one rules object for the view it is given.
const WashroomActivityRegistration kRegistration(5, 6, [](Hand_wash_view& view) {
    return std::make_unique<Hand_wash_view_face>(view);
});

const Vec2 kParkedAt(Hand_wash_view::kParked, Hand_wash_view::kParked);
// The soap is drawn 80 above the finger so that the finger does not cover it. Bubble spots are
// tested against the soap's box, not against the finger.
const Vec2 kSoapOffset(0, 80);
constexpr int kForever = -1;
// Progress counts move events, not time: a tool held still over the face does nothing. From 0 the
// water passes 1 after about a hundred moves.
constexpr float kWaterPerMove = 0.01f;

// Where each tool works on the face.
Rect sprayFaceArea() {
    return designRect(318, 425, 200, 150);
}
Rect napkinFaceArea() {
    return designRect(318, 425, 100, 100);
}
// The water leaving the spray, and the napkin's wiping corner, around the finger.
Rect sprayArea(const Vec2& touch) {
    return Rect(touch - Vec2(50, 75), designSize(100, 150));
}
Rect napkinArea(const Vec2& touch) {
    // napkinOnFace() repeats this offset and size to invert them, so change both together.
    return Rect(touch + Vec2(-30, 45), designSize(70, 60));
}

// A tool back off screen, at its resting z again (it is raised while dragged).
void park(Sprite* tool) {
    tool->setPosition(kParkedAt);
    tool->setLocalZOrder(5);
}

std::string bubbleSlot(int k) {
    return "Bubble" + std::to_string(k);
}

}  // namespace

// At a design scale of 1 the spray's area is centred on the finger (50 and 75 are half of 100 and
// 150), so the middle of the face needs no correction.
Vec2 Hand_wash_view_face::sprayOnFace() {
    const Rect face = sprayFaceArea();
    return {face.getMidX(), face.getMidY()};
}

// The finger position that puts the middle of the wiping corner on the middle of the face. At a
// scale of 1 the face's middle is (368, 475) and the corner's middle lies (5, 75) from the finger,
// which gives (363, 400).
Vec2 Hand_wash_view_face::napkinOnFace() {
    const Rect face = napkinFaceArea();
    const Size wiper = designSize(70, 60);
    return Vec2(face.getMidX(), face.getMidY()) - Vec2(-30, 45) - Vec2(wiper.width / 2, wiper.height / 2);
}

// --- set-up ------------------------------------------------------------------

void Hand_wash_view_face::Create_Play_Area() {
    napkinIcon = createSprite(&view, "HWV_panel_nekpin.png", designPosition(666, 48), 5);
    movingNapkin = createSprite(&view, "HWV_move_neckpin.png", kParkedAt, 5);

    standBack = createSprite(&view, "Image_stand_back.png", Vec2(69, 283), 5);
    showerHead = createSprite(&view, "ImageStadshower.png", designPosition(63, 323), 5);
    standFront = createSprite(&view, "ImageStadfront.png", Vec2(69, 328), 5);
    movingSpray = createSprite(&view, "ImageMoveSpray.png", kParkedAt, 5);
    // setPosition places the anchor, so the finger holds the spray near its top right corner, 90 %
    // across and 87 % up.
    movingSpray->setAnchorPoint({0.9f, 0.87f});
    // As a child of the spray, the water follows it and is parked with it, so picking and
    // releasing need not start or stop it. Its position is in the spray's own coordinates, and z
    // -1 draws it behind the sprite.
    showerParticles = ParticleSystem::create("ShowerParticle111.plist");
    const Size spray = movingSpray->getContentSize();
    showerParticles->setPosition(260 + spray.width / 2, spray.height - 70);
    movingSpray->addChild(showerParticles, -1);

    soapIcon = createSprite(&view, "HWV_Shop.png", designPosition(87, 78), 5);
    movingSoap = createSprite(&view, "HWV_shop_move.png", kParkedAt, 5);
    soapParticles = ParticleSystem::create("SoapParticle.plist");
    // Both soap effects stay stopped until the soap first meets a bubble spot. They belong to the
    // view, not to the soap, because they follow the finger without the soap's offset.
    soapParticles->stopSystem();
    view.addChild(soapParticles, movingSoap->getLocalZOrder() + 1);
    bubbleParticles = ParticleSystem::create("SoapBubbleParticle.plist");
    bubbleParticles->stopSystem();
    view.addChild(bubbleParticles, movingSoap->getLocalZOrder() + 1);

    hintToShower(1);
}

void Hand_wash_view_face::Start_Vocal() {
    view.speak("Changesound2.mp3");
}

void Hand_wash_view_face::hintToFace(float delay, float fromX, float fromY) {
    const Vec2 face = designPosition(416, 500);
    view.hintB->OneWayHintAnimation(delay, fromX, fromY, face.x, face.y, kForever, 1.5f);
}

void Hand_wash_view_face::hintToShower(float delay) {
    const Vec2 shower = designPosition(82, 290);
    hintToFace(delay, shower.x, shower.y);
}

void Hand_wash_view_face::hintToSoap(float delay) {
    // The 50 comes off after scaling, so it does not grow with the screen. At a scale of 1 the
    // hint starts at 135 - 50 = 85, beside the soap icon at 87.
    hintToFace(delay, 135 * designScaleX() - 50, 43 * designScaleY());
}

void Hand_wash_view_face::hintToNapkin(float delay) {
    hintToFace(delay, 705 * designScaleX() - 50, 44 * designScaleY());
}

// --- touch began ----------------------------------------------------------------

void Hand_wash_view_face::touchBegan() {
    const Vec2 p = view.touchPoint;
    // The shower serves two steps, the other tools one each. A tool touched out of turn is ignored
    // and `dragState` stays as it was.
    if (showerHead->getBoundingBox().containsPoint(p) && (step == kWet || step == kRinse))
        pickSpray();
    else if (soapIcon->getBoundingBox().containsPoint(p) && step == kSoap)
        pickSoap();
    else if (napkinIcon->isVisible() && napkinIcon->getBoundingBox().containsPoint(p) &&
             napkinIcon->getOpacity() == 254 && step == kDry)
        pickNapkin();
}

void Hand_wash_view_face::pickSpray() {
    view.hintB->HideHint();
    view.levelButton->setVisible(false);
    TapButtonSound();
    view.dragState = kSprayDrag;
    showerHead->setVisible(false);
    movingSpray->setPosition(view.touchPoint);
    PlaySFX("shower.mp3");
    // "Take the shower" on the first pick, and once more on the first pick of the rinse.
    const size_t once = step == kRinse ? 1 : 0;
    if (!view.spokenOnce[once]) {
        view.spokenOnce[once] = true;
        view.speak("Take the shower.mp3");
    }
}

void Hand_wash_view_face::pickSoap() {
    view.hintB->HideHint();
    TapButtonSound();
    view.levelButton->setVisible(false);
    view.dragState = kSoapDrag;
    // The dish stays in place and only looks empty; releaseSoap() and soapStepDone() put the full
    // picture back.
    soapIcon->setTexture("HWV_shop_empty.png");
    movingSoap->setPosition(view.touchPoint + kSoapOffset);
    if (!view.spokenOnce[2]) {
        view.spokenOnce[2] = true;
        view.speak("Use the soap.mp3");
    }
}

void Hand_wash_view_face::pickNapkin() {
    view.hintB->HideHint();
    view.levelButton->setVisible(false);
    TapButtonSound();
    view.dragState = kNapkinDrag;
    napkinIcon->setVisible(false);
    movingNapkin->setPosition(view.touchPoint);
    if (!view.spokenOnce[3]) {
        view.spokenOnce[3] = true;
        view.speak("Use the napkin to wipe her face.mp3");
    }
}

// --- touch moved ------------------------------------------------------------------

void Hand_wash_view_face::touchMoved() {
    // Once a step has finished under the finger, `dragState` is 0 and the rest of that drag falls
    // through to the default.
    switch (view.dragState) {
        case kSprayDrag:
            sprayMove();
            break;
        case kSoapDrag:
            soapMove();
            break;
        case kNapkinDrag:
            napkinMove();
            break;
        default:
            break;
    }
}

// All the spots take the same alpha, so it does no harm that setSlotAlpha() matches part of a name
// and "Bubble1" reaches "Bubble10" as well.
void Hand_wash_view_face::setBubbleAlpha(float alpha) {
    // "Bubble1" is part of "Bubble10": each spot by its exact name.
    for (int k = 1; k <= kBubbles; ++k) view.setSlotAlpha(bubbleSlot(k), alpha);
}

void Hand_wash_view_face::sprayMove() {
    const Vec2 p = view.touchPoint;
    movingSpray->setPosition(p);
    movingSpray->setLocalZOrder(90);
    view.hintB->setVisible(false);
    if (!sprayArea(p).intersectsRect(sprayFaceArea())) return;
    view.faceDropAlpha += kWaterPerMove;
    // The washing animation starts on the first contact of a drag; starting it on each move would
    // keep restarting it.
    if (spraying == 0) {
        view.startToolAnimation("002_WB_Face_Clean_Step_2");
        spraying = 1;
    }
    if (view.faceDropAlpha <= 1.0f) {
        if (view.faceDropAlpha != 1.0f) view.setSlotAlpha("Face_Drop", view.faceDropAlpha);
        // The rinse washes the bubbles away as the water comes.
        if (step == kRinse) setBubbleAlpha(1 - view.faceDropAlpha);
    } else {
        sprayStepDone();
    }
}

// Ends both the wetting and the rinse. `step` must advance before the hints below, which test the
// new value: after wetting the hint points to the soap, after the rinse to the napkin.
void Hand_wash_view_face::sprayStepDone() {
    view.AppreciationVocal();
    StopSFX();
    view.hintB->HideHint();
    view.levelButton->setVisible(true);
    view.setSlotAlpha("Face_Drop", 1.0f);
    setBubbleAlpha(0);
    ++step;
    view.particleLayer->ResetParticle(false, designPosition(386, 473), 0);
    if (step == kSoap) hintToSoap(0.1f);
    if (step == kDry) hintToNapkin(0.3f);
    // touchBegan() accepts the napkin only at opacity 254, so this value works as a mark as well
    // as a look.
    napkinIcon->setOpacity(254);
    showerHead->setVisible(true);
    movingSpray->stopAllActions();
    park(movingSpray);
    view.playThenIdle({"Laugh_2", "Idle"});
    // She laughs now: the next spray starts her washing face again.
    spraying = 0;
    // sprayMove() made the hint invisible, so it must be shown again for the new hint to be seen.
    view.hintB->setVisible(true);
    view.dragState = 0;
}

void Hand_wash_view_face::soapMove() {
    const Vec2 p = view.touchPoint;
    movingSoap->setPosition(p + kSoapOffset);
    movingSoap->setLocalZOrder(99);
    soapParticles->setPosition(p);
    bubbleParticles->setPosition(p);
    const Rect soap = movingSoap->getBoundingBox();
    for (int k = 1; k <= kBubbles; ++k) {
        // `facePoints` is indexed without a check and must hold at least kBubbles points before
        // the soap can be dragged.
        if (!soap.containsPoint(view.facePoints[k - 1])) continue;
        if (soaping == 0) {
            view.startToolAnimation("002_WB_Face_Clean_Step_2");
            soapParticles->resetSystem();
            bubbleParticles->resetSystem();
            soaping = 1;
        }
        view.pacedSound("soap rub.mp3", 1.5f);
        ShowSlot(view.character, bubbleSlot(k));
        // A spot counts once, however often it is rubbed. A soap box covering two new spots adds 2
        // to the count; the next move over the same two adds 0.
        if (bubbleDone[k - 1]) continue;
        bubbleDone[k - 1] = true;
        ++bubbleCount;
        // Only the bubble that makes ten ends the step; spots already lit under the soap do not.
        if (bubbleCount == kBubbles) {
            soapStepDone();
            // Leave the loop at once: `soap` still holds the box from before parking, and with
            // `soaping` back at 0 another spot inside it would restart the animation and the
            // particles.
            return;
        }
    }
}

void Hand_wash_view_face::soapStepDone() {
    view.AppreciationVocal();
    view.hintB->stopAllActions();
    view.hintB->setVisible(true);
    hintToShower(0.3f);
    ++step;
    view.particleLayer->ResetParticle(false, designPosition(386, 473), 0.1f);
    // Wetting left this just above 1. Without the reset the first rinse move would pass the limit
    // and end the step.
    view.faceDropAlpha = 0;
    StopSFX();
    view.dragState = 0;
    park(movingSoap);
    soapIcon->setTexture("HWV_Shop.png");
    stopSoapParticles();
    view.playThenIdle({"Idle_EB"});
    soaping = 0;
}

void Hand_wash_view_face::napkinMove() {
    const Vec2 p = view.touchPoint;
    movingNapkin->setPosition(p);
    movingNapkin->setLocalZOrder(90);
    view.hintB->setVisible(false);
    if (!napkinArea(p).intersectsRect(napkinFaceArea())) return;
    view.pacedSound("towel.mp3", 0.6f);
    if (drying == 0) {
        view.startToolAnimation("Idle");
        drying = 1;
    }
    // The rinse left the value just above 1, so drying runs the same scale backwards and ends
    // below 0, again after about a hundred moves.
    view.faceDropAlpha -= kWaterPerMove;
    if (view.faceDropAlpha >= 0) {
        if (view.faceDropAlpha != 1.0f) view.setSlotAlpha("Face_Drop", view.faceDropAlpha);
    } else {
        faceDry();
    }
}

void Hand_wash_view_face::faceDry() {
    StopSFX();
    view.hintB->HideHint();
    view.levelButton->setVisible(true);
    view.faceDropAlpha = 0;
    view.setSlotAlpha("Face_Drop", 0);
    // The napkin may stay on the face: the ending is scheduled once and the drag ends here.
    view.dragState = 0;
    if (endingScheduled) return;
    endingScheduled = true;
    view.stopIdleReminder();
    view.DisableTouch();
    view.particleLayer->ResetParticle(true, Vec2(384, 512), 1.0f);
    view.speak("Face should be neat and clean.mp3");
    // The delay leaves time for the particles and the spoken line. The callback captures `this`,
    // so this object must still exist when it fires.
    view.scheduleOnce([this](float) { view.LevelCompleted(); }, "LevelCompleted", 3.5f);
    napkinIcon->setVisible(true);
    park(movingNapkin);
}

// --- touch ended ------------------------------------------------------------------

void Hand_wash_view_face::touchEnded() {
    switch (view.dragState) {
        case kSprayDrag:
            releaseSpray();
            break;
        case kSoapDrag:
            releaseSoap();
            break;
        case kNapkinDrag:
            releaseNapkin();
            break;
        default:
            break;
    }
}

// Reached only when the step is unfinished. `faceDropAlpha` is kept, so a face let go at 0.4 goes
// on from there with the next pick.
void Hand_wash_view_face::releaseSpray() {
    StopSFX();
    view.levelButton->setVisible(true);
    view.dragState = 0;
    // Only a spray that reached the face has changed her animation; otherwise there is nothing to
    // undo.
    if (spraying == 1) view.playThenIdle({"Idle_EB"}, true);
    spraying = 0;
    view.hintB->setVisible(true);
    showerHead->setVisible(true);
    park(movingSpray);
    hintToShower(0.1f);
}

// Bubbles already made stay counted, so the next pick needs only the spots still missing.
void Hand_wash_view_face::releaseSoap() {
    StopSFX();
    view.levelButton->setVisible(true);
    if (soaping == 1) view.playThenIdle({"Idle_EB"}, true);
    soaping = 0;
    view.dragState = 0;
    park(movingSoap);
    soapIcon->setTexture("HWV_Shop.png");
    stopSoapParticles();
    hintToSoap(0.1f);
}

void Hand_wash_view_face::releaseNapkin() {
    StopSFX();
    view.levelButton->setVisible(true);
    view.dragState = 0;
    view.hintB->setVisible(true);
    napkinIcon->setVisible(true);
    park(movingNapkin);
    hintToNapkin(0.1f);
}

// Shared by release and step end; the next first contact in soapMove() starts both again with
// resetSystem().
void Hand_wash_view_face::stopSoapParticles() {
    soapParticles->stopSystem();
    bubbleParticles->stopSystem();
}
