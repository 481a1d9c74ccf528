#pragma once
#include <box2d/box2d.h>

#include "engine/core/Geometry.h"

namespace stage {
class Node;
}

// Conventions of every scene that runs a Box2D world: 32 pixels are one metre,
// and a body that stands for a visible object carries that object's node as
// its user data (walls and shelves carry none and stay invisible).
constexpr float kPtmRatio = 32.0f;

inline b2Vec2 toMeters(const stage::Vec2& p) {
    return b2Vec2(p.x / kPtmRatio, p.y / kPtmRatio);
}
inline stage::Vec2 toPixels(const b2Vec2& p) {
    return stage::Vec2(p.x * kPtmRatio, p.y * kPtmRatio);
}

// Box2D 2.4 keeps user data as a struct holding a pointer.
void setBodySprite(b2BodyDef& def, stage::Node* sprite);
void setBodySprite(b2Body* body, stage::Node* sprite);
stage::Node* bodySprite(const b2Body* body);

// After the world has stepped: every body with a sprite moves its sprite to the
// body's position × 32 and turns it by the body's angle (screen rotation runs
// the other way, hence the minus).
void syncSpritesWithBodies(b2World& world);

// The body a touch picks: the first, in the world's own body order, whose
// node has a tag above `minTag` and whose box contains `point` (in the
// nodes' parent coordinates). Bodies without a node — walls, bare shelves —
// are passed over, never read.
b2Body* bodyWithSpriteAt(b2World& world, const stage::Vec2& point, int minTag);

// A mouse joint as the game drags with it, given as frequency and damping
// ratio; Box2D 2.4 wants stiffness and damping, computed from the two bodies.
b2MouseJointDef makeMouseJointDef(b2Body* ground, b2Body* picked, const b2Vec2& target, float maxForce,
                                  float frequencyHz, float dampingRatio);
