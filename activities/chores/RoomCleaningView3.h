#pragma once
#include "activities/chores/ChoreScene.h"
#include "activities/chores/LivingRoom.h"
#include "activities/chores/ScrubChore.h"
#include "engine/core/Geometry.h"

// Activity 42, "Dust Shelves": a duster slides into the living room and the
// child rubs it over the dust on the shelves until the dust has faded (two
// opacity steps per move event with the duster's tip on it). No character.
class RoomCleaningView3 : public ChoreScene<RoomCleaningView3> {
public:
    bool init() override;
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;

    LivingRoom room;
    ScrubChore chore;
    stage::Sprite* dust = nullptr;
    stage::Sprite* duster = nullptr;
    bool dragging = false;
    bool firstPick = true;
    stage::Vec2 dusterHome;
    unsigned int sweepSound = 0;
};
