// Go to bed on time (activity 34).
// Sections: set-up · spoken lines · touch began · touch moved · touch ended ·
// steps · falling asleep · per-frame update.
#include "activities/bedtime/BedOnTime.h"

#include <cmath>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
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
// Runs the bedtime scene as a chain of taps that share one counter, step. Create_PlayArea builds
// the room, two girls of whom one shows at a time, and a clock overlay at scale 0;
// activityTouchBegan then compares each touch with the current step's target. The handler it calls
// moves step on and queues the next spoken line through sayAfter. While the clock is open, the
// hands' tags carry a drag from touch began through moved to ended. fallAsleep shuts touch off and
// leaves the rest to timers.
const ActivityDeclaration<BedOnTime> kDeclaration({
    .levels = {34},
    .name = "BedOnTime",
    .screenName = "Nuvelorima : BedOnTime",
    .background = "NIghtDarkBg.png",
});

// A plain sprite of the clock overlay (scale 1, z 0).
Sprite* clockPart(Node* overlay, const char* file, float x, float y) {
    Sprite* part = Sprite::create(file);
    part->setPosition(x, y);
    overlay->addChild(part, 0);
    return part;
}
}  // namespace

// --- set-up -----------------------------------------------------------------------

bool BedOnTime::init() {
    if (!initActivity(declaredSetup())) return false;
    // No touch for the first 8 s, while the opening line and "Tap on the alarm" play.
    Touch_Method(8);
    return true;
}

void BedOnTime::Create_PlayArea() {
    hint = HintAnimation::create();
    addChild(hint, 98);
    hint->BlinkHint(Vec2(647, 552), 7.0f);
    // z 99 puts the dimmer over the room, the clock overlay at 50 and the hint at 98; it stays
    // transparent until closeCurtain fades it in.
    nightDimmer = createSprite(this, "Complete_PopupBg.png", winCenter(), 99);
    nightDimmer->setOpacity(0);

    room = BedroomSet::build(this, {278, "Idle2", true});

    seatedGirl = SkeletonAnimation::createWithJsonFile("Sitt_On_Bed.json", "Sitt_On_Bed.atlas", 1.0f);
    seatedGirl->setPosition(designPosition(210, 150));
    seatedGirl->setScale(-0.8f, 0.8f);
    seatedGirl->setAnimation(1, "Idle_EB", true);
    addChild(seatedGirl, 1);

    lyingGirl = BedroomSet::createLyingGirl(this, 1, "Idle_EB");
    lyingGirl->setVisible(false);

    character = seatedGirl;
    idleAnimations = {"Idle", "Left", "Idle_EB", "Right", "Idle", "Yawn", "Lookaround", "Idle_EB"};

    slippers = createSprite(this, "ST_shoes.png", designPosition(375, 191), 1);
    slippers->setVisible(false);

    clockOverlay = Layer::create();
    clockOverlay->setPosition(0, 100);
    clockOverlay->setScale(0);
    addChild(clockOverlay, 50);
    clockPart(clockOverlay, "Complete_PopupBg.png", 384, 512)->setScaleY(1.5f);
    clockPart(clockOverlay, "WUOT_clock_back.png", 398, 385);
    clockPart(clockOverlay, "WUOT_clock_front.png", 398, 385);
    clockPart(clockOverlay, "WUOT_clock_part_3.png", 396, 314);
    // A hand turns about its anchor, which sits at the hand's position: the image's corner for A
    // and C, a point 90% across and 20% up for B. onTouchesMoved measures the finger's angle from
    // that same position.
    Sprite* handC = clockPart(clockOverlay, "WUOT_clock_part_2.png", 389, 312);
    handC->setAnchorPoint(Vec2(0, 0));
    Sprite* handB = clockPart(clockOverlay, "WUOT_clock_part_5.png", 397, 318);
    handB->setAnchorPoint(Vec2(0.9f, 0.2f));
    Sprite* handA = clockPart(clockOverlay, "WUOT_clock_part_6.png", 395, 314);
    handA->setAnchorPoint(Vec2(0, 0));
    handA->setRotation(0);
    clockPart(clockOverlay, "WUOT_clock_part_4.png", 393, 315)->setAnchorPoint(Vec2(0, 0));
    clockPart(clockOverlay, "WUOT_clock_part_1.png", 396, 314)->setScale(2.0f);
    Sprite* numbers = clockPart(clockOverlay, "Phase1_White_bg_numbers_back.png", 396, 314);
    numbers->setScale(designScaleX(), designScaleY());
    numbers->setOpacity(1);
    hands = {handA, handB, handC};
    for (Sprite* h : hands) h->setTag(kHandReleased);

    // The overlay's own offset of 100 puts the button level with the level button.
    const Size win = winSize();
    doneButton = createSprite(clockOverlay, "Done.png", Vec2(win.width - 60, win.height - 160 + I5_Height));

    // Only the seated girl idles; once she lies in bed the lying one takes over.
    schedule(
        [this](float) {
            if (seatedGirl->isVisible()) Random_Animation();
        },
        "Random_Animation");
}

// --- spoken lines -------------------------------------------------------------------

void BedOnTime::Start_Vocal() {
    SpeakLine(vocalId, "sounddddd.mp3");
    sayAfter(6.0f, "Tap on the alarm.mp3");
}

// The callback keeps the pointer, not a copy of the text, so file must outlive the delay; the
// string literals passed here do. No step cancels a line already queued.
void BedOnTime::sayAfter(float delay, const char* file) {
    runAction(Sequence::create(DelayTime::create(delay),
                               CallFunc::create([this, file] { SpeakLine(vocalId, file); })));
}

// --- touch began --------------------------------------------------------------------

bool BedOnTime::isClockOpen() const {
    // openClock grows the scale from 0 to 1 in 0.2 s, so the hands and the button react from about
    // 0.02 s on, before the overlay has its full size.
    return clockOverlay->getScale() > 0.1f;
}

bool BedOnTime::activityTouchBegan(Touch* touch, Event*) {
    // The hands and the button are children of the overlay, so their boxes need its coordinates;
    // the room's objects are tested with touchPoint.
    overlayPoint = clockOverlay->convertToNodeSpace(touch->getLocation());
    if (isClockOpen()) {
        for (size_t i = 0; i < hands.size(); ++i) {
            if (!hands[i]->getBoundingBox().containsPoint(overlayPoint)) continue;
            TapButtonSound();
            // Shows the angle stored by the last drag, 0 at first, so a grab by itself doesn't
            // turn the hand.
            hands[i]->setRotation(handAngles[i]);
            hands[i]->setTag(kHandGrabbed);
            return true;
        }
        if (doneButton->getBoundingBox().containsPoint(overlayPoint)) {
            confirmTime();
            return true;
        }
    }
    // While the clock is fully open nothing else reacts.
    if (clockOverlay->getScale() == 1.0f) return true;

    // A touch gets here while the overlay is closed or still changing size. During opening, step
    // is already -2, which has no case, so the room ignores it.
    switch (step) {
        case -1:
            if (room.wallClock->getBoundingBox().containsPoint(touchPoint)) openClock();
            break;
        case 0:
            // The slippers are hidden on her feet: their box is the target.
            if (slippers->getBoundingBox().containsPoint(touchPoint)) takeOffSlippers();
            break;
        case 1:
            if (seatedGirl->getBoundingBox().containsPoint(touchPoint)) putIntoBed();
            break;
        case 2:
            if (room.curtain->getBoundingBox().containsPoint(touchPoint)) closeCurtain();
            break;
        case 3:
            if (room.lamp->getBoundingBox().containsPoint(touchPoint)) switchLampOff();
            break;
        case 4:
            if (lyingGirl->getBoundingBox().containsPoint(touchPoint)) fallAsleep();
            break;
        default:
            break;
    }
    return true;
}

// --- touch moved --------------------------------------------------------------------

void BedOnTime::onTouchesMoved(Touch* touch, Event* event) {
    ActivityScene::onTouchesMoved(touch, event);
    overlayPoint = clockOverlay->convertToNodeSpace(touch->getLocation());
    for (size_t i = 0; i < hands.size(); ++i) {
        if (hands[i]->getTag() != kHandGrabbed) continue;
        const Vec2 d = hands[i]->getPosition() - overlayPoint;
        // Rotation 0 means the finger is up and to the right of the pivot. With the finger 100
        // right and 100 up, d is (-100, -100), atan2 gives -135 degrees, the negative factor makes
        // it 135, and 135 - 135 = 0. With the finger straight above, -90 becomes 90 and the result
        // is -45.
        handAngles[i] = std::atan2(d.y, d.x) * -57.29578f - 135;
        hands[i]->setRotation(handAngles[i]);
        return;  // one hand turns per move
    }
}

// --- touch ended --------------------------------------------------------------------

void BedOnTime::activityTouchEnded(Touch*, Event*) {
    for (Sprite* h : hands) h->setTag(kHandReleased);
}

// --- steps --------------------------------------------------------------------------

void BedOnTime::openClock() {
    TapButtonSound();
    hint->HideHint();
    clockOverlay->runAction(ScaleTo::create(0.2f, 1));
    sayAfter(0.3f, "Set the time.mp3");
    // Stays -2 until confirmTime, so a further tap on the wall clock can't open the overlay again.
    step = -2;
}

// Any time the hands show is accepted.
void BedOnTime::confirmTime() {
    step = 0;
    // The block outlasts the 0.25 s shrink and the 0.7 s wait for the hint and the next line, so
    // the slippers can't be tapped before she is asked to take them off.
    Touch_Method(0.75f);
    TapSound();
    TapEffect(doneButton);
    clockOverlay->runAction(ScaleTo::create(0.25f, 0));
    hint->BlinkHint(Vec2(397, 168), 0.7f);
    sayAfter(0.7f, "Remove the bed room slippers.mp3");
}

void BedOnTime::takeOffSlippers() {
    TapButtonSound();
    hint->HideHint();
    hint->BlinkHint(Vec2(339, 415), 1.0f);
    Touch_Method(1);
    slippers->setVisible(true);
    slippers->runAction(MoveTo::create(0.5f, designPosition(381, 56)));
    // The shoes on her feet are a slot of the skeleton. Hiding it as the sprite appears lets one
    // pair slide away instead of leaving a second on her feet.
    HideSlot(seatedGirl, "Sitt_Shoes");
    sayAfter(0.5f, "Tap on her.mp3");
    step = 1;
}

void BedOnTime::putIntoBed() {
    TapButtonSound();
    Touch_Method(0.3f);
    hint->HideHint();
    hint->BlinkHint(Vec2(222, 943), 0.3f);
    // From here on the scheduled idle call does nothing, since it checks this visibility. The
    // seated girl is kept because fallAsleep still reads animation lengths from her.
    seatedGirl->setVisible(false);
    lyingGirl->setVisible(true);
    sayAfter(0.3f, "Close the curtain.mp3");
    step = 2;
}

void BedOnTime::closeCurtain() {
    AudioEngine::instance().playEffect("Curtain Close.mp3");
    nightDimmer->runAction(FadeTo::create(0.9f, 255));
    Touch_Method(0.7f);
    hint->HideHint();
    hint->BlinkHint(Vec2(689, 914), 0.7f);
    // Slides the curtain from x 278 to 108, since 278 - 170 = 108. WakeUpOnTime starts at 108 and
    // slides it by the same 170 the other way.
    room.curtain->runAction(MoveBy::create(0.5f, Vec2(-170, 0)));
    sayAfter(0.5f, "Turn off the lamp.mp3");
    step = 3;
}

void BedOnTime::switchLampOff() {
    Touch_Method(0.3f);
    AudioEngine::instance().playEffect("lamp on off.mp3");
    hint->HideHint();
    hint->BlinkHint(Vec2(598, 552), 0.3f);
    room.lampLight->setVisible(false);
    sayAfter(0.3f, "Tap on her.mp3");
    step = 4;
}

// --- falling asleep -----------------------------------------------------------------

void BedOnTime::fallAsleep() {
    TapButtonSound();
    hint->HideHint();
    step = 5;

    // setAnimation replaces the idle loop on track 1; each addAnimation then waits for the one
    // before it.
    lyingGirl->setAnimation(1, "Sitting_To_Sleep", false);
    lyingGirl->addAnimation(1, "Sleep_Lookaround", false);
    lyingGirl->addAnimation(1, "Yawn", false);
    lyingGirl->addAnimation(1, "Sleep", false);
    lyingGirl->addAnimation(1, "Sleep", true);

    // The sleep particles rise once she is asleep; the lengths come from the
    // seated girl's skeleton, which holds the same animations.
    const float asleep = GetAnimationDuration(seatedGirl, "Sitting_To_Sleep") +
                         GetAnimationDuration(seatedGirl, "Sleep_Lookaround") +
                         GetAnimationDuration(seatedGirl, "Yawn") + 4;
    // With lengths of 2, 3 and 1 s, for example, the delay would be 2 + 3 + 1 + 4 = 10 s. The
    // popup's 13 s below are fixed and don't follow these lengths.
    runAction(Sequence::create(DelayTime::create(asleep), CallFunc::create([this] {
                                   ParticleSystem* zz = ParticleSystem::create("ParticleZZ.plist");
                                   zz->setPosition(designPosition(688, 572));
                                   zz->setStartSize(35);
                                   addChild(zz, 8);
                               })));

    stopIdleReminder();
    DisableTouch();
    DisableKeyBack();
    particleLayer->ResetParticle(true, winCenter(), 10);
    sayAfter(8.0f, "Kiroa is sleepy.mp3");
    runAction(Sequence::create(DelayTime::create(13.0f), CallFunc::create([this] {
                                   unscheduleUpdate();
                                   ShowAppreciation();
                               })));
}

// --- per-frame update ---------------------------------------------------------------

void BedOnTime::update(float) {
    ExpressionVoice(lyingGirl, "SleepView_", lyingGirl);
}
