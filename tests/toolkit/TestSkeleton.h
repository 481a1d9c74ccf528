#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

// A small character made in code: bones "root" and "arm" (at (10, 20) on
// root), the given slots on "arm", and animations with the given durations
// that key nothing.
inline stage::SkeletonAnimation* makeTestSkeleton(
    const std::vector<std::string>& slots = {"body", "hair/Hair_01", "hair/Hair_02", "Socks/L_1"},
    const std::vector<std::pair<std::string, float>>& animations = {{"Idle", 1.5f}, {"Walk", 0.8f}}) {
    auto data = std::make_shared<stage::SkeletonData>();
    data->file = "Test.json";
    stage::BoneData root;
    root.name = "root";
    stage::BoneData arm;
    arm.name = "arm";
    arm.parent = 0;
    arm.x = 10;
    arm.y = 20;
    data->bones = {root, arm};
    for (const std::string& name : slots) {
        stage::SlotData slot;
        slot.name = name;
        slot.bone = 1;
        data->slots.push_back(slot);
    }
    for (const auto& [name, duration] : animations) {
        stage::AnimationClip clip;
        clip.name = name;
        clip.duration = duration;
        data->animations.push_back(clip);
    }
    return stage::SkeletonAnimation::createWithData(data);
}
