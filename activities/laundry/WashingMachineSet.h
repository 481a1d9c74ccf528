#pragma once
#include <array>
#include <string>
#include <vector>

#include "activities/laundry/LaundryProps.h"
#include "engine/core/Geometry.h"

namespace stage {
class SkeletonAnimation;
class Sprite;
}  // namespace stage
class ActivityScene;

// The laundry corner both washing-machine scenes stand in: the machine with
// its panel, dial, drum, door and bottles, the boy beside it, the laundry
// basket, the pulsing drop marker, the bobbing hint arrow and the drag image
// that follows the finger. The scenes differ in what "Closed.png" is (the
// closed drum when the clothes are loaded, the detergent box when they are
// washed) and in where the arrow first points and how fast it bobs.
class WashingMachineSet {
public:
    struct Look {
        stage::Vec2 arrowPosition;
        float arrowRise = 0.5f;  // seconds of the arrow's bob up by 10
        float arrowFall = 0.5f;  // seconds of its bob back down
    };

    // Builds everything on `scene` and gives the boy to the frame's idle
    // animation (its character and list).
    static WashingMachineSet build(ActivityScene* scene, const Look& look);

    stage::Sprite* machine = nullptr;
    stage::Sprite* plug = nullptr;
    stage::Sprite* switchPanel = nullptr;  // "off" / "on"; opacity 254 while the machine runs
    stage::Sprite* timerDial = nullptr;
    stage::Sprite* drumBack = nullptr;
    stage::Sprite* closedDrum = nullptr;  // "Closed.png": the closed drum, or the detergent box
    stage::Sprite* drum = nullptr;        // "Back_Machine.png", seen through the door
    stage::Sprite* door = nullptr;
    stage::Sprite* shadow = nullptr;
    stage::Sprite* powderBottle = nullptr;
    stage::Sprite* liquidBottle = nullptr;
    stage::SkeletonAnimation* boy = nullptr;
    stage::Sprite* basket = nullptr;
    stage::Sprite* dropMarker = nullptr;
    stage::Sprite* arrow = nullptr;
    stage::Sprite* dragImage = nullptr;
};

// The door's frames, 0.2 s each: it swings open and stays open (0.8 s), or
// swings shut. Each call first stops what the door was doing, so an opening
// and a closing never fight over its picture.
void openDoor(stage::Sprite* door);
void closeDoor(stage::Sprite* door);

// The pieces' places in the basket, piece 1 to 6 (dirty ones before the wash,
// clean ones after it).
inline constexpr std::array<stage::Vec2, 6> kBasketPlaces{
    {{200, 150}, {129, 119}, {179, 102}, {119, 101}, {167, 128}, {150, 136}}};

// A turn of 100 to 720 degrees (100 + r × 620 / 2³²): how a piece lands in the drum.
float randomDrumTurn();

// The boy's idle loop, run every frame by both scenes' RandomAnimation: when
// his track 1 has nothing queued, a random entry of the scene's idle list,
// then "Idle", "Idle_EB", "Idle"; then the line of the animation playing,
// "WM_" + its name, where there is one.
void washingMachineIdle(ActivityScene& scene);
