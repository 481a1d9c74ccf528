#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Node.h"

namespace stage {

// Lines, polygons and circles in the node's own space, kept until clear().
// A development aid (the physics debug view); each shape becomes untextured
// triangles in the draw list.
class DrawNode : public Node {
public:
    static DrawNode* create(float defaultLineWidth = 1);

    void drawPoint(const Vec2& point, float pointSize, const Color4F& color);
    void drawDot(const Vec2& center, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // A line of the given half width.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void drawPoly(const Vec2* vertices, unsigned count, bool closed, const Color4F& color);
    // Convex polygon: filled, with an outline of borderWidth when it is above 0.
    void drawPolygon(const Vec2* vertices, unsigned count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, unsigned count, const Color4F& color);
    // angle (radians) turns the spoke that drawLineToCenter draws.
    void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                         const Color4F& color);
    void clear() { m_triangles.clear(); }

    void setLineWidth(float width) { m_lineWidth = width; }
    float getLineWidth() const { return m_lineWidth; }
    size_t triangleCount() const { return m_triangles.size(); }

    void draw(DrawList& list, const AffineTransform& toWorld, uint8_t parentOpacity) override;

protected:
    DrawNode() = default;

private:
    struct Triangle {
        Vec2 p[3];
        Color4B color;
    };
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    std::vector<Vec2> circlePoints(const Vec2& center, float radius, float angle, unsigned segments) const;

    std::vector<Triangle> m_triangles;
    float m_lineWidth = 1;
};

}  // namespace stage
