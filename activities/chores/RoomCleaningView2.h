#pragma once
#include "activities/chores/ChoreScene.h"
#include "activities/chores/LivingRoom.h"
#include "activities/chores/ScrubChore.h"
#include "engine/core/Geometry.h"

class HintAnimation;

// Activity 41, "Mop The Floor": the child carries the mop to the bucket,
// taps the mop in the bucket to dip it, to lift it into the wringer, to
// squeeze it and to take it out, then mops the dirty patch until it has
// faded (one opacity step per move event with the mop's head on it).
//
// The bucket work is a state machine on the bucket mop's tag:
//   (mop dropped on the bucket) 0 ──tap: dip, 3 s──→ 1 ──tap: lift──→ 2
//   ──tap: squeeze, 3 s──→ 3 ──tap: take out──→ 4 mopping.
class RoomCleaningView2 : public ChoreScene<RoomCleaningView2> {
public:
    enum BucketStep : int { kDip = 0, kLift = 1, kSqueeze = 2, kTakeOut = 3, kMopping = 4 };

    bool init() override;
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;

    // Whether the touch point is on `mop` or on its handle (a child of it).
    bool isOnMop(stage::Sprite* mop, stage::Sprite* handle) const;
    void bucketStep();
    stage::Vec2 mopHome() const;

    LivingRoom room;
    ScrubChore chore;
    HintAnimation* hintA = nullptr;
    HintAnimation* hintB = nullptr;
    stage::Sprite* bucketProbe = nullptr;
    stage::Sprite* dirt = nullptr;
    stage::Sprite* mop = nullptr;
    stage::Sprite* mopHandle = nullptr;
    stage::Node* bucket = nullptr;       // the bucket's sprites, moved as one
    stage::Sprite* bucketMop = nullptr;  // its tag is the bucket step
    stage::Sprite* bucketMopHandle = nullptr;
    bool dragging = false;
    bool firstPick = true;
    unsigned int sweepSound = 0;
};
