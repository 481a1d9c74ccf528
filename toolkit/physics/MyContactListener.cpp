/*
 * Records a fixture pair when Box2D reports that it starts to touch and drops one matching record
 * when the contact ends. An ended pair without a record is ignored.
 */
#include "toolkit/physics/MyContactListener.h"

#include <algorithm>

void MyContactListener::BeginContact(b2Contact* contact) {
    _contacts.push_back({contact->GetFixtureA(), contact->GetFixtureB()});
}

void MyContactListener::EndContact(b2Contact* contact) {
    MyContact ended{contact->GetFixtureA(), contact->GetFixtureB()};
    auto it = std::find(_contacts.begin(), _contacts.end(), ended);
    if (it != _contacts.end()) _contacts.erase(it);
}

void MyContactListener::PreSolve(b2Contact*, const b2Manifold*) {}

void MyContactListener::PostSolve(b2Contact*, const b2ContactImpulse*) {}
