#pragma once
#include "activities/chores/ChoreScene.h"
#include "activities/chores/LivingRoom.h"
#include "activities/chores/ScrubChore.h"
#include "engine/core/Geometry.h"

// Activity 40, "Vaccum Floor": a vacuum cleaner rolls into the living room
// and the child drags it over a patch of dust until the dust has faded (one
// opacity step per move event with the nozzle over it). No character.
class RoomCleaningView1 : public ChoreScene<RoomCleaningView1> {
public:
    bool init() override;
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void onExit() override;

    LivingRoom room;
    ScrubChore chore;
    stage::Sprite* dust = nullptr;
    stage::Sprite* vacuum = nullptr;
    bool dragging = false;
    stage::Vec2 vacuumHome;
    unsigned int vacuumSound = 0;
};
