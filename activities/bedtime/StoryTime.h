#pragma once
#include "activities/bedtime/BedroomSet.h"
#include "menus/ActivityScene.h"

// Activity 35, "Story Time": the girl reads in bed while a recorded bedtime
// story plays; the child only listens. The celebration and the appreciation
// popup come by themselves at fixed times after the story starts.
class StoryTime : public ActivitySceneOf<StoryTime> {
public:
    void Create_PlayArea() override;
    void Start_Vocal() override;

    BedroomSet room;
    stage::SkeletonAnimation* girl = nullptr;
};
