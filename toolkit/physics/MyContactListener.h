#pragma once
#include <box2d/box2d.h>

#include <vector>

// One touching pair, in the order Box2D reports its fixtures.
struct MyContact {
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    bool operator==(const MyContact& other) const {
        return fixtureA == other.fixtureA && fixtureB == other.fixtureB;
    }
};

// Keeps the list of fixture pairs that touch right now. A scene creates one,
// keeps it as long as its world and hands it to the world.
class MyContactListener : public b2ContactListener {
public:
    std::vector<MyContact> _contacts;

    void BeginContact(b2Contact* contact) override;
    // Removes the first record of the same pair; the others keep their order.
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
};
