#pragma once
#include "activities/bedtime/BedroomSet.h"
#include "menus/ActivityScene.h"

// Activity 36, "Say a Prayer": the girl sits in bed with folded hands while a
// recorded bedtime prayer plays; the child only listens. When the prayer ends
// she returns to her idle pose, and the celebration and the appreciation
// popup follow together.
class SayPrayer : public ActivitySceneOf<SayPrayer> {
public:
    void Create_PlayArea() override;
    void Start_Vocal() override;

    BedroomSet room;
    stage::SkeletonAnimation* girl = nullptr;
};
