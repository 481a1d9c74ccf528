#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/DrawList.h"
#include "engine/skeleton/AnimationClip.h"
#include "engine/skeleton/ConstraintData.h"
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
    bool skinRequired = false;  // posed only while the skin shown lists it
};

// The vertices of a mesh attachment. Unweighted, each vertex is a point in
// the slot bone's space; weighted, it is the weighted sum of points in
// several bones' spaces. Positions are multiplied by the load scale. A mesh
// that could not be read is kept empty: it draws nothing.
struct MeshAttachment {
    struct Weight {
        int bone = 0;
        Vec2 position;
        float weight = 0;
    };
    std::vector<Vec2> vertices;  // unweighted
    // Weighted: vertex i sums weights[weightStart[i] .. weightStart[i + 1]).
    std::vector<uint32_t> weightStart;
    std::vector<Weight> weights;
    std::vector<Vec2> regionUVs;  // 0..1 over the original picture, v from its top
    std::vector<Vec2> uvs;        // the same points in the atlas page
    std::vector<uint16_t> triangles;
    int hull = 0;

    bool weighted() const { return !weightStart.empty(); }
    size_t vertexCount() const { return weighted() ? weightStart.size() - 1 : vertices.size(); }
    bool empty() const { return triangles.empty(); }
    // How many numbers a deform key holds: two per vertex, or per weight.
    size_t deformLength() const { return 2 * (weighted() ? weights.size() : vertices.size()); }
    // Page coordinates of the region UVs inside `region`.
    void mapUVs(const SkeletonAtlasRegion& region);
};

struct ShapeAttachment;

// A picture fixed to a bone, placed relative to it: a rectangle, or a mesh
// when `mesh` is set. Sizes are those of the whole original picture,
// multiplied by the load scale. With `shape` set it draws nothing: it is a
// clipping polygon, a bounding box or a point (ShapeAttachment.h).
struct RegionAttachment {
    std::string name;  // the name slots and attachment keys use
    std::string path;  // the atlas region's name
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
    Color4F color;
    const SkeletonAtlasRegion* region = nullptr;  // none when the atlas lacks it: measured but not drawn
    std::shared_ptr<const MeshAttachment> mesh;
    std::shared_ptr<const PathAttachment> pathShape;  // a path attachment: never drawn, no box
    std::shared_ptr<const ShapeAttachment> shape;
    // The attachment whose deform keys move this one's vertices: a linked
    // mesh may take its parent's; none: its own.
    const RegionAttachment* deformFrom = nullptr;

    const RegionAttachment* deformSource() const { return deformFrom ? deformFrom : this; }

    // Corners (bottom-left, bottom-right, top-left, top-right of the upright
    // picture) in the bone's space, trimmed to the packed pixels (a region's).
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
    // The skin-only bones and constraints this skin uses (indices).
    std::vector<int> bones, ikConstraints, transformConstraints, pathConstraints;

    const RegionAttachment* find(int slot, const std::string& name) const;
};

// Everything read from a skeleton file; shared by the skeletons made from it.
struct SkeletonData {
    std::string file;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // in setup draw order
    std::vector<Skin> skins;      // the default skin first
    std::vector<AnimationClip> animations;
    std::vector<IkConstraintData> ikConstraints;
    std::vector<TransformConstraintData> transformConstraints;
    std::vector<PathConstraintData> pathConstraints;
    std::vector<EventData> events;  // the file's `events` map; keys point into it
    // Keeps the regions the attachments point into alive.
    std::shared_ptr<SkeletonAtlas> atlas;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const AnimationClip* findAnimation(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const Skin* defaultSkin() const;
    // The attachment a slot shows under `name`: the default skin's, else the
    // first skin that has it.
    const RegionAttachment* findAttachment(int slot, const std::string& name) const;
};

}  // namespace stage
