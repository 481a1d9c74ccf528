/*
 * Ties Box2D bodies to scene nodes through the body's user data, then uses that tie to move
 * sprites after a step and to find the body under a touch. The pointer is stored bare, so a node
 * must outlive its body or be untied first by setting a null sprite.
 */
#include "toolkit/physics/PhysicsWorld.h"

#include "engine/scene/Node.h"

namespace {
// 180 divided by pi, negated: a body angle of pi/2 gives a rotation of -90.
constexpr float kRadiansToScreenDegrees = -57.29578f;
}

void setBodySprite(b2BodyDef& def, stage::Node* sprite) {
    def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
}

void setBodySprite(b2Body* body, stage::Node* sprite) {
    if (body) body->GetUserData().pointer = reinterpret_cast<uintptr_t>(sprite);
}

stage::Node* bodySprite(const b2Body* body) {
    if (!body) return nullptr;
    return reinterpret_cast<stage::Node*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

void syncSpritesWithBodies(b2World& world) {
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        stage::Node* sprite = bodySprite(body);
        if (!sprite) continue;
        sprite->setPosition(toPixels(body->GetPosition()));
        sprite->setRotation(body->GetAngle() * kRadiansToScreenDegrees);
    }
}

b2Body* bodyWithSpriteAt(b2World& world, const stage::Vec2& point, int minTag) {
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        stage::Node* sprite = bodySprite(body);
        if (sprite && sprite->getTag() > minTag && sprite->getBoundingBox().containsPoint(point)) return body;
    }
    return nullptr;
}

b2MouseJointDef makeMouseJointDef(b2Body* ground, b2Body* picked, const b2Vec2& target, float maxForce,
                                  float frequencyHz, float dampingRatio) {
    b2MouseJointDef def;
    def.bodyA = ground;
    def.bodyB = picked;
    def.collideConnected = false;
    def.target = target;
    def.maxForce = maxForce;
    // The conversion reads the masses of both bodies, so without either one stiffness and damping
    // stay at Box2D's default of zero.
    if (ground && picked)
        b2LinearStiffness(def.stiffness, def.damping, frequencyHz, dampingRatio, ground, picked);
    return def;
}
