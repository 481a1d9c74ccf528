#pragma once
#include "activities/bedtime/BedroomSet.h"
#include "menus/ActivityScene.h"

namespace stage {
class ParticleSystem;
}  // namespace stage
class HintAnimation;

// Activity 37, "Light Off": the girl lies in bed, sleepy, with the lamp still
// on. The child taps the lamp; the light goes out, she yawns and falls
// asleep, sleep particles rise, and the celebration and the popup follow.
class LightOff : public ActivitySceneOf<LightOff> {
public:
    void addLayersBeforeLevelButton() override;
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void update(float dt) override;

    BedroomSet room;
    HintAnimation* hint = nullptr;
    stage::Sprite* nightDimmer = nullptr;
    stage::SkeletonAnimation* girl = nullptr;
    stage::ParticleSystem* sleepParticles = nullptr;  // start when she falls asleep
    unsigned int vocalId = 0;                         // the scene's current spoken line

private:
    void switchLampOff();
};
