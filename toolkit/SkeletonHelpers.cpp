/*
 * Shows and hides skeleton slots through their alpha, logs what a skeleton contains, and queues
 * animations on track 1. The slot functions share two private helpers, one for an exact name and
 * one for part of a name. queueRandomIdle only builds a list of names; queueAnimations checks and
 * queues it.
 */
#include "toolkit/SkeletonHelpers.h"

#include <cstdio>
#include <optional>
#include <set>

#include "engine/core/EventLog.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/SceneHelpers.h"

namespace {

void setSlotAlpha(stage::SkeletonAnimation* skeleton, const std::string& name, float alpha) {
    if (!skeleton) return;
    if (stage::Slot* slot = skeleton->findSlot(name)) slot->setAlpha(alpha);
}

// The match is case-sensitive and may fall anywhere in the name: "arm" also changes "forearm" and
// "armband".
void setMatchingSlotsAlpha(stage::SkeletonAnimation* skeleton, const std::string& part, float alpha) {
    if (!skeleton) return;
    for (stage::Slot& slot : skeleton->getSlots())
        if (slot.getName().find(part) != std::string::npos) slot.setAlpha(alpha);
}

}  // namespace

void HideSlot(stage::SkeletonAnimation* skeleton, const std::string& name) {
    setSlotAlpha(skeleton, name, 0);
}

void ShowSlot(stage::SkeletonAnimation* skeleton, const std::string& name) {
    setSlotAlpha(skeleton, name, 1.0f);
}

void HideSlotSubStr(stage::SkeletonAnimation* skeleton, const std::string& part) {
    setMatchingSlotsAlpha(skeleton, part, 0);
}

void ShowSlotSubStr(stage::SkeletonAnimation* skeleton, const std::string& part) {
    setMatchingSlotsAlpha(skeleton, part, 1.0f);
}

// Despite its name it isn't limited to hair, and it hides only when alpha is 0: other values leave
// the matching slots partly or fully visible.
void HideSlotSubStr_hair(stage::SkeletonAnimation* skeleton, const std::string& part, float alpha) {
    setMatchingSlotsAlpha(skeleton, part, alpha);
}

float GetAnimationDuration(stage::SkeletonAnimation* skeleton, const std::string& name) {
    return skeleton ? skeleton->getAnimationDuration(name) : 0.0f;
}

void PrintAllAnimation(stage::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    for (const stage::AnimationClip& clip : skeleton->getAnimations()) {
        char duration[32];
        // Prints six decimals, so 1.5 becomes "1.500000"; longer text is cut to fit the buffer.
        std::snprintf(duration, sizeof duration, "%f", clip.duration);
        stage::log("PrintAllAnimation", clip.name + "," + duration);
    }
}

void PrintAllSlots(stage::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    for (const stage::Slot& slot : skeleton->getSlots()) stage::log("PrintAllSlots", slot.getName());
}

bool queueAnimations(stage::SkeletonAnimation* skeleton, const std::vector<std::string>& names) {
    if (!skeleton) return false;
    // All names are checked before the first is queued. If the second of two is missing, the first
    // isn't queued either, so a half sequence never plays.
    for (const std::string& name : names) {
        if (skeleton->findAnimation(name)) continue;
        // Shared by all skeletons for the whole run of the program, so two made from the same file
        // report a missing name once between them.
        static std::set<std::string> told;
        const std::string what = skeleton->getJsonFile() + " has no animation \"" + name + "\"";
        if (told.insert(what).second) stage::logError("skeleton", what + ": nothing queued");
        return false;
    }
    // An empty list gets here too and returns true with nothing queued.
    for (const std::string& name : names) skeleton->addAnimation(1, name, false);
    return true;
}

bool queueRandomIdle(stage::SkeletonAnimation* skeleton, const std::vector<std::string>& choices,
                     const std::vector<std::string>& followUps) {
    if (!skeleton) return false;
    stage::TrackEntry* current = skeleton->getCurrent(1);
    // An entry already waiting means the next idle is settled; without this test, a call every
    // frame would pile up entries. An empty track passes and gets its first animation.
    if (current && current->getNext()) return false;
    std::optional<size_t> pick = randomIndex(choices.size());
    if (!pick) return false;
    // With choices a and b, index 1 and follow-up c, the list is b, c.
    std::vector<std::string> names{choices[*pick]};
    names.insert(names.end(), followUps.begin(), followUps.end());
    return queueAnimations(skeleton, names);
}
