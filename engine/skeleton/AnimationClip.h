#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/skeleton/KeyCurve.h"
#include "engine/skeleton/SkeletonEvents.h"

namespace stage {

class Skeleton;
struct RegionAttachment;

// What a keyed channel drives. Bone values are relative to the setup pose
// (rotation, translation and shear add to it, scale multiplies it); slot
// colour channels and constraint values are absolute.
enum class TimelineProperty {
    BoneRotate,
    BoneX,
    BoneY,
    BoneScaleX,
    BoneScaleY,
    BoneShearX,
    BoneShearY,
    SlotRed,
    SlotGreen,
    SlotBlue,
    SlotAlpha,
    // Constraint values (absolute; the target is the constraint's index).
    IkMix,
    IkSoftness,
    IkBend,  // 1 or -1
    IkCompress,
    IkStretch,
    TransformMixRotate,
    TransformMixX,
    TransformMixY,
    TransformMixScaleX,
    TransformMixScaleY,
    TransformMixShearY,
    PathPosition,
    PathSpacing,
    PathMixRotate,
    PathMixX,
    PathMixY,
};

// Keys of up to four values that travel together (translate x/y, rgba).
// The curve of a key leads from it to the next key.
struct CurveTimeline {
    struct Key {
        float time = 0;
        float values[4] = {0, 0, 0, 0};
        KeyCurve curves[4];
    };
    int target = 0;  // bone, slot or constraint index
    int channels = 1;
    TimelineProperty properties[4] = {};
    // Older exports turn a bone the short way between two keys.
    bool shortestRotation = false;
    std::vector<Key> keys;
};

struct AttachmentTimeline {
    struct Key {
        float time = 0;
        std::optional<std::string> name;               // none: the slot shows nothing
        const RegionAttachment* attachment = nullptr;  // found when loading
    };
    int slot = 0;
    std::vector<Key> keys;
};

// Offsets keyed for one mesh of a slot; applied only while the slot shows
// that mesh. Each key holds the whole offset list (zeros where not keyed).
struct DeformTimeline {
    struct Key {
        float time = 0;
        std::vector<float> offsets;
        KeyCurve curve;  // the fraction of the way to the next key
    };
    int slot = 0;
    const RegionAttachment* attachment = nullptr;
    std::vector<Key> keys;
};

struct DrawOrderTimeline {
    struct Key {
        float time = 0;
        std::vector<int> order;  // slot indices in drawing order; empty: the setup order
    };
    std::vector<Key> keys;
};

// One named animation of a skeleton. Applying it sets every value it keys
// to its value at `time`; values it does not key are left alone, which is
// how an alpha set by the game survives an animation that does not key that
// slot's colour.
class AnimationClip {
public:
    std::string name;
    float duration = 0;
    std::vector<CurveTimeline> curves;
    std::vector<AttachmentTimeline> attachments;
    std::vector<DeformTimeline> deforms;
    std::optional<DrawOrderTimeline> drawOrder;
    std::vector<SkeletonEvent> events;  // by time; fired by the animation state, not by apply()

    void apply(Skeleton& skeleton, float time) const;
    // Puts back the setup values of everything this animation keys (when it
    // stops playing, so the next one starts from the setup pose).
    void resetKeyed(Skeleton& skeleton) const;
    bool keysSlotColor(int slot) const;
};

}  // namespace stage
