/*
 * Checks the links between a Box2D world and the scene: sprites that follow their bodies, a debug
 * node that draws the world, and the search for a body by the sprite under a point. Each test
 * builds its own small world, ties sprites to bodies through the body definition before
 * CreateBody, and compares the results in pixels.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/EngineFixture.h"
#include "toolkit/physics/PhysicsDebugDraw.h"
#include "toolkit/physics/PhysicsWorld.h"

using namespace stage;

namespace {
class PhysicsScene : public EngineFixture {};
}  // namespace

TEST_F(PhysicsScene, SpritesFollowTheirBodiesAtThirtyTwoPixelsAMetre) {
    Scene* scene = runScene(Scene::create());
    Sprite* paper = Sprite::create("Paper.png");
    scene->addChild(paper);
    b2World world(b2Vec2(0, -15));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // 32 pixels make a metre, so this is (10, 20) in the world.
    def.position = toMeters(Vec2(320, 640));
    setBodySprite(def, paper);
    b2Body* body = world.CreateBody(&def);
    b2BodyDef wallDef;
    b2Body* wall = world.CreateBody(&wallDef);  // no sprite: invisible
    EXPECT_EQ(bodySprite(wall), nullptr);
    EXPECT_EQ(bodySprite(body), paper);

    // 2 m and 3 m become 64 and 96 pixels. Box2D counts angles counter-clockwise in radians and
    // the sprite clockwise in degrees, so a quarter turn reads −90.
    body->SetTransform(b2Vec2(2, 3), b2_pi / 2);
    syncSpritesWithBodies(world);
    EXPECT_FLOAT_EQ(paper->getPositionX(), 64);
    EXPECT_FLOAT_EQ(paper->getPositionY(), 96);
    EXPECT_NEAR(paper->getRotation(), -90, 1e-3);
}

TEST_F(PhysicsScene, DebugNodeDrawsTheWorldAndLeavesItWithoutADrawer) {
    Scene* scene = runScene(Scene::create());
    b2World world(b2Vec2(0, -15));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(1, 1);
    body->CreateFixture(&box, 1);
    b2CircleShape ball;
    ball.m_radius = 0.5f;
    body->CreateFixture(&ball, 1);

    PhysicsDebugNode* debug = PhysicsDebugNode::create(&world);
    scene->addChild(debug);
    // Taken before the node's first frame, so the larger number afterwards shows that its
    // triangles reached the draw list.
    size_t before = director()->getDrawList().quads().size();
    runFrames(1);
    EXPECT_GT(debug->triangleCount(), 0u);
    EXPECT_GT(director()->getDrawList().quads().size(), before);

    // Detaches the node from the world. Its next frame must also clear the triangles of the last
    // one.
    debug->setWorld(nullptr);
    runFrames(1);
    EXPECT_EQ(debug->triangleCount(), 0u);
    world.DebugDraw();  // no drawer left behind in the world
}

TEST_F(PhysicsScene, APickPassesOverBodiesWithoutASpriteAndSpritesOfLowTags) {
    Scene* scene = runScene(Scene::create());
    b2World world(b2Vec2(0, -15));
    auto addBody = [&](Sprite* sprite, const Vec2& at) {
        b2BodyDef def;
        def.position = toMeters(at);
        if (sprite) {
            sprite->setPosition(at);
            scene->addChild(sprite);
            setBodySprite(def, sprite);
        }
        // A new body goes to the head of the world's list, so the order of these calls decides
        // which body a search meets first.
        return world.CreateBody(&def);
    };
    Sprite* bottle = Sprite::create();
    bottle->setContentSize({80, 150});
    bottle->setTag(1000);
    b2Body* bottleBody = addBody(bottle, {100, 100});
    Sprite* shelf = Sprite::create();
    shelf->setContentSize({400, 400});
    b2Body* shelfBody = addBody(shelf, {100, 100});  // tag -1: never picked
    // The search therefore meets the wall and the shelf before the bottle and has to go on past
    // both instead of stopping at the first body.
    b2Body* wall = addBody(nullptr, {100, 100});     // created last, so walked first
    ASSERT_EQ(world.GetBodyList(), wall);
    ASSERT_EQ(wall->GetNext(), shelfBody);

    EXPECT_EQ(bodyWithSpriteAt(world, {100, 100}, 999), bottleBody);
    EXPECT_EQ(bodyWithSpriteAt(world, {250, 250}, 999), nullptr);  // over the wall and the shelf only
    // The tag must be greater than the limit, not equal to it: the bottle's 1000 passes a limit of
    // 999 but not one of 1000.
    EXPECT_EQ(bodyWithSpriteAt(world, {100, 100}, 1000), nullptr);
}
