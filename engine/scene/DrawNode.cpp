/*
 * Turns each shape, when it is drawn, into coloured triangles in node space, and sends those to
 * the draw list again on every draw(). Outlines become one thin rectangle per edge through
 * drawSegment, filled shapes become triangle fans through drawPolygon, and circles are polygons
 * built from circlePoints. Colours are reduced to bytes when stored, while the transform and the
 * node's opacity are applied at draw time.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Create.h"
#include "engine/render/DrawList.h"

namespace stage {

namespace {
// Clamps first, so values outside 0..1 cannot wrap in the byte, then adds 0.5 to round: 0.5 gives
// 127.5 + 0.5 = 128.
uint8_t toByte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
Color4B toColor4B(const Color4F& c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}
}  // namespace

DrawNode* DrawNode::create(float defaultLineWidth) {
    DrawNode* node = finishCreate(new DrawNode());
    if (node) node->m_lineWidth = defaultLineWidth;
    return node;
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    m_triangles.push_back({{a, b, c}, toColor4B(color)});
}

// Evenly spaced points, the first one at the given angle. Fewer than 3 segments are raised to 3,
// so the result is never empty and callers may use front().
std::vector<Vec2> DrawNode::circlePoints(const Vec2& center, float radius, float angle,
                                         unsigned segments) const {
    segments = std::max(3u, segments);
    std::vector<Vec2> pts;
    pts.reserve(segments);
    for (unsigned i = 0; i < segments; ++i) {
        double a = double(angle) + 2.0 * 3.14159265358979323846 * i / segments;
        pts.push_back({center.x + radius * float(std::cos(a)), center.y + radius * float(std::sin(a))});
    }
    return pts;
}

void DrawNode::drawPoint(const Vec2& point, float pointSize, const Color4F& color) {
    float h = std::max(pointSize, 1.0f) / 2;
    Vec2 a{point.x - h, point.y - h}, b{point.x + h, point.y - h}, c{point.x - h, point.y + h},
        d{point.x + h, point.y + h};
    addTriangle(a, b, c, color);
    addTriangle(b, d, c, color);
}

void DrawNode::drawDot(const Vec2& center, float radius, const Color4F& color) {
    drawSolidCircle(center, radius, 0, 16, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    drawSegment(from, to, m_lineWidth / 2, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Vec2 d = to - from;
    float len = d.length();
    // A segment without length has no direction to divide by, so it becomes a square as wide as
    // the line.
    if (len <= 0) {
        drawPoint(from, radius * 2, color);
        return;
    }
    // The unit normal times the half width. From (0, 0) to (10, 0) with radius 2 it is (0, 2), so
    // the rectangle spans y from -2 to 2.
    Vec2 n{-d.y / len * radius, d.x / len * radius};
    addTriangle(from - n, to - n, from + n, color);
    addTriangle(to - n, to + n, from + n, color);
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    addTriangle(a, b, c, color);
}

void DrawNode::drawPoly(const Vec2* vertices, unsigned count, bool closed, const Color4F& color) {
    if (!vertices || count < 2) return;
    for (unsigned i = 0; i + 1 < count; ++i) drawLine(vertices[i], vertices[i + 1], color);
    // With two points the closing line would only cover the first one again.
    if (closed && count > 2) drawLine(vertices[count - 1], vertices[0], color);
}

void DrawNode::drawPolygon(const Vec2* vertices, unsigned count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!vertices || count < 3) return;
    // A fan around the first vertex: 5 vertices give 3 triangles. It fills correctly only when the
    // polygon is convex.
    if (fillColor.a > 0)
        for (unsigned i = 1; i + 1 < count; ++i)
            addTriangle(vertices[0], vertices[i], vertices[i + 1], fillColor);
    if (borderWidth > 0) {
        for (unsigned i = 0; i < count; ++i)
            drawSegment(vertices[i], vertices[(i + 1) % count], borderWidth / 2, borderColor);
    }
}

void DrawNode::drawSolidPoly(const Vec2* vertices, unsigned count, const Color4F& color) {
    drawPolygon(vertices, count, color, 0, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments,
                          bool drawLineToCenter, const Color4F& color) {
    std::vector<Vec2> pts = circlePoints(center, radius, angle, segments);
    drawPoly(pts.data(), unsigned(pts.size()), true, color);
    if (drawLineToCenter) drawLine(center, pts.front(), color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                               const Color4F& color) {
    std::vector<Vec2> pts = circlePoints(center, radius, angle, segments);
    drawSolidPoly(pts.data(), unsigned(pts.size()), color);
}

void DrawNode::draw(DrawList& list, const AffineTransform& toWorld, uint8_t /*parentOpacity*/) {
    for (const Triangle& t : m_triangles) {
        DrawQuad q;
        q.corners[0] = toWorld.apply(t.p[0]);
        q.corners[1] = toWorld.apply(t.p[1]);
        q.corners[2] = toWorld.apply(t.p[2]);
        // The list takes quads, so the third corner is repeated and the second half has no area.
        q.corners[3] = q.corners[2];
        q.color = Color4B{t.color.r, t.color.g, t.color.b, uint8_t(t.color.a * m_opacity / 255)};
        list.add(q);
    }
}

}  // namespace stage
