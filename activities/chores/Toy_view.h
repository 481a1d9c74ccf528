#pragma once
#include <array>

#include "engine/core/Geometry.h"
#include "menus/ActivityScene.h"

namespace stage {
class Sprite;
}

// Activity 11, "Pickup My Toys": 44 toys lie on the play-room floor before an
// empty toy rack. The child drags each toy to its own place in the rack,
// which shows as a pulsing silhouette while the toy is carried; a toy that
// touches its place flies in and stays. All 44 put away end the activity.
//
// Sections of Toy_view.cpp: the toys' table, set-up, touch began, touch
// moved (placement), touch ended (return), cheer, completion.
class Toy_view : public ActivitySceneOf<Toy_view> {
public:
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void update(float dt) override;
    void onExit() override;

    // A cheer after a placement: at most one in 5 s, on a coin toss.
    void AppreciationVocal();
    // Toy k (1 to 44) is in the rack for good.
    bool isPlaced(int k) const;

    static constexpr int kToys = 44;
    // The placed count becomes this once the completion has started.
    static constexpr int kCompletionStarted = 55;
    // Index k = toy k; index 0 unused.
    std::array<stage::Sprite*, kToys + 1> floorToys{};
    std::array<stage::Sprite*, kToys + 1> rackToys{};
    stage::Sprite* rackBack = nullptr;
    stage::Sprite* rackFront = nullptr;
    stage::Sprite* rackTop = nullptr;
    int carried = 0;  // the toy being carried, 0 for none
    stage::Vec2 home;
    int placedCount = 0;
    unsigned int vocalId = 0;

private:
    void place(int k);
};
