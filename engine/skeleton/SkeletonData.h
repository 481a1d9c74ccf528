#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"
#include "engine/skeleton/AnimationClip.h"
#include "engine/skeleton/SkeletonAtlas.h"

namespace stage {

// How much of its parent's transform a bone takes on.
enum class BoneInherit { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

// A bone of the setup pose. Lengths and positions are already multiplied by
// the load scale.
struct BoneData {
    std::string name;
    int parent = -1;  // index into SkeletonData::bones; parents come first
    float length = 0;
    float x = 0, y = 0, rotation = 0;
    float scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    BoneInherit inherit = BoneInherit::Normal;
};

// A picture fixed to a bone, placed relative to it. Sizes are those of the
// whole original picture, multiplied by the load scale.
struct RegionAttachment {
    std::string name;  // the name slots and attachment keys use
    std::string path;  // the atlas region's name
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
    Color4F color;
    const SkeletonAtlasRegion* region = nullptr;  // none when the atlas lacks it: measured but not drawn

    // Corners (bottom-left, bottom-right, top-left, top-right of the upright
    // picture) in the bone's space, trimmed to the packed pixels.
    void localCorners(Vec2 out[4]) const;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color;
    std::optional<std::string> attachment;              // setup attachment
    const RegionAttachment* setupAttachment = nullptr;  // found when loading
    BlendMode blend = BlendMode::Normal;
};

// The attachments of one skin, by slot then by name.
struct Skin {
    std::string name;
    struct Entry {
        int slot = 0;
        RegionAttachment attachment;
    };
    std::vector<Entry> entries;

    const RegionAttachment* find(int slot, const std::string& name) const;
};

// Everything read from a skeleton file; shared by the skeletons made from it.
struct SkeletonData {
    std::string file;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // in setup draw order
    std::vector<Skin> skins;      // the default skin first
    std::vector<AnimationClip> animations;
    // Keeps the regions the attachments point into alive.
    std::shared_ptr<SkeletonAtlas> atlas;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const AnimationClip* findAnimation(const std::string& name) const;
    // The attachment a slot shows under `name`: the default skin's, else the
    // first skin that has it.
    const RegionAttachment* findAttachment(int slot, const std::string& name) const;
};

}  // namespace stage
