#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"

namespace stage {

// Cuts triangles to a clip polygon on the CPU, as a skeleton's clipping
// attachment asks: what lies inside is kept, with uvs and colours
// interpolated along the cut edges. The polygon may have either winding and
// need not be convex; a concave one is split into convex parts first (ear
// cutting, then neighbouring ears merged while they stay convex), and each
// triangle is cut by each part. The parts do not overlap, so nothing is
// drawn twice.
class TriangleClipper {
public:
    // Polygons with more corners are refused (cutting them into parts costs
    // the cube of their size).
    static constexpr size_t kMostCorners = 256;

    // False (and nothing is kept by clip()) for fewer than three corners, too
    // many, or no area.
    bool setPolygon(const Vec2* corners, size_t count);
    // The convex parts, counter-clockwise.
    const std::vector<std::vector<Vec2>>& parts() const { return m_parts; }

    // Appends what is inside the polygon of the triangles `indices` of
    // `vertices` to `outVertices` / `outIndices` (indices counted from the
    // first of outVertices). When a run would pass the 16-bit index range,
    // `flush` is called with the run so far, which is then emptied.
    using Flush = std::function<void(std::vector<DrawVertex>&, std::vector<uint16_t>&)>;
    void clip(const DrawVertex* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount,
              std::vector<DrawVertex>& outVertices, std::vector<uint16_t>& outIndices,
              const Flush& flush) const;

    // One triangle cut by one convex counter-clockwise polygon: the corners
    // of what is inside, in the triangle's own winding (none when nothing is).
    static void clipTriangle(const DrawVertex triangle[3], const std::vector<Vec2>& convex,
                             std::vector<DrawVertex>& out);
    // A simple polygon of either winding as convex counter-clockwise parts.
    static std::vector<std::vector<Vec2>> convexParts(std::vector<Vec2> polygon);

private:
    std::vector<std::vector<Vec2>> m_parts;
    std::vector<Rect> m_boxes;  // around each part: triangles beside it are passed over
    // Reused while cutting.
    mutable std::vector<DrawVertex> m_piece;
};

}  // namespace stage
