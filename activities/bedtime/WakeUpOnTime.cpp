// Wake up on time (activity 33).
// Sections: set-up · spoken lines · touch began · steps · per-frame update.
#include "activities/bedtime/WakeUpOnTime.h"

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/DesignScale.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {
// Plays the morning scene: three taps silence a ringing clock, open the curtain and wake the girl.
// activityTouchBegan tests a touch against the target of the current step, and the handler it
// calls raises step at once, so a target can't fire twice. Start_Vocal stores the ringing sound in
// alarmId, which silenceAlarm needs to stop it. wakeUp shuts touch off and lets timers bring the
// closing line and the popup.
const ActivityDeclaration<WakeUpOnTime> kDeclaration({
    .levels = {33},
    .name = "WakeUpOnTime",
    .screenName = "Nuvelorima : WakeUpOnTime",
    .background = "ST_bg.png",
});
}  // namespace

// --- set-up -----------------------------------------------------------------------

void WakeUpOnTime::addLayersBeforeLevelButton() {
    const Size win = winSize();
    hint = HintAnimation::create();
    // z 100 keeps the hand above the alarm overlay at 60, whose dimmer would otherwise be drawn
    // over it.
    addChild(hint, 100);
    // The hand blinks on the big clock after 1 s.
    hint->BlinkHint(Vec2(win.width / 2 + 80, win.height / 2), 1.0f);
}

void WakeUpOnTime::Create_PlayArea() {
    room = BedroomSet::build(this, {108, "Idle", false});

    // Dimmer and big clock are children of one layer, so silenceAlarm can shrink both away with a
    // single action.
    alarmOverlay = Layer::create();
    addChild(alarmOverlay, 60);
    alarmDimmer = createSprite(alarmOverlay, "Complete_PopupBg.png", winCenter());
    bigAlarmClock = SkeletonAnimation::createWithJsonFile("Alarm_clock.json", "Alarm_clock.atlas", 1.0f);
    bigAlarmClock->setPosition(384, 512);
    bigAlarmClock->setScale(1.0f);
    bigAlarmClock->setAnimation(1, "Tap", false);
    bigAlarmClock->addAnimation(1, "Tap", true);
    alarmOverlay->addChild(bigAlarmClock);

    girl = BedroomSet::createLyingGirl(this, 0, "Sleep");
    character = girl;
    idleAnimations = {"Right", "Left", "Lookaround", "Lookaround_Happy", "Idle_EB", "Idle"};

    sleepParticles = ParticleSystem::create("ParticleZZ.plist");
    sleepParticles->setPosition(designPosition(688, 572));
    sleepParticles->setStartSize(35);
    addChild(sleepParticles, 0);

    sunlight = createSprite(this, "ST_ray1.png", designPosition(383, 500), 0);
    sunlight->setOpacity(0);

    // No touch for the first 1.5 s.
    Touch_Method(1.5f);
}

// --- spoken lines -------------------------------------------------------------------

void WakeUpOnTime::Start_Vocal() {
    SpeakLine(vocalId, "Tap on the alarm clock to wake her up.mp3");
    // The sound loops, so it rings until silenceAlarm stops it by this id.
    alarmId = AudioEngine::instance().playEffect("Clock Alarm.mp3", true);
}

// --- touch began --------------------------------------------------------------------

bool WakeUpOnTime::activityTouchBegan(Touch*, Event*) {
    // The big clock is a child of the overlay, but until this tap the overlay has no offset and
    // its full scale, so touchPoint fits the clock's box without conversion.
    if (step == 0 && bigAlarmClock->getBoundingBox().containsPoint(touchPoint)) {
        silenceAlarm();
    } else if (step == 1 && room.curtain->getBoundingBox().containsPoint(touchPoint)) {
        openCurtain();
    } else if (step == 2 && girl->getBoundingBox().containsPoint(touchPoint)) {
        wakeUp();
    }
    return true;
}

// --- steps --------------------------------------------------------------------------

void WakeUpOnTime::silenceAlarm() {
    TapButtonSound();
    AudioEngine::instance().stopEffect(alarmId);
    step = 1;
    // Touch returns after 1 s, when the overlay's 0.7 s shrink is over and the line about the
    // curtains starts.
    Touch_Method(1.0f);
    hint->HideHint();
    hint->BlinkHint(designPosition(100, 776), 1.0f);
    alarmOverlay->runAction(ScaleTo::create(0.7f, 0));
    runAction(Sequence::create(DelayTime::create(1.0f),
                               CallFunc::create([this] { SpeakLine(vocalId, "Open the curtains.mp3"); })));
}

void WakeUpOnTime::openCurtain() {
    AudioEngine::instance().playEffect("Curtain Open.mp3");
    step = 2;
    Touch_Method(0.6f);
    hint->HideHint();
    hint->BlinkHint(designPosition(412, 451), 1.0f);
    sunlight->runAction(FadeTo::create(1.1f, 255));
    // Moves the curtain from x 108 to 278. The slide ends before the 0.6 s touch block does, while
    // the sunlight goes on brightening until 1.1 s.
    room.curtain->runAction(MoveBy::create(0.5f, Vec2(170, 0)));
}

void WakeUpOnTime::wakeUp() {
    TapButtonSound();
    step = 3;
    hint->HideHint();
    // Particles already out finish their life.
    sleepParticles->stopSystem();

    girl->setAnimation(1, "Sleep_To_Wake", false);
    girl->addAnimation(1, "Sleep_Lookaround", false);
    girl->addAnimation(1, "Sleep_to_sitting", false);
    girl->addAnimation(1, "Idle_EB", true);
    // The first idle call waits 7 s to leave time for the waking sequence queued above; starting
    // at once could replace those animations on her track.
    schedule([this](float) { Random_Animation(); }, "Random_Animation", 0.01f, kRepeatForever, 7.0f);

    stopIdleReminder();
    DisableTouch();
    DisableKeyBack();
    particleLayer->ResetParticle(true, winCenter(), 7);

    runAction(Sequence::create(DelayTime::create(6.0f), CallFunc::create([this] {
                                   // The expression voice ends with the update.
                                   unscheduleUpdate();
                                   SpeakLine(vocalId, "Thank you for waking her up.mp3");
                               })));
    // Both timers count from the tap, so the closing line has 9 - 6 = 3 s before the popup.
    runAction(Sequence::create(DelayTime::create(9.0f), CallFunc::create([this] { ShowAppreciation(); })));
}

// --- per-frame update ---------------------------------------------------------------

void WakeUpOnTime::update(float) {
    ExpressionVoice(girl, "SleepView_", girl);
}
