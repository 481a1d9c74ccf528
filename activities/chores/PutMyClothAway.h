#pragma once
#include <array>

#include "engine/core/Geometry.h"
#include "menus/ActivityScene.h"

namespace stage {
class Sprite;
}

// The clothes cupboard: an open cupboard with shelves and a hanging rail,
// sixteen clothes and things about the room; the child drags each onto its own
// place in the cupboard, where its picture fades in. Eight places show their
// things from the start. The scene has no activity number: the level screen
// offers it on a tile of its own and starts it by name.
//
// Sections of PutMyClothAway.cpp: the table, set-up, touch began, touch
// moved (drop), touch ended (return), cheer, completion.
class PutMyClothAway : public ActivitySceneOf<PutMyClothAway> {
public:
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;

    // A cheer after a drop: at most one in 3 s, and only on an odd toss.
    void AppreciationVocal();
    // The count of placed objects, kept in place picture 0's tag (from −1).
    int placedCount() const;

    static constexpr int kObjects = 24;
    // The sixteenth loose object in place brings the count (from −1) to this.
    static constexpr int kLastCount = 15;
    std::array<stage::Sprite*, kObjects> objects{};
    std::array<stage::Sprite*, kObjects> places{};
    std::array<bool, kObjects> placed{};  // dropped on its place (or put away from the start)
    bool dragging = false;
    int picked = 0;
    stage::Vec2 pickedHome;
    int pickedZ = 0;
    unsigned int vocalId = 0;
    bool completed = false;

private:
    void drop();
};
