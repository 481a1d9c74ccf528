#pragma once
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/skeleton/TriangleClipper.h"

namespace stage {

class Skeleton;
class Slot;

// A clipping attachment while a skeleton is drawn: from the slot that shows
// it, the slots drawn after it, up to and including its end slot (or to the
// last slot when it names none), are cut to its polygon. One clip at a time,
// as in the editor: a clipping attachment met while another clips is ignored.
class SkeletonClipping {
public:
    // Call for each slot in draw order before drawing it; true when the slot
    // shows a clipping attachment (which draws nothing itself).
    bool start(const Skeleton& skeleton, const Slot& slot, const AffineTransform& toWorld);
    bool active() const { return m_slot != nullptr; }
    // Adds the part of a triangle run (window space) inside the polygon.
    void add(DrawList& list, const DrawQuad& item, const DrawVertex* vertices, size_t vertexCount,
             const uint16_t* indices, size_t indexCount);
    // Call after each slot is drawn (or skipped): its end slot ends the clip.
    void endAfter(const Slot& slot);
    void end() { m_slot = nullptr; }

private:
    const Slot* m_slot = nullptr;
    int m_endSlot = -1;
    TriangleClipper m_clipper;
    std::vector<Vec2> m_polygon;
    std::vector<DrawVertex> m_vertices;
    std::vector<uint16_t> m_indices;
};

}  // namespace stage
