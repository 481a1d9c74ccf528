#pragma once
#include "activities/bedtime/BedroomSet.h"
#include "menus/ActivityScene.h"

namespace stage {
class Layer;
class ParticleSystem;
}  // namespace stage
class HintAnimation;

// Activity 33, "Wakeup On Time": the girl sleeps while an alarm clock rings
// in front of everything. The child silences the clock, opens the curtain to
// let the morning in, then taps the girl, who wakes up and sits up.
class WakeUpOnTime : public ActivitySceneOf<WakeUpOnTime> {
public:
    void addLayersBeforeLevelButton() override;
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void update(float dt) override;

    // Where the child is: 0 alarm ringing, 1 curtain closed, 2 asleep in
    // daylight, 3 waking. It only moves forward.
    int step = 0;

    BedroomSet room;
    HintAnimation* hint = nullptr;
    stage::Layer* alarmOverlay = nullptr;  // dimmer and big clock; shrinks away when the clock is tapped
    stage::Sprite* alarmDimmer = nullptr;
    stage::SkeletonAnimation* bigAlarmClock = nullptr;
    stage::SkeletonAnimation* girl = nullptr;
    stage::ParticleSystem* sleepParticles = nullptr;
    stage::Sprite* sunlight = nullptr;
    unsigned int vocalId = 0;  // the scene's current spoken line
    unsigned int alarmId = 0;  // the ringing alarm

private:
    void silenceAlarm();
    void openCurtain();
    void wakeUp();
};
