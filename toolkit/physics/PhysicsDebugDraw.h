#pragma once
#include <box2d/box2d.h>

#include "engine/scene/DrawNode.h"

// Draws a Box2D world with the engine's line drawing: shapes, joints,
// bounding boxes, pairs and centres of mass, at 32 pixels a metre. A
// development aid of the physics scenes; it changes nothing in play.
class PhysicsDebugDraw : public b2Draw {
public:
    PhysicsDebugDraw(stage::DrawNode* canvas, float ratio);

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

private:
    stage::Vec2 toPixels(const b2Vec2& p) const { return {p.x * m_ratio, p.y * m_ratio}; }

    stage::DrawNode* m_canvas;
    float m_ratio;
};

// A node that redraws its world every frame where it stands in the scene
// (usually at (0, 0) of the scene layer that holds the bodies' sprites).
// It observes the world: the scene that owns the world calls setWorld(nullptr)
// or removes this node before it deletes the world.
class PhysicsDebugNode : public stage::DrawNode {
public:
    static PhysicsDebugNode* create(b2World* world);
    void setWorld(b2World* world) { m_world = world; }
    void draw(stage::DrawList& list, const stage::AffineTransform& toWorld, uint8_t parentOpacity) override;

private:
    PhysicsDebugNode();
    b2World* m_world = nullptr;
    PhysicsDebugDraw m_drawer;
};
