/*
 * Checks the loading of collision shapes from plist files, the contact list and the mouse joint
 * set-up against real Box2D worlds. The string helpers nest into one another to build a plist:
 * points into polygons, polygons or a circle into fixtures, fixtures into bodies, bodies into a
 * file. The ShapeCache fixture writes such text to a temporary directory, loads it into the cache
 * singleton and has the cache put fixtures on a body, whose values are then compared. Coordinates
 * in the files are in pixels and are divided by the file's ptm_ratio to give metres.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/physics/GB2ShapeCache.h"
#include "toolkit/physics/MyContactListener.h"
#include "toolkit/physics/PhysicsWorld.h"

using gbox2d::GB2ShapeCache;

namespace {

// Gives a point in the plist's "{x,y}" notation, with the six decimals that std::to_string writes.
std::string point(float x, float y) {
    return "<string>{" + std::to_string(x) + "," + std::to_string(y) + "}</string>";
}

std::string polygon(const std::vector<std::pair<float, float>>& pts) {
    std::string s = "<array>";
    for (auto [x, y] : pts) s += point(x, y);
    return s + "</array>";
}

// Corners run counter-clockwise from the lower left one. At the usual ratio of 32, a side of 32
// gives 1 m.
std::string square(float x, float y, float side) {
    return polygon({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

// A shape file with the given bodies; `ratio` empty leaves the key out.
std::string shapeFile(const std::string& bodies, const std::string& ratio = "<real>32</real>") {
    std::string meta = "<key>format</key><integer>1</integer>";
    // Leaving the key out altogether lets a test tell a missing ratio from one of 0.
    if (!ratio.empty()) meta += "<key>ptm_ratio</key>" + ratio;
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>metadata</key><dict>)" +
           meta + "</dict><key>bodies</key><dict>" + bodies + "</dict></dict></plist>";
}

// The default anchor differs from the (0.5, 0.5) returned for unknown names, so a test can see
// that the value was really read.
std::string body(const std::string& name, const std::string& fixtures,
                 const std::string& anchor = "{0.25,0.75}") {
    return "<key>" + name + "</key><dict><key>anchorpoint</key><string>" + anchor +
           "</string><key>fixtures</key><array>" + fixtures + "</array></dict>";
}

// One fixture dictionary may hold several polygons, which all share its values. The mask 65533 is
// 65535 − 2, every bit except the fixture's own category 2. The values differ from Box2D's
// defaults, so one that was not copied would be noticed.
std::string polygonFixture(const std::string& polygons, const std::string& extra = "") {
    return R"(<dict>
<key>filter_categoryBits</key><integer>2</integer>
<key>filter_maskBits</key><integer>65533</integer>
<key>filter_groupIndex</key><integer>-3</integer>
<key>friction</key><real>0.4</real>
<key>density</key><real>2.5</real>
<key>restitution</key><real>0.1</real>
<key>isSensor</key><integer>1</integer>
<key>fixture_type</key><string>POLYGON</string>)" +
           extra + "<key>polygons</key><array>" + polygons + "</array></dict>";
}

// Radius and centre are in pixels. The id is text, but the cache also offers it as a number in
// callbackData.
std::string circleFixture(float radius, float x, float y) {
    return "<dict><key>friction</key><real>0.2</real><key>density</key><real>1</real>"
           "<key>restitution</key><real>0</real><key>isSensor</key><integer>0</integer>"
           "<key>id</key><string>7</string>"
           "<key>fixture_type</key><string>CIRCLE</string><key>circle</key><dict><key>radius</key><real>" +
           std::to_string(radius) + "</real><key>position</key>" + point(x, y) + "</dict></dict>";
}

// Gives each test an empty cache, its own directory and a fresh world. The cache is a singleton
// and outlives a test, so it is reset both before and after; otherwise shapes and the ratio would
// leak from one test into the next.
class ShapeCache : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this suite running in separate
        // processes do not delete each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("nuvelorima_shapes_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        cache()->reset();
        world = std::make_unique<b2World>(b2Vec2(0, -15));
    }
    void TearDown() override {
        cache()->reset();
        std::filesystem::remove_all(dir);
    }
    static GB2ShapeCache* cache() { return GB2ShapeCache::getInstance(); }

    std::string write(const std::string& name, const std::string& text) {
        std::filesystem::path p = dir / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to the cache.
        std::ofstream(p) << text;
        return p.string();
    }
    b2Body* newBody() {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // The world owns the body and frees it, so tests never delete what they get here.
        return world->CreateBody(&def);
    }
    static std::vector<b2Fixture*> fixturesOf(b2Body* b) {
        std::vector<b2Fixture*> out;
        // Box2D puts a new fixture at the head of the list, so the result runs from the newest to
        // the oldest and back() is the one created first.
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) out.push_back(f);
        return out;
    }

    std::filesystem::path dir;
    std::unique_ptr<b2World> world;
};

}  // namespace

TEST_F(ShapeCache, OnePolygonFixtureWithThreePolygonsGivesThreeFixturesWithSharedValues) {
    std::string polys = square(0, 0, 32) + square(64, 0, 32) + polygon({{0, 64}, {32, 64}, {16, 96}});
    cache()->addShapesWithFile(write("panel.plist", shapeFile(body("paper", polygonFixture(polys)))));

    b2Body* b = newBody();
    cache()->addFixturesToBody(b, "paper");
    auto fixtures = fixturesOf(b);
    ASSERT_EQ(fixtures.size(), 3u);
    for (b2Fixture* f : fixtures) {
        EXPECT_EQ(f->GetType(), b2Shape::e_polygon);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.4f);
        EXPECT_FLOAT_EQ(f->GetDensity(), 2.5f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.1f);
        EXPECT_TRUE(f->IsSensor());
        EXPECT_EQ(f->GetFilterData().categoryBits, 2);
        EXPECT_EQ(f->GetFilterData().maskBits, 65533);
        EXPECT_EQ(f->GetFilterData().groupIndex, -3);
        // The dictionary has no id key, which shows as a null pointer and not as an empty string.
        EXPECT_EQ(gbox2d::fixtureId(f), nullptr);
        EXPECT_FLOAT_EQ(f->GetShape()->m_radius, b2_polygonRadius);
    }
    // Coordinates are in metres: the first square spans 0..1 m.
    b2AABB box;
    // The box reaches beyond the corners by the polygon radius on both sides, hence the width of 1
    // plus twice that radius.
    fixtures.back()->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, 1.0f + 2 * b2_polygonRadius, 1e-4);
    EXPECT_EQ(cache()->anchorPointForShape("paper"), stage::Vec2(0.25f, 0.75f));
}

TEST_F(ShapeCache, CircleIsScaledByThePtmRatioAndCarriesItsId) {
    cache()->addShapesWithFile(write("ball.plist", shapeFile(body("ball", circleFixture(16, 32, 0)))));
    b2Body* b = newBody();
    cache()->addFixturesToBody(b, "ball");
    auto fixtures = fixturesOf(b);
    ASSERT_EQ(fixtures.size(), 1u);
    auto* circle = static_cast<b2CircleShape*>(fixtures[0]->GetShape());
    ASSERT_EQ(circle->GetType(), b2Shape::e_circle);
    // 16 / 32 = 0.5 m for the radius, and the centre's x is 32 / 32 = 1 m.
    EXPECT_FLOAT_EQ(circle->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(circle->m_p.x, 1.0f);
    EXPECT_FLOAT_EQ(circle->m_p.y, 0.0f);
    ASSERT_NE(gbox2d::fixtureId(fixtures[0]), nullptr);
    EXPECT_EQ(*gbox2d::fixtureId(fixtures[0]), "7");
    EXPECT_EQ(cache()->bodyDef("ball")->fixtures->callbackData, 7);
    EXPECT_FLOAT_EQ(cache()->getPtmRatio(), 32);
}

TEST_F(ShapeCache, ALaterFileReplacesABodyOfTheSameNameAndKeepsOthers) {
    std::string two = body("seat", polygonFixture(square(0, 0, 32) + square(32, 0, 32))) +
                      body("lid", polygonFixture(square(0, 0, 32)));
    cache()->addShapesWithFile(write("a.plist", shapeFile(two)));
    // The new "seat" replaces the old one as a whole. Merging would leave its two polygons beside
    // the circle and give three fixtures.
    cache()->addShapesWithFile(
        write("b.plist", shapeFile(body("seat", circleFixture(16, 0, 0), "{0.1,0.2}"))));

    b2Body* seat = newBody();
    cache()->addFixturesToBody(seat, "seat");
    ASSERT_EQ(fixturesOf(seat).size(), 1u);
    EXPECT_EQ(fixturesOf(seat)[0]->GetType(), b2Shape::e_circle);
    EXPECT_EQ(cache()->anchorPointForShape("seat"), stage::Vec2(0.1f, 0.2f));
    EXPECT_EQ(cache()->bodyDef("lid")->fixtureCount(), 1u);

    // A body with several fixture dictionaries is stored whole, once.
    std::string multi = body("tank", polygonFixture(square(0, 0, 32)) + circleFixture(8, 0, 0) +
                                         polygonFixture(square(64, 64, 16)));
    cache()->addShapesWithFile(write("c.plist", shapeFile(multi)));
    EXPECT_EQ(cache()->bodyDef("tank")->fixtureCount(), 3u);
}

TEST_F(ShapeCache, PolygonsBox2DCannotTakeAreSkippedAndTheRestIsKept) {
    std::vector<std::pair<float, float>> nine;
    // Steps of 0.698 rad, about 40 degrees, spread nine points evenly round a circle. The outline
    // is convex and sound, so its point count is the only reason to skip it.
    for (int i = 0; i < 9; ++i) nine.push_back({100 * std::cos(i * 0.698f), 100 * std::sin(i * 0.698f)});
    std::string polys = polygon(nine) +                              // more than 8 points
                        polygon({{0, 0}, {32, 0}}) +                 // fewer than 3
                        polygon({{0, 0}, {32, 0}, {64, 0}}) +        // a line, no area
                        polygon({{0, 0}, {0, 0}, {0, 0}, {0, 0}}) +  // one point four times
                        square(0, 0, 32);
    cache()->addShapesWithFile(write("bad.plist", shapeFile(body("junk", polygonFixture(polys)))));
    b2Body* b = newBody();
    cache()->addFixturesToBody(b, "junk");
    // Just the closing square is left. Box2D asserts on polygons with too few or too many points
    // or without area, so the others must be dropped before they reach it.
    EXPECT_EQ(fixturesOf(b).size(), 1u);
}

TEST_F(ShapeCache, BadOrMissingFilesAndUnknownNamesChangeNothing) {
    // Loaded first so that there is a ratio of 32 and a known body that the refused files could
    // wrongly change.
    cache()->addShapesWithFile(
        write("good.plist", shapeFile(body("paper", polygonFixture(square(0, 0, 32))))));
    // Ratio 0, negative or absent: the whole file is refused, the old ratio stays.
    cache()->addShapesWithFile(
        write("zero.plist", shapeFile(body("zero", circleFixture(16, 0, 0)), "<real>0</real>")));
    cache()->addShapesWithFile(
        write("neg.plist", shapeFile(body("neg", circleFixture(16, 0, 0)), "<real>-2</real>")));
    cache()->addShapesWithFile(write("none.plist", shapeFile(body("none", circleFixture(16, 0, 0)), "")));
    // XML that breaks off in the middle of a tag, unlike the next path, where no file exists at
    // all.
    cache()->addShapesWithFile(write("broken.plist", "<plist><dict><key>metadata"));
    cache()->addShapesWithFile((dir / "missing.plist").string());
    // An empty fixture list stores nothing; an unknown type still stores its body.
    cache()->addShapesWithFile(
        write("odd.plist", shapeFile(body("empty", "") + body("edge",
                                                              "<dict><key>fixture_type</key>"
                                                              "<string>EDGE</string></dict>"))));
    EXPECT_FLOAT_EQ(cache()->getPtmRatio(), 32);
    for (const char* name : {"zero", "neg", "none", "empty"})
        EXPECT_EQ(cache()->bodyDef(name), nullptr) << name;
    // Unlike "empty", this body is known to the cache; its one fixture was dropped because of its
    // type.
    ASSERT_NE(cache()->bodyDef("edge"), nullptr);
    EXPECT_EQ(cache()->bodyDef("edge")->fixtureCount(), 0u);

    b2Body* b = newBody();
    cache()->addFixturesToBody(b, "never loaded");
    // A null body is ignored even when the shape name is known.
    cache()->addFixturesToBody(nullptr, "paper");
    EXPECT_TRUE(fixturesOf(b).empty());
    // Unknown names get the centre as their anchor.
    EXPECT_EQ(cache()->anchorPointForShape("never loaded"), stage::Vec2(0.5f, 0.5f));
}

TEST_F(ShapeCache, FixturesOnBodiesOutliveAResetOfTheCache) {
    cache()->addShapesWithFile(write("ball.plist", shapeFile(body("ball", circleFixture(16, 0, 0)))));
    b2Body* b = newBody();
    cache()->addFixturesToBody(b, "ball");
    cache()->reset();
    EXPECT_EQ(cache()->bodyDef("ball"), nullptr);
    ASSERT_EQ(fixturesOf(b).size(), 1u);
    // Read through the fixture after the cache has dropped its definitions, so the id must be held
    // somewhere that a reset does not free.
    EXPECT_EQ(*gbox2d::fixtureId(fixturesOf(b)[0]), "7");
}

TEST(MyContactListener, EndContactRemovesTheFirstMatchingPairAndKeepsTheOrder) {
    // Real contacts from a world: three boxes resting on the ground.
    b2World world(b2Vec2(0, -10));
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape groundShape;
    groundShape.SetAsBox(50, 1);
    ground->CreateFixture(&groundShape, 0);
    MyContactListener listener;
    world.SetContactListener(&listener);
    std::vector<b2Body*> boxes;
    for (int i = 0; i < 3; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // The ground's top is at y = 1 and each box reaches 0.5 below its centre, so at 1.5 they
        // start exactly on the ground. Being 10 m apart, they touch only the ground and make one
        // contact each.
        def.position.Set(-10.0f + 10 * i, 1.5f);
        b2Body* box = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        box->CreateFixture(&shape, 1);
        boxes.push_back(box);
    }
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60, 10, 10);
    ASSERT_EQ(listener._contacts.size(), 3u);
    // A copy, because the listener changes its own list when a contact ends.
    std::vector<MyContact> before = listener._contacts;

    // Box2D calls EndContact from within DestroyBody, so the list is already shorter on the next
    // line and no further step is needed.
    world.DestroyBody(boxes[1]);  // ends its contact
    ASSERT_EQ(listener._contacts.size(), 2u);
    EXPECT_EQ(listener._contacts[0], before[0]);
    EXPECT_EQ(listener._contacts[1], before[2]);
    // The listener was declared after the world and is destroyed before it, so the world must let
    // go of the pointer first.
    world.SetContactListener(nullptr);
}

TEST(MyContactListener, OfTwoIdenticalPairsEndContactRemovesOne) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    // Static by default. Box2D makes no contact between two static bodies, so the second one is
    // made dynamic.
    b2Body* a = world.CreateBody(&def);
    def.type = b2_dynamicBody;
    b2Body* b = world.CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = 1;
    a->CreateFixture(&shape, 0);
    b->CreateFixture(&shape, 1);
    MyContactListener listener;
    world.SetContactListener(&listener);
    // Both circles sit at the origin and overlap, so a single step without gravity is enough to
    // begin their contact.
    world.Step(1.0f / 60, 10, 10);
    ASSERT_EQ(listener._contacts.size(), 1u);
    MyContact pair = listener._contacts[0];
    listener._contacts.push_back(pair);  // the same pair reported twice

    world.DestroyBody(b);
    // Destroying the body ends one real contact, so one of the two equal entries must stay.
    // Removing all matches would empty the list.
    ASSERT_EQ(listener._contacts.size(), 1u);
    EXPECT_EQ(listener._contacts[0], pair);
    world.SetContactListener(nullptr);
}

TEST(PhysicsWorld, MouseJointStiffnessComesFromFrequencyAndDampingRatio) {
    b2World world(b2Vec2(0, -15));
    b2BodyDef def;
    b2Body* shelf = world.CreateBody(&def);
    def.type = b2_dynamicBody;
    b2Body* picked = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(1, 1);
    picked->CreateFixture(&shape, 1);  // mass 4 kg

    // The last three arguments are the largest force, the frequency in hertz and the damping
    // ratio.
    b2MouseJointDef j = makeMouseJointDef(shelf, picked, b2Vec2(1, 2), 50000, 200, 0);
    const float omega = 2 * b2_pi * 200;
    // Stiffness is mass × ω². With ω = 2π × 200, about 1256.6, and 4 kg it comes to roughly 6.32
    // million, so the tolerance is relative to the value. The static shelf has no mass and does
    // not count.
    EXPECT_NEAR(j.stiffness, 4 * omega * omega, j.stiffness * 1e-5);
    // Damping is proportional to the damping ratio, so a ratio of 0 gives exactly 0.
    EXPECT_FLOAT_EQ(j.damping, 0);
    EXPECT_FLOAT_EQ(j.maxForce, 50000);
    EXPECT_FALSE(j.collideConnected);
    EXPECT_EQ(j.bodyA, shelf);
    EXPECT_EQ(j.bodyB, picked);
    EXPECT_NE(world.CreateJoint(&j), nullptr);
}
