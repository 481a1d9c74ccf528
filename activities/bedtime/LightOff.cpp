// Light off (activity 37).
// Sections: set-up · spoken lines · touch began · lamp off · per-frame update.
#include "activities/bedtime/LightOff.h"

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
const ActivityDeclaration<LightOff> kDeclaration({
    .levels = {37},
    .name = "LightOff",
    .screenName = "Nuvelorima : LightOff",
    .background = "ST_bg.png",
});
}  // namespace

// --- set-up -----------------------------------------------------------------------

void LightOff::addLayersBeforeLevelButton() {
    hint = HintAnimation::create();
    addChild(hint, 100);
}

void LightOff::Create_PlayArea() {
    nightDimmer = createSprite(this, "Complete_PopupBg.png", winCenter(), 99);

    room = BedroomSet::build(this, {108, "Idle2", true});
    girl = BedroomSet::createLyingGirl(this, 0, "Sleep_Idle_EB");
    character = girl;
    idleAnimations = {"Sleep_Lookaround", "Sleep_Idle", "Yawn", "Sleep_Idle_EB", "Yawn", "Sleep_Idle_EB"};

    sleepParticles = ParticleSystem::create("ParticleZZ.plist");
    sleepParticles->setPosition(designPosition(688, 572));
    sleepParticles->setStartSize(35);
    addChild(sleepParticles, 0);
    sleepParticles->stopSystem();

    // Lying in bed, she follows each idle animation with the sleepy ones.
    schedule([this](float) { Random_Animation("Sleep_Idle", "Sleep_Idle_EB"); }, "Random_Animation");
    // No touch for the first 5.8 s.
    Touch_Method(5.8f);
}

// --- spoken lines -------------------------------------------------------------------

void LightOff::Start_Vocal() {
    hint->BlinkHint(Vec2(689, 914), 4.8f);
    SpeakLine(vocalId, "She is very sleepy and all set for the good night.mp3");
    // The first line is not stopped: it has ended by then.
    runAction(Sequence::create(DelayTime::create(5.0f), CallFunc::create([this] {
                                   vocalId = AudioEngine::instance().playEffect("Turn off the lamp.mp3");
                               })));
}

// --- touch began --------------------------------------------------------------------

// The lamp light's visibility is the scene's only state: once it is out the
// lamp no longer reacts.
bool LightOff::activityTouchBegan(Touch*, Event*) {
    if (room.lampLight->isVisible() && room.lamp->getBoundingBox().containsPoint(touchPoint)) switchLampOff();
    return true;
}

// --- lamp off -----------------------------------------------------------------------

void LightOff::switchLampOff() {
    AudioEngine::instance().playEffect("lamp on off.mp3");
    hint->HideHint();
    room.lampLight->setVisible(false);
    unschedule("Random_Animation");

    const float asleep = GetAnimationDuration(girl, "Sleep_Lookaround") + GetAnimationDuration(girl, "Yawn");
    runAction(Sequence::create(DelayTime::create(asleep),
                               CallFunc::create([this] { sleepParticles->resetSystem(); })));
    girl->setAnimation(1, "Sleep_Lookaround", false);
    girl->addAnimation(1, "Yawn", false);
    girl->addAnimation(1, "Sleep", true);

    // The key listener stays on; it has no effect.
    stopIdleReminder();
    DisableTouch();
    particleLayer->ResetParticle(true, winCenter(), 6);
    runAction(Sequence::create(DelayTime::create(4.5f), CallFunc::create([this] {
                                   vocalId = AudioEngine::instance().playEffect("Good night Kiroa.mp3");
                               })));
    runAction(Sequence::create(DelayTime::create(8.5f), CallFunc::create([this] {
                                   unscheduleUpdate();
                                   ShowAppreciation();
                               })));
}

// --- per-frame update ---------------------------------------------------------------

void LightOff::update(float) {
    ExpressionVoice(girl, "SleepView_", girl);
}
