/*
 * Cuts the triangles of a skeleton's slots to a polygon while a clip is running. start() puts the
 * polygon in window space and remembers the end slot, add() sends triangles through the clipper
 * into reused buffers, and endAfter() or end() stops the clip.
 */
#include "engine/skeleton/SkeletonClipping.h"

#include "engine/skeleton/ShapeAttachment.h"
#include "engine/skeleton/Skeleton.h"

namespace stage {

bool SkeletonClipping::start(const Skeleton& skeleton, const Slot& slot, const AffineTransform& toWorld) {
    const RegionAttachment* a = slot.getAttachment();
    if (!a || !a->shape || a->shape->kind != ShapeAttachment::Kind::Clipping) return false;
    // The running clip is tested first, so an ignored attachment doesn't overwrite its polygon.
    if (m_slot || !skeleton.shapeVertices(slot, m_polygon)) return true;
    for (Vec2& p : m_polygon) p = toWorld.apply(p);
    // A polygon squashed to nothing by its bones hides what it clips.
    m_clipper.setPolygon(m_polygon.data(), m_polygon.size());
    m_slot = &slot;
    m_endSlot = a->shape->endSlot;
    return true;
}

void SkeletonClipping::add(DrawList& list, const DrawQuad& item, const DrawVertex* vertices,
                           size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    m_vertices.clear();
    m_indices.clear();
    auto flush = [&list, &item](std::vector<DrawVertex>& v, std::vector<uint16_t>& i) {
        if (!i.empty()) list.addTriangles(item, v.data(), v.size(), i.data(), i.size());
    };
    m_clipper.clip(vertices, vertexCount, indices, indexCount, m_vertices, m_indices, flush);
    // Adds what the clipper left in the buffers; an empty result adds nothing.
    flush(m_vertices, m_indices);
}

void SkeletonClipping::endAfter(const Slot& slot) {
    if (m_slot && m_endSlot >= 0 && slot.getIndex() == m_endSlot) m_slot = nullptr;
}

}  // namespace stage
