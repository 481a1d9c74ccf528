/*
 * Draws a Box2D world by answering Box2D's drawing callbacks, which turn metres into pixels and
 * pass the shapes to a canvas node. PhysicsDebugNode is that canvas for its own drawer: on each
 * draw it clears itself, lends the drawer to the world, lets the world call back and then draws
 * what was collected. Its world pointer must be null or valid whenever it draws.
 */
#include "toolkit/physics/PhysicsDebugDraw.h"

#include <cmath>
#include <vector>

#include "toolkit/physics/PhysicsWorld.h"

namespace {
constexpr unsigned kCircleSegments = 16;
constexpr float kFillAlpha = 0.5f;

stage::Color4F colour(const b2Color& c, float alpha = 1) {
    // Alpha is multiplied, not replaced: a Box2D colour of alpha 0.5 used as a fill ends at 0.25.
    return {c.r, c.g, c.b, c.a * alpha};
}
}  // namespace

PhysicsDebugDraw::PhysicsDebugDraw(stage::DrawNode* canvas, float ratio) : m_canvas(canvas), m_ratio(ratio) {
    // Box2D's DebugDraw() skips every kind of item whose flag is not set.
    SetFlags(e_shapeBit | e_jointBit | e_aabbBit | e_pairBit | e_centerOfMassBit);
}

void PhysicsDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    std::vector<stage::Vec2> points;
    for (int32 i = 0; i < vertexCount; ++i) points.push_back(toPixels(vertices[i]));
    m_canvas->drawPoly(points.data(), static_cast<unsigned>(points.size()), true, colour(color));
}

void PhysicsDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    std::vector<stage::Vec2> points;
    for (int32 i = 0; i < vertexCount; ++i) points.push_back(toPixels(vertices[i]));
    m_canvas->drawPolygon(points.data(), static_cast<unsigned>(points.size()), colour(color, kFillAlpha), 1,
                          colour(color));
}

void PhysicsDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    m_canvas->drawCircle(toPixels(center), radius * m_ratio, 0, kCircleSegments, false, colour(color));
}

void PhysicsDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                       const b2Color& color) {
    m_canvas->drawSolidCircle(toPixels(center), radius * m_ratio, 0, kCircleSegments,
                              colour(color, kFillAlpha));
    // The outline goes over the fill and takes the angle of the shape's axis, so turning shows: an
    // axis of (0, 1) gives about 1.571 radians.
    m_canvas->drawCircle(toPixels(center), radius * m_ratio, std::atan2(axis.y, axis.x), kCircleSegments,
                         true, colour(color));
}

void PhysicsDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    m_canvas->drawLine(toPixels(p1), toPixels(p2), colour(color));
}

void PhysicsDebugDraw::DrawTransform(const b2Transform& xf) {
    // In metres, as DrawSegment() does the scaling: 12.8 pixels at a ratio of 32. The x axis is
    // red, the y axis green.
    const float axisLength = 0.4f;
    DrawSegment(xf.p, xf.p + axisLength * xf.q.GetXAxis(), b2Color(1, 0, 0));
    DrawSegment(xf.p, xf.p + axisLength * xf.q.GetYAxis(), b2Color(0, 1, 0));
}

// The size is passed on unscaled, since Box2D gives it in pixels.
void PhysicsDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    m_canvas->drawPoint(toPixels(p), size, colour(color));
}

PhysicsDebugNode::PhysicsDebugNode() : m_drawer(this, kPtmRatio) {}

PhysicsDebugNode* PhysicsDebugNode::create(b2World* world) {
    auto* node = new PhysicsDebugNode();
    node->init();
    node->setWorld(world);
    node->autorelease();
    return node;
}

void PhysicsDebugNode::draw(stage::DrawList& list, const stage::AffineTransform& toWorld,
                            uint8_t parentOpacity) {
    clear();
    if (m_world) {
        // The world holds the drawer only while it draws, so it never points
        // at a node that is gone.
        m_world->SetDebugDraw(&m_drawer);
        m_world->DebugDraw();
        m_world->SetDebugDraw(nullptr);
    }
    // Comes last, because the callbacks above have only just filled this node with shapes.
    stage::DrawNode::draw(list, toWorld, parentOpacity);
}
