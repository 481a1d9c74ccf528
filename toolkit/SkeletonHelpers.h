#pragma once
#include <string>
#include <vector>

namespace stage {
class SkeletonAnimation;
}

// Switching parts of a skeleton on and off by the alpha of a slot's colour.
// A hidden slot keeps animating and can be shown again at once; an animation
// that keys the slot's colour overrides the switch. A null skeleton or an
// unknown slot changes nothing.
void HideSlot(stage::SkeletonAnimation* skeleton, const std::string& name);
void ShowSlot(stage::SkeletonAnimation* skeleton, const std::string& name);
// Every slot whose name contains `part` (an empty part matches every slot).
void HideSlotSubStr(stage::SkeletonAnimation* skeleton, const std::string& part);
void ShowSlotSubStr(stage::SkeletonAnimation* skeleton, const std::string& part);
void HideSlotSubStr_hair(stage::SkeletonAnimation* skeleton, const std::string& part, float alpha);

// Seconds of the animation called exactly `name`; 0 when there is none, so
// a delay built from it ends at once.
float GetAnimationDuration(stage::SkeletonAnimation* skeleton, const std::string& name);

// Debug traces: each animation as "name,duration", each slot name.
void PrintAllAnimation(stage::SkeletonAnimation* skeleton);
void PrintAllSlots(stage::SkeletonAnimation* skeleton);

// Queues `names` on track 1 of `skeleton`, without looping, in this order,
// when it has every one of them; otherwise queues nothing (and says so once
// per skeleton file and name), so an idle loop run every frame stays quiet.
bool queueAnimations(stage::SkeletonAnimation* skeleton, const std::vector<std::string>& names);

// The idle rule of every character: while nothing waits behind the current
// entry of track 1, one of `choices` picked at random (randomIndex), then
// `followUps`, queued with queueAnimations. Returns whether it queued.
bool queueRandomIdle(stage::SkeletonAnimation* skeleton, const std::vector<std::string>& choices,
                     const std::vector<std::string>& followUps);
