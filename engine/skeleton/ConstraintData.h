#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace stage {

// What every constraint of a skeleton file has: its place in the update
// order (`order`, lower first), whether only skins that list it use it, the
// bones it poses (indices into SkeletonData::bones) and its target.
struct ConstraintBase {
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;
    int target = 0;  // a bone; for a path constraint, the slot showing the path
};

// Turns one bone so that it points at the target bone, or a parent and its
// child so that the child's tip reaches it.
struct IkConstraintData : ConstraintBase {
    float mix = 1;
    float softness = 0;     // the distance before full reach over which the chain slows
    int bendDirection = 1;  // 1: the joint bends counter-clockwise, -1 the other way
    bool compress = false, stretch = false, uniform = false;
};

// Moves bones towards the target bone's world (or local) transform, by a
// mix per kind of change; offsets are added to the target's values.
struct TransformConstraintData : ConstraintBase {
    float mixRotate = 1, mixX = 1, mixY = 1, mixScaleX = 1, mixScaleY = 1, mixShearY = 1;
    float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
    bool relative = false, local = false;
};

enum class PathPositionMode { Fixed, Percent };
enum class PathSpacingMode { Length, Fixed, Percent };
enum class PathRotateMode { Tangent, Chain, ChainScale };

// Places a chain of bones along the path attachment its target slot shows.
struct PathConstraintData : ConstraintBase {
    PathPositionMode positionMode = PathPositionMode::Percent;
    PathSpacingMode spacingMode = PathSpacingMode::Length;
    PathRotateMode rotateMode = PathRotateMode::Tangent;
    float offsetRotation = 0;
    float position = 0, spacing = 0;  // fixed ones multiplied by the load scale
    float mixRotate = 1, mixX = 1, mixY = 1;
};

// A path attachment: cubic Bézier curves through points, each point with a
// handle before and after it (three vertices a point). Unweighted vertices
// are in the slot bone's space; weighted ones sum several bones' points.
struct PathAttachment {
    struct Weight {
        int bone = 0;
        Vec2 position;
        float weight = 0;
    };
    std::vector<Vec2> vertices;
    std::vector<uint32_t> weightStart;  // weighted: vertex i sums weights[start[i] .. start[i + 1])
    std::vector<Weight> weights;
    std::vector<float> lengths;  // the length up to the end of each curve, as exported
    bool closed = false;
    bool constantSpeed = true;

    bool weighted() const { return !weightStart.empty(); }
    size_t vertexCount() const { return weighted() ? weightStart.size() - 1 : vertices.size(); }
};

}  // namespace stage
