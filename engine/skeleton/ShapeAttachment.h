#pragma once
#include "engine/core/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace stage {

// The attachments a slot holds that draw no picture: a clipping polygon, a
// bounding box (a polygon the game hit-tests) and a point (a place and
// direction on a bone). Polygons are vertices like a mesh's, weighted or
// not; a polygon that could not be read is kept empty (it clips nothing,
// and nothing hits it).
struct ShapeAttachment {
    enum class Kind { Clipping, BoundingBox, Point };
    Kind kind = Kind::BoundingBox;
    MeshAttachment polygon;  // clipping and bounding box: vertices or weights only
    int endSlot = -1;        // clipping: the last slot it clips; -1: every slot drawn after it
    Vec2 point;              // point: in the slot bone's space
    float rotation = 0;      // point: degrees, counter-clockwise, in the bone's space

    size_t corners() const { return polygon.vertexCount(); }
    bool empty() const { return kind != Kind::Point && corners() < 3; }
};

}  // namespace stage
