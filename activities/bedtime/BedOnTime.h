#pragma once
#include <array>

#include "activities/bedtime/BedroomSet.h"
#include "menus/ActivityScene.h"

namespace stage {
class Layer;
}  // namespace stage
class HintAnimation;

// Activity 34, "Go To Bed On Time": the girl sits on her bed in the evening.
// Eight taps in a fixed order, each announced by a spoken line and shown by
// the blinking hand: open the clock, set its hands and confirm, take off her
// slippers, put her into bed, close the curtain, switch the lamp off, and tap
// her so that she falls asleep.
class BedOnTime : public ActivitySceneOf<BedOnTime> {
public:
    bool init() override;

    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void update(float dt) override;

    // The clock's hands in the order they are tested: hand A, hand B, hand C.
    static constexpr int kHandCount = 3;
    // A hand's tag says whether the finger holds it.
    static constexpr int kHandGrabbed = 5;
    static constexpr int kHandReleased = 6;

    // −1 waiting for the wall clock, −2 clock open, 0 time set, 1 slippers
    // off, 2 in bed, 3 curtain closed, 4 lamp off, 5 asleep. Only forward.
    int step = -1;

    BedroomSet room;
    HintAnimation* hint = nullptr;
    stage::Sprite* nightDimmer = nullptr;  // darkens the room when the curtain closes
    stage::SkeletonAnimation* seatedGirl = nullptr;
    stage::SkeletonAnimation* lyingGirl = nullptr;
    stage::Sprite* slippers = nullptr;     // hidden on her feet until she takes them off
    stage::Layer* clockOverlay = nullptr;  // the clock that is set; open while its scale is above 0.1
    std::array<stage::Sprite*, kHandCount> hands{};
    std::array<float, kHandCount> handAngles{};  // degrees, as last turned
    stage::Sprite* doneButton = nullptr;
    stage::Vec2 overlayPoint;  // the last touch in the clock overlay's coordinates
    unsigned int vocalId = 0;  // the scene's current spoken line

private:
    bool isClockOpen() const;
    void sayAfter(float delay, const char* file);
    void openClock();
    void confirmTime();
    void takeOffSlippers();
    void putIntoBed();
    void closeCurtain();
    void switchLampOff();
    void fallAsleep();
};
