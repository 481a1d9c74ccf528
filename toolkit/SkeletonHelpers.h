#pragma once
#include <string>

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
