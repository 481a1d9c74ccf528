/*
 * Runs the tooth-brushing activity as a sequence of drags, where finishing one tool unlocks the
 * next through markers kept in the sprites. touchBegan() picks the tool and sets the view's
 * dragState, touchMoved() moves it and counts strokes over the mouth, and touchEnded() puts an
 * unfinished tool back without losing its count. The brush and the tongue cleaner are finished by
 * scheduled checks, which can end the drag while the finger is still down. The checks,
 * applyPaste() and gargle() reset dragState, so the remaining events of that touch do nothing.
 */
#include "activities/hygiene/Hand_wash_view_teeth.h"

#include <algorithm>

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

const WashroomActivityRegistration kRegistration(2, 2, [](Hand_wash_view& view) {
    return std::make_unique<Hand_wash_view_teeth>(view);
});

const Vec2 kParkedAt(Hand_wash_view::kParked, Hand_wash_view::kParked);
// Matched to kStrokesNeeded: 150 strokes take off 0.99, so dirt starting at 1 is almost invisible
// when the count is reached. A lower starting level runs out sooner, and the stroke functions then
// finish the count early.
constexpr float kDirtPerStroke = 0.0066f;
constexpr int kForever = -1;

Rect brushingMouth() {
    return designRect(352, 470, 50, 35);
}

Rect drinkingMouth() {
    return designRect(367, 446, 25, 25);
}

Vec2 brushHome() {
    return designPosition(513, 320);
}

Vec2 pasteHome() {
    return designPosition(543, 397);
}

Vec2 glassHome() {
    return designPosition(75, 234);
}

}  // namespace

// --- set-up ------------------------------------------------------------------

void Hand_wash_view_teeth::Create_Play_Area() {
    // The stand's pictures share one position and one layer, so the order of creation decides
    // which is drawn over which: shadow and back first, front last.
    const Vec2 stand = designPosition(692, 278);
    standShadow = createSprite(&view, "HWV_brush_shadow.png", stand, 5);
    standBack = createSprite(&view, "HWV_stand_back.png", stand, 5);
    standTongueCleaner = createSprite(&view, "HWV_toung_clener.png", stand, 5);
    standPaste = createSprite(&view, "HWV_pest.png", stand, 5);
    standBrush = createSprite(&view, "HWV_brush.png", stand, 5);
    standFront = createSprite(&view, "HWV_stand_up.png", stand, 5);

    // The shadow goes under the glass it belongs to.
    glassShadow = createSprite(&view, "HWV_Glass_shadow.png", glassHome(), 5);
    // Tag 1 means the glass has not been used; gargle() changes it to 10, which keeps the glass
    // from being picked up again.
    glassShadow->setTag(1);
    glass = createSprite(&view, "HWV_Glass_back.png", glassHome(), 5);
    // Water and front are children of the glass, so moving or hiding the glass takes them along.
    glassWater = createSprite(glass, "HWV_Glass_water.png", Vec2(50, 26));
    // Anchored near its bottom, the water sinks towards the base of the glass when gargle() scales
    // it to 0.
    glassWater->setAnchorPoint({0.5f, 0.1f});
    glassFront = createSprite(glass, "HWV_Glass_front.png", Vec2(50, 74));

    movingBrush = createSprite(&view, "HVM_brush_move_1.png", kParkedAt, 5);
    // The paste is a child of the brush and follows it; it stays hidden until applyPaste() shows
    // it.
    brushPaste = createSprite(movingBrush, "HVM_brush_move_paste.png", Vec2(27, 42));
    brushPaste->setFlippedX(true);
    brushPaste->setVisible(false);
    movingPaste = createSprite(&view, "HVM_paste_move_close.png", kParkedAt, 5);
    movingTongueCleaner = createSprite(&view, "HVM_move_tung_clenaer.png", kParkedAt, 5);

    brushingParticles = ParticleSystem::create("Tothbrushparti.plist");
    brushingParticles->stopSystem();
    // One layer below the brush, so the foam appears behind it.
    view.addChild(brushingParticles, movingBrush->getLocalZOrder() - 1);

    view.hintA->BlinkHint(designPosition(685, 285), 0.5f);
}

void Hand_wash_view_teeth::Start_Vocal() {
    view.speak("Teeth needs to be brushed daily,can you help her_.mp3");
    view.scheduleOnce([this](float) { view.speak("Take the tooth brush.mp3"); }, "Take the tooth brush",
                      3.8f);
}

// --- touch began ----------------------------------------------------------------

void Hand_wash_view_teeth::touchBegan() {
    const Vec2 p = view.touchPoint;
    // The stand's pictures share one place: the brush comes out first, then the paste.
    if (standBrush->isVisible() && standBrush->getBoundingBox().containsPoint(p)) {
        takeBrush();
    } else if (standPaste->isVisible() && standPaste->getBoundingBox().containsPoint(p)) {
        takePaste();
    } else if (movingPaste->getBoundingBox().containsPoint(p)) {
        TapButtonSound();
        view.levelButton->setVisible(false);
        // From here touchMoved() carries the tube until it meets the brush, and a release before
        // that slides it back to pasteHome().
        view.dragState = kPasteDrag;
    } else if (movingBrush->getBoundingBox().containsPoint(p) && movingBrush->getOpacity() == 254) {
        if (!view.spokenOnce[1]) {
            view.spokenOnce[1] = true;
            view.speak("Brush the teeth nicely.mp3");
        }
        view.ViewZoomIn(0, {0.5f, 0.4f}, 1.5f);
        TapButtonSound();
        view.levelButton->setVisible(false);
        view.dragState = kBrushDrag;
        // The check runs on its own schedule beside the move events; releaseBrush() or
        // check_brush() itself must unschedule it, or it would go on running after the drag.
        view.schedule([this](float) { check_brush(); }, "check_brush");
    } else if (glass->getBoundingBox().containsPoint(p) && glass->getOpacity() == 254 &&
               glassShadow->getTag() == 1) {
        if (!view.spokenOnce[2]) {
            view.spokenOnce[2] = true;
            view.speak("Gargle it well.mp3");
        }
        TapButtonSound();
        view.dragState = kGlassDrag;
        glassShadow->setVisible(false);
        view.levelButton->setVisible(false);
    } else if (standTongueCleaner->isVisible() && standTongueCleaner->getBoundingBox().containsPoint(p) &&
               standTongueCleaner->getOpacity() == 254) {
        if (!view.spokenOnce[3]) {
            view.spokenOnce[3] = true;
            view.speak("Use the tongue cleaner.mp3");
        }
        TapButtonSound();
        view.levelButton->setVisible(false);
        view.dragState = kTongueDrag;
        // After the tongue is finished the count is kStrokesNeeded + 1, so a later pick-up does
        // not start the completion check again.
        if (tongueStrokes < kStrokesNeeded + 1)
            view.schedule([this](float) { check_toung(); }, "check_toung");
        standTongueCleaner->setVisible(false);
        movingTongueCleaner->setPosition(p);
    } else if (view.tap->getBoundingBox().containsPoint(p)) {
        // The tap comes last, so a tool lying over it takes the touch first. It depends on no step
        // and can be turned at any time no tool is hit.
        toggleTap();
    }
}

void Hand_wash_view_teeth::takeBrush() {
    TapButtonSound();
    standBrush->setVisible(false);
    movingBrush->setPosition(brushHome());
    view.particleLayer->ResetParticle(false, brushHome(), 0);
    view.hintA->HideHint();
    view.hintA->BlinkHint(Vec2(735 * designScaleX(), 362 * designScaleY() - 60), 0);
}

void Hand_wash_view_teeth::takePaste() {
    view.hintA->HideHint();
    TapButtonSound();
    standPaste->setVisible(false);
    movingPaste->setPosition(pasteHome());
    view.particleLayer->ResetParticle(false, pasteHome(), 0);
    view.speak("Apply the paste on tooth brush.mp3");
}

// --- touch moved ------------------------------------------------------------------

void Hand_wash_view_teeth::touchMoved() {
    const Vec2 p = view.touchPoint;
    switch (view.dragState) {
        case kPasteDrag:
            view.hintA->HideHint();
            // The overlap is tested with the place the tube got from the previous move, so contact
            // is noticed one move after it happens. The other tools are moved first and tested
            // afterwards.
            if (movingPaste->getBoundingBox().intersectsRect(designRect(435, 328, 35, 20)))
                applyPaste();
            else
                movingPaste->setPosition(p + Vec2(0, 60));
            break;
        case kBrushDrag:
            // The brush is held 65 to the left of the finger, which keeps the finger off the
            // mouth; the foam below is offset to the left as well.
            movingBrush->setPosition(p + Vec2(-65, 0));
            movingBrush->setTexture("HVM_brush_move_1111.png");
            brushPaste->setVisible(false);
            view.hintB->HideHint();
            if (movingBrush->getBoundingBox().intersectsRect(brushingMouth())) {
                brushStroke();
                brushingParticles->setPosition(p + Vec2(-50 * designScaleX() - 75, 18));
            } else {
                // Leaving the mouth only silences the brushing. brushingFlag stays 1, so coming
                // back within the same drag continues without restarting the animation.
                view.stopPacedSound();
            }
            break;
        case kGlassDrag:
            glass->setPosition(p + Vec2(0, 50));
            view.hintA->HideHint();
            view.hintB->HideHint();
            if (glass->getBoundingBox().intersectsRect(drinkingMouth())) gargle();
            break;
        case kTongueDrag:
            view.hintA->HideHint();
            movingTongueCleaner->setPosition(p + Vec2(0, 60));
            if (movingTongueCleaner->getBoundingBox().intersectsRect(drinkingMouth()))
                tongueStroke();
            else
                view.stopPacedSound();
            break;
        default:
            break;
    }
}

void Hand_wash_view_teeth::applyPaste() {
    movingPaste->setPosition(designPosition(515, 369));
    view.levelButton->setVisible(true);
    AudioEngine::instance().playEffect("tooth paste apply.mp3");
    // The paste shows after 1 s, just as the tube's animation ends: 5 frames of 0.2 s each.
    brushPaste->runAction(Sequence::create(DelayTime::create(1.0f), Show::create()));
    movingPaste->runAction(Sequence::create(Animate::create(numberedFrames("HVM_paste_ani_", 5), 0.2f),
                                            Place::create(kParkedAt)));
    // Opacity 254 marks the brush as carrying paste.
    movingBrush->setOpacity(254);
    view.particleLayer->ResetParticle(false, designPosition(523, 371), 1.0f);
    // Ends the drag while the finger is still down, so further moves cannot apply the paste twice
    // and the release does not send the tube back to pasteHome().
    view.dragState = 0;
    view.scheduleOnce([this](float) { showBrushingHint(); }, "showBrushingHint", 1.0f);
    view.Touch_Method(1.0f);
}

void Hand_wash_view_teeth::showBrushingHint() {
    view.hintB->OneWayHintAnimation(0.5f, 485 * designScaleX(), 349 * designScaleY() - 25,
                                    382 * designScaleX(), 457 * designScaleY(), kForever, 1.0f);
}

// Shared by gargle(), which invites the first pick-up, and releaseTongueCleaner(), which invites
// another try; only the duration differs.
void Hand_wash_view_teeth::showTongueHint(float duration) {
    view.hintA->OneWayHintAnimation(0, 700 * designScaleX() - 20, 297 * designScaleY(),
                                    410 * designScaleX() - 60, 463 * designScaleY(), kForever, duration);
}

// Called for each move that overlaps the mouth, so strokes count move events, not distance or
// time. The first one after a pick-up also starts the animation and the foam.
void Hand_wash_view_teeth::brushStroke() {
    if (brushingFlag == 0) {
        view.startToolAnimation("002_WB_Brush_On_Teeth_Step_1", "002_WB_Brush_On_Teeth_Step_2");
        // Brushing again: the dirt shows at its stored level, whatever the last release had pending.
        view.unschedule("hideDirtyTeeth");
        view.setSlotAlpha("dirty_teeth", view.teethDirtAlpha);
        brushingParticles->resetSystem();
        brushingFlag = 1;
    }
    if (view.teethDirtAlpha < 0) {
        // With no dirt left, the count jumps to 149 and the increment below makes it 150, so the
        // next check_brush() finishes the step.
        brushStrokes = kStrokesNeeded - 1;
    } else {
        view.teethDirtAlpha -= kDirtPerStroke;
        view.setSlotAlpha("dirty_teeth", view.teethDirtAlpha);
    }
    view.pacedSound("tooth brush.mp3", 1.5f);
    ++brushStrokes;
}

// Lays out the gargling from the lengths of the character's animations. With a drink of 2 s and a
// gargle of 3 s, the glass reappears at 2 s and is home at 2.5 s, the splash runs from 4.7 to 5 s,
// and the tongue cleaner becomes usable at 5 s.
void Hand_wash_view_teeth::gargle() {
    // The glass leaves the finger at once: later moves of this touch must not start a second gargle.
    view.dragState = 0;
    view.levelButton->setVisible(true);
    const Vec2 mouth = designPosition(387, 392);
    glass->setPosition(mouth + Vec2(0, 55));
    glass->setVisible(false);

    SkeletonAnimation* character = view.character;
    const float drink = GetAnimationDuration(character, "Drink");
    const float gargling = GetAnimationDuration(character, "002_WB_Gargle");
    const float happy = GetAnimationDuration(character, "Happy_EB");

    // A stand-alone picture plays the drinking frames in place of the hidden glass, at the same
    // scale, and removes itself when they end. Three frames of a third of the drink each fill its
    // whole length.
    Sprite* drinking =
        createSprite(&view, "GlassFrameAni_1.png", mouth + Vec2(0, 100), glass->getLocalZOrder());
    drinking->setScale(glass->getScaleX(), glass->getScaleY());
    drinking->runAction(Sequence::create(Animate::create(numberedFrames("GlassFrameAni_", 3), drink / 3),
                                         RemoveSelf::create()));

    // All three go on track 1: the first replaces what plays there and the others queue behind it,
    // which is why the delays below add up the lengths.
    character->setAnimation(1, "Drink", false);
    character->addAnimation(1, "002_WB_Gargle", false);
    character->addAnimation(1, "Happy_EB", false);

    // Spitting into the basin.
    spitSplashAfter(drink + gargling - 0.3f);

    glassWater->runAction(ScaleTo::create(drink, 0));
    Sprite* shadow = glassShadow;
    glass->runAction(Sequence::create(DelayTime::create(drink), Show::create(),
                                      MoveTo::create(0.5f, glassHome()),
                                      CallFunc::create([shadow] { shadow->setVisible(true); })));
    // Set at once, not when the glass is home, so the glass cannot be taken again while it travels
    // back.
    glassShadow->setTag(10);
    view.scheduleIdleAnimation(drink + gargling + happy);
    view.Touch_Method(drink + gargling);
    view.scheduleOnce(
        [this](float) {
            showTongueHint(1.5f);
            standTongueCleaner->setOpacity(254);
        },
        "tongueCleanerReady", drink + gargling);
}

void Hand_wash_view_teeth::spitSplashAfter(float delay) {
    SkeletonAnimation* character = view.character;
    view.spitSplash->runAction(
        Sequence::create(DelayTime::create(std::max(delay, 0.0f)),
                         CallFunc::create([character] { HideSlot(character, "Split"); }), Show::create(),
                         MoveTo::create(0.3f, designPosition(371, 160)), Hide::create()));
}

void Hand_wash_view_teeth::tongueStroke() {
    // 255 means the cleaner has not touched the tongue in this drag; releaseTongueCleaner()
    // restores it, so each new drag that reaches the mouth starts the animation again and shows
    // the stored dirt level.
    if (movingTongueCleaner->getOpacity() == 255) {
        // First contact of this stroke.
        view.startToolAnimation("002_WB_Tongue_Clean_Step_1", "002_WB_Tongue_Clean_Step_2");
        movingTongueCleaner->setOpacity(254);
        view.setSlotAlpha("Tongue_Dirt", view.tongueDirtAlpha);
        view.setSlotAlpha("Tongue_Clean", 1.0f);
    }
    view.pacedSound("tongue clene.mp3", 0.5f);
    if (view.tongueDirtAlpha < 0) {
        // Dirt that has run out counts as finished, whatever the number of strokes so far.
        tongueStrokes = kStrokesNeeded;
    } else {
        view.tongueDirtAlpha -= kDirtPerStroke;
        view.setSlotAlpha("Tongue_Dirt", view.tongueDirtAlpha);
        ++tongueStrokes;
    }
}

// --- touch ended ------------------------------------------------------------------

void Hand_wash_view_teeth::touchEnded() {
    switch (view.dragState) {
        case kPasteDrag:
            movingPaste->runAction(MoveTo::create(0.25f, pasteHome()));
            view.Touch_Method(0.25f);
            view.dragState = 0;
            break;
        case kBrushDrag:
            releaseBrush();
            break;
        case kGlassDrag:
            // Reached only when the glass was let go before the mouth, since gargle() ends the
            // drag itself; the step can simply be tried again.
            glass->setPosition(glassHome());
            glassShadow->setVisible(true);
            view.dragState = 0;
            break;
        case kTongueDrag:
            releaseTongueCleaner();
            break;
        default:
            break;
    }
}

// Puts the brush back with the work unfinished. brushStrokes is not reset, so strokes add up over
// drags: 90 in one and 60 in the next complete the 150.
void Hand_wash_view_teeth::releaseBrush() {
    // The dirty teeth hide until brushing resumes; the stored dirt level stays.
    const float step3 = GetAnimationDuration(view.character, "002_WB_Brush_On_Teeth_Step_3");
    view.scheduleOnce([this](float) { view.setSlotAlpha("dirty_teeth", 0); }, "hideDirtyTeeth", step3);
    view.ViewZoomOut();
    view.Touch_Method(0.3f);
    view.unschedule("check_brush");
    showBrushingHint();
    movingBrush->setTexture("HVM_brush_move_1.png");
    brushPaste->setVisible(true);
    brushingParticles->stopSystem();
    view.stopPacedSound();
    // The closing animation plays only if the brush reached the mouth in this drag; otherwise the
    // character was never brushing.
    if (brushingFlag == 1) {
        view.character->setAnimation(1, "002_WB_Brush_On_Teeth_Step_3", false);
        view.scheduleIdleAnimation(step3);
    }
    brushingFlag = 0;
    movingBrush->setPosition(brushHome());
    view.dragState = 0;
}

void Hand_wash_view_teeth::releaseTongueCleaner() {
    view.unschedule("check_toung");
    view.timerNode->stopAllActions();
    // 254 shows the tongue was touched, so there is an animation to finish and two tongue slots to
    // hide. The stored tongueDirtAlpha is kept for the next stroke.
    if (movingTongueCleaner->getOpacity() == 254) {
        view.playThenIdle({"002_WB_Tongue_Clean_Step_3", "Idle_EB"});
        view.setSlotAlpha("Tongue_Dirt", 0);
        view.setSlotAlpha("Tongue_Clean", 0);
    }
    movingTongueCleaner->setOpacity(255);
    showTongueHint(2.0f);
    standTongueCleaner->setVisible(true);
    movingTongueCleaner->setPosition(kParkedAt);
    view.dragState = 0;
}

// --- steps ----------------------------------------------------------------------

void Hand_wash_view_teeth::check_brush() {
    // Flag 2 keeps the completion from running twice. It is set below together with dragState 0,
    // so neither later moves nor the release can turn it back to 0 or 1.
    if (brushStrokes < kStrokesNeeded || brushingFlag == 2) return;
    view.ViewZoomOut();
    view.AppreciationVocal();
    view.Touch_Method(1.0f);
    view.levelButton->setVisible(true);
    StopSFX();
    brushingFlag = 2;
    brushStrokes = kStrokesNeeded + 1;
    view.hintB->OneWayHintAnimation(1, 111 * designScaleX() - 50, 258 * designScaleY() - 30,
                                    372 * designScaleX(), 437 * designScaleY() + 60, kForever, 1.5f);
    view.unschedule("check_brush");
    view.particleLayer->ResetParticle(false, designPosition(389, 459), 0);
    brushingParticles->stopSystem();
    // Opacity 254 makes the glass usable.
    glass->setOpacity(254);
    view.playThenIdle({"002_WB_Brush_On_Teeth_Step_3", "Idle_EB"});
    // Carries the brush 1000 units to the right, out of the child's reach; its opacity still says
    // it has paste, so its place is what keeps it from being picked up.
    movingBrush->runAction(MoveBy::create(0.9f, Vec2(1000, 0)));
    view.dragState = 0;
}

void Hand_wash_view_teeth::check_toung() {
    // Opacity 253 plays the part that brushingFlag 2 plays for the brush. releaseTongueCleaner()
    // would set it back to 255, but dragState 0 keeps that from being called for this touch.
    if (tongueStrokes < kStrokesNeeded || movingTongueCleaner->getOpacity() == 253) return;
    StopSFX();
    view.levelButton->setVisible(true);
    movingTongueCleaner->setOpacity(253);
    tongueStrokes = kStrokesNeeded + 1;
    view.unschedule("check_toung");
    view.stopIdleReminder();
    view.DisableTouch();
    view.particleLayer->ResetParticle(true, designPosition(384, 512), 0);
    view.playThenIdle({"002_WB_Tongue_Clean_Step_3", "Happy_EB"});
    view.setSlotAlpha("Tongue_Dirt", 0);
    view.setSlotAlpha("Tongue_Clean", 0);
    standTongueCleaner->setVisible(true);
    movingTongueCleaner->setPosition(kParkedAt);
    view.dragState = 0;
    // Touch is disabled by now, so the 2 s leave the happy animation undisturbed before the
    // closing screen opens.
    view.scheduleOnce([this](float) { view.Open_AppreciationScreen(); }, "Open_AppreciationScreen", 2.0f);
}

void Hand_wash_view_teeth::toggleTap() {
    TapButtonSound();
    // Stopped in both cases: closing needs silence, and opening starts the sound afresh instead of
    // layering it over an earlier one.
    view.stopTapSound();
    if (view.tap->getOpacity() == 255) {
        view.startTapSound();
        view.tap->setTexture("Brush_View_Tap_Open.png");
        // Opacity 254 marks the tap as open.
        view.tap->setOpacity(254);
        view.tapWater->setVisible(true);
        view.fillBasin();
    } else {
        view.tap->setTexture("Brush_View_Tap_Closed.png");
        view.tap->setOpacity(255);
        view.tapWater->setVisible(false);
        view.drainBasin();
    }
}
