/*
 * Splits a clip polygon into convex parts once, then cuts any number of triangles by them.
 * setPolygon() must come before clip(): it fills the parts and, in the same order, their bounding
 * boxes. clip() uses the boxes to pass over distant parts, cuts each triangle edge by edge through
 * clipTriangle() and appends every remaining piece as a fan. All inside tests rest on the parts
 * being counter-clockwise, which convexParts() sees to.
 */
#include "engine/skeleton/TriangleClipper.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// Positive when b lies left of the line from o to a, zero when on it: (0,0), (1,0), (0,1) gives 1.
// The size is twice the triangle's area.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum over the edges, positive for counter-clockwise corners.
float signedArea(const std::vector<Vec2>& p) {
    float area = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// Counter-clockwise and convex, straight corners allowed.
bool isConvex(const std::vector<Vec2>& p) {
    for (size_t i = 0, n = p.size(); i < n; ++i)
        if (cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
    return true;
}

// Needs a counter-clockwise triangle; points on an edge count as inside.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Counter-clockwise triangles covering a counter-clockwise simple polygon.
std::vector<std::vector<Vec2>> ears(const std::vector<Vec2>& polygon) {
    std::vector<std::vector<Vec2>> out;
    // Indices of the corners not yet cut off. Each round removes one, so n corners give at most n
    // - 2 triangles.
    std::vector<size_t> left(polygon.size());
    for (size_t i = 0; i < left.size(); ++i) left[i] = i;
    while (left.size() > 3) {
        size_t n = left.size(), cut = n;
        for (size_t i = 0; i < n && cut == n; ++i) {
            Vec2 a = polygon[left[(i + n - 1) % n]], b = polygon[left[i]], c = polygon[left[(i + 1) % n]];
            if (cross(a, b, c) <= 0) continue;  // a reflex or straight corner is no ear
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + n - 1) % n || k == (i + 1) % n) continue;
                Vec2 p = polygon[left[k]];
                // Where the outline touches itself, another corner may sit exactly on a or c; that
                // must not block the ear.
                if ((p.x == a.x && p.y == a.y) || (p.x == c.x && p.y == c.y)) continue;
                empty = !insideTriangle(p, a, b, c);
            }
            if (empty) cut = i;
        }
        // A polygon that crosses itself may have no ear left: cut the most
        // convex corner so that the work always ends.
        if (cut == n) {
            float best = -INFINITY;
            for (size_t i = 0; i < n; ++i) {
                float c = cross(polygon[left[(i + n - 1) % n]], polygon[left[i]], polygon[left[(i + 1) % n]]);
                if (c > best) best = c, cut = i;
            }
        }
        std::vector<Vec2> ear = {polygon[left[(cut + n - 1) % n]], polygon[left[cut]],
                                 polygon[left[(cut + 1) % n]]};
        // A flat or clockwise ear is dropped so that every part stays counter-clockwise, but its
        // corner still goes, which keeps the loop finite.
        if (cross(ear[0], ear[1], ear[2]) > 0) out.push_back(std::move(ear));
        left.erase(left.begin() + long(cut));
    }
    // Relies on the polygon having at least three corners, which convexParts() checks first.
    std::vector<Vec2> last = {polygon[left[0]], polygon[left[1]], polygon[left[2]]};
    if (cross(last[0], last[1], last[2]) > 0) out.push_back(std::move(last));
    return out;
}

// Joins `b` to `a` along an edge they share (a's p→q is b's q→p) when the
// result stays convex.
bool merge(std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    // Exact comparison is enough, because all ears copy their corners from the same polygon.
    auto same = [](Vec2 x, Vec2 y) { return x.x == y.x && x.y == y.y; };
    for (size_t i = 0, na = a.size(); i < na; ++i) {
        Vec2 p = a[i], q = a[(i + 1) % na];
        for (size_t j = 0, nb = b.size(); j < nb; ++j) {
            if (!same(b[j], q) || !same(b[(j + 1) % nb], p)) continue;
            std::vector<Vec2> joined;
            // Starts at q and goes round to p, so the shared edge becomes the seam and disappears.
            // Two triangles give 3 + 1 = 4 corners.
            for (size_t k = 0; k < na; ++k) joined.push_back(a[(i + 1 + k) % na]);  // q … p
            for (size_t k = 2; k < nb; ++k) joined.push_back(b[(j + k) % nb]);      // after p, before q
            // `a` is still unchanged here, so a refused join leaves both parts as they were.
            if (!isConvex(joined)) return false;
            a = std::move(joined);
            return true;
        }
    }
    return false;
}

// t runs from 0 at a to 1 at b. Colour channels are rounded: 10 towards 20 at 0.25 is 12.5, stored
// as 13.
DrawVertex mix(const DrawVertex& a, const DrawVertex& b, float t) {
    auto channel = [t](uint8_t x, uint8_t y) {
        return uint8_t(std::clamp(std::lround(float(x) + (float(y) - float(x)) * t), 0L, 255L));
    };
    return {a.pos + (b.pos - a.pos) * t,
            a.uv + (b.uv - a.uv) * t,
            {channel(a.color.r, b.color.r), channel(a.color.g, b.color.g), channel(a.color.b, b.color.b),
             channel(a.color.a, b.color.a)}};
}

}  // namespace

std::vector<std::vector<Vec2>> TriangleClipper::convexParts(std::vector<Vec2> polygon) {
    // Repeated corners (closing points, doubled clicks) carry nothing.
    std::vector<Vec2> p;
    for (const Vec2& v : polygon)
        if (p.empty() || p.back().x != v.x || p.back().y != v.y) p.push_back(v);
    while (p.size() > 1 && p.front().x == p.back().x && p.front().y == p.back().y) p.pop_back();
    if (p.size() < 3) return {};
    float area = signedArea(p);
    // Written as a negation so that an area that is not a number is turned away as well.
    if (!(std::fabs(area) > 0)) return {};
    if (area < 0) std::reverse(p.begin(), p.end());
    if (isConvex(p)) return {p};
    std::vector<std::vector<Vec2>> parts = ears(p);
    // Searches from the start after each join, as a grown part may fit one it was refused before.
    // Every join removes a part, so this ends.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < parts.size() && !joined; ++i)
            for (size_t j = i + 1; j < parts.size() && !joined; ++j)
                if (merge(parts[i], parts[j])) {
                    // Part i has taken in part j; j is the later one, so erasing it does not shift
                    // i.
                    parts.erase(parts.begin() + long(j));
                    joined = true;
                }
    }
    return parts;
}

bool TriangleClipper::setPolygon(const Vec2* corners, size_t count) {
    // Emptied before the checks, so a refused polygon makes clip() keep nothing instead of using
    // the previous parts.
    m_parts.clear();
    if (count < 3 || count > kMostCorners) return false;
    m_parts = convexParts(std::vector<Vec2>(corners, corners + count));
    m_boxes.clear();
    for (const std::vector<Vec2>& part : m_parts) {
        float minX = part[0].x, maxX = minX, minY = part[0].y, maxY = minY;
        for (const Vec2& p : part) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        m_boxes.push_back({minX, minY, maxX - minX, maxY - minY});
    }
    return !m_parts.empty();
}

void TriangleClipper::clipTriangle(const DrawVertex triangle[3], const std::vector<Vec2>& convex,
                                   std::vector<DrawVertex>& out) {
    out.assign(triangle, triangle + 3);
    // Most triangles of a mesh lie wholly inside or wholly outside one edge:
    // those need no cutting.
    bool inside = true;
    for (size_t e = 0, n = convex.size(); e < n; ++e) {
        Vec2 a = convex[e], b = convex[(e + 1) % n];
        float c0 = cross(a, b, triangle[0].pos), c1 = cross(a, b, triangle[1].pos),
              c2 = cross(a, b, triangle[2].pos);
        // All three corners lie outside this edge, and the convex part is wholly on its other
        // side, so nothing can remain.
        if (c0 < 0 && c1 < 0 && c2 < 0) {
            out.clear();
            return;
        }
        if (c0 < 0 || c1 < 0 || c2 < 0) inside = false;
    }
    if (inside) return;
    // Reused from triangle to triangle (a mesh has thousands).
    thread_local std::vector<DrawVertex> in;
    // Each pass cuts the piece left by the pass before with one more edge, and stops early once
    // nothing is left.
    for (size_t e = 0, n = convex.size(); e < n && !out.empty(); ++e) {
        Vec2 a = convex[e], b = convex[(e + 1) % n];
        // The last result becomes the input, and `out` takes over the old buffer, so both keep
        // their memory.
        in.swap(out);
        out.clear();
        for (size_t i = 0, m = in.size(); i < m; ++i) {
            const DrawVertex& s = in[i];
            const DrawVertex& t = in[(i + 1) % m];
            // These are proportional to the distances from the edge, so ds / (ds - dt) is where s
            // to t crosses it: 3 and -1 give 0.75.
            float ds = cross(a, b, s.pos), dt = cross(a, b, t.pos);
            if (ds >= 0) out.push_back(s);
            // A corner on the edge is kept once, without a cut point beside it.
            if ((ds > 0 && dt < 0) || (ds < 0 && dt > 0)) out.push_back(mix(s, t, ds / (ds - dt)));
        }
    }
    // A triangle that only touches the polygon leaves a sliver of no area.
    float twice = 0;
    // Twice the signed area; its size alone is tested, since the triangle may have either winding.
    for (size_t i = 0, n = out.size(); i < n; ++i) {
        const Vec2& a = out[i].pos;
        const Vec2& b = out[(i + 1) % n].pos;
        twice += a.x * b.y - b.x * a.y;
    }
    if (out.size() < 3 || !(std::fabs(twice) > 1e-6f)) out.clear();
}

void TriangleClipper::clip(const DrawVertex* vertices, size_t vertexCount, const uint16_t* indices,
                           size_t indexCount, std::vector<DrawVertex>& outVertices,
                           std::vector<uint16_t>& outIndices, const Flush& flush) const {
    // One or two indices left over at the end are ignored, and a triangle naming a vertex out of
    // range is skipped whole.
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        if (indices[t] >= vertexCount || indices[t + 1] >= vertexCount || indices[t + 2] >= vertexCount)
            continue;
        const DrawVertex triangle[3] = {vertices[indices[t]], vertices[indices[t + 1]],
                                        vertices[indices[t + 2]]};
        float minX = std::min({triangle[0].pos.x, triangle[1].pos.x, triangle[2].pos.x});
        float maxX = std::max({triangle[0].pos.x, triangle[1].pos.x, triangle[2].pos.x});
        float minY = std::min({triangle[0].pos.y, triangle[1].pos.y, triangle[2].pos.y});
        float maxY = std::max({triangle[0].pos.y, triangle[1].pos.y, triangle[2].pos.y});
        for (size_t p = 0; p < m_parts.size(); ++p) {
            const Rect& box = m_boxes[p];
            // A triangle that merely touches the box goes on to clipTriangle(), which discards
            // pieces without area.
            if (maxX < box.getMinX() || minX > box.getMaxX() || maxY < box.getMinY() || minY > box.getMaxY())
                continue;
            clipTriangle(triangle, m_parts[p], m_piece);
            if (m_piece.empty()) continue;
            // A run holds at most 65535 vertices: with 65530 stored, a piece of 6 sends the run
            // off first. It is emptied here whatever `flush` does with it.
            if (outVertices.size() + m_piece.size() > 65535 && flush) {
                flush(outVertices, outIndices);
                outVertices.clear();
                outIndices.clear();
            }
            // Reached without a `flush`: the piece is left out, though a smaller one later may
            // still fit.
            if (outVertices.size() + m_piece.size() > 65535) continue;
            // Taken after a possible flush, so the indices count from the start of the new run.
            auto first = uint16_t(outVertices.size());
            outVertices.insert(outVertices.end(), m_piece.begin(), m_piece.end());
            // A fan from the first corner, valid because the piece is convex. Five corners give
            // (0,1,2), (0,2,3) and (0,3,4).
            for (size_t k = 1; k + 1 < m_piece.size(); ++k) {
                outIndices.push_back(first);
                outIndices.push_back(uint16_t(first + k));
                outIndices.push_back(uint16_t(first + k + 1));
            }
        }
    }
}

}  // namespace stage
