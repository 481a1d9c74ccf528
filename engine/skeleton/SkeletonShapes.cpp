// The skeleton's bounding boxes and points, and the node's questions about them.
#include <cmath>

#include "engine/skeleton/ShapeAttachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace stage {

namespace {

// Even-odd rule: a point is inside when a ray from it crosses the edges an
// odd number of times (concave boxes work too).
bool insidePolygon(const std::vector<Vec2>& polygon, Vec2 p) {
    bool inside = false;
    // j trails i and starts at the last corner, so the closing edge is tested too. For an empty
    // polygon its start value wraps round, but the loop never runs.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[j];
        // Testing each end with the same strict comparison counts a corner shared by two edges
        // once, and skips level edges, whose b.y - a.y would be zero. For the edge (4,4)-(4,0) and
        // p (1,2) the crossing lies at x = 4, right of p, so the state flips.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
            inside = !inside;
    }
    return inside;
}

// Null covers an empty slot, an attachment without a shape and a shape of another kind, so callers
// need one test.
const ShapeAttachment* shapeOf(const Slot& slot, ShapeAttachment::Kind kind) {
    const RegionAttachment* a = slot.getAttachment();
    return a && a->shape && a->shape->kind == kind ? a->shape.get() : nullptr;
}

}  // namespace

// `out` is emptied first, so it holds nothing when this returns false. A point gives a single
// vertex.
bool Skeleton::shapeVertices(const Slot& slot, std::vector<Vec2>& out) const {
    out.clear();
    const RegionAttachment* a = slot.getAttachment();
    if (!a || !a->shape || a->shape->empty()) return false;
    if (a->shape->kind == ShapeAttachment::Kind::Point) {
        out.push_back(slot.getBone()->localToWorld(a->shape->point));
        return true;
    }
    placeVertices(a->shape->polygon, slot, out);
    return true;
}

// Several slots may show a box of this name; the first one holding the point settles it.
bool Skeleton::boxContains(const std::string& name, Vec2 point) const {
    std::vector<Vec2> polygon;
    for (const Slot* slot : m_drawOrder) {
        if (!shapeOf(*slot, ShapeAttachment::Kind::BoundingBox) || slot->getAttachment()->name != name)
            continue;
        if (shapeVertices(*slot, polygon) && insidePolygon(polygon, point)) return true;
    }
    return false;
}

// Points shown in a slot win; the skins are searched only when no slot shows one of that name. On
// false neither `place` nor `rotation` is written.
bool Skeleton::pointAttachment(const std::string& name, Vec2& place, float& rotation) const {
    const Slot* found = nullptr;
    const ShapeAttachment* point = nullptr;
    for (const Slot& slot : m_slots) {
        const ShapeAttachment* p = shapeOf(slot, ShapeAttachment::Kind::Point);
        if (p && slot.getAttachment()->name == name) {
            found = &slot;
            point = p;
            break;
        }
    }
    if (!found) {
        for (const Skin& skin : m_data->skins) {
            for (const Skin::Entry& e : skin.entries) {
                const auto& s = e.attachment.shape;
                if (e.attachment.name != name || !s || s->kind != ShapeAttachment::Kind::Point) continue;
                // The skin entry's slot supplies the bone, so a point that is not shown still
                // follows the current pose.
                found = &m_slots[size_t(e.slot)];
                point = s.get();
                break;
            }
            if (found) break;
        }
    }
    if (!found) return false;
    const Bone& bone = *found->getBone();
    place = bone.localToWorld(point->point);
    // The point's direction goes through the bone's matrix without its translation, so scale and
    // shear bend it too. With a = 0, b = -1, c = 1, d = 0 and a rotation of 0 this gives atan2(1,
    // 0), 90 degrees.
    float r = point->rotation * 3.14159265358979323846f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    rotation = std::atan2(bone.getC() * cs + bone.getD() * sn, bone.getA() * cs + bone.getB() * sn) * 180.0f /
               3.14159265358979323846f;
    return true;
}

bool SkeletonAnimation::boxContainsPoint(const std::string& name, Vec2 nodePoint) const {
    return m_skeleton.boxContains(name, nodePoint);
}

bool SkeletonAnimation::boxContainsWorldPoint(const std::string& name, Vec2 worldPoint) const {
    return m_skeleton.boxContains(name, convertToNodeSpace(worldPoint));
}

bool SkeletonAnimation::pointAttachmentWorldPosition(const std::string& name, Vec2& world,
                                                     float* rotation) const {
    Vec2 place;
    float r = 0;
    if (!m_skeleton.pointAttachment(name, place, r)) return false;
    AffineTransform toWorld = getNodeToWorldTransform();
    world = toWorld.apply(place);
    if (rotation) {
        // The direction through the node's own turn, scale and mirroring.
        float rad = r * 3.14159265358979323846f / 180.0f;
        // Subtracting the transformed place cancels the translation and leaves only the direction.
        Vec2 ahead = toWorld.apply(place + Vec2{std::cos(rad), std::sin(rad)}) - world;
        *rotation = std::atan2(ahead.y, ahead.x) * 180.0f / 3.14159265358979323846f;
    }
    return true;
}

}  // namespace stage
