/*
 * Checks the small value and object types the engine is built on: reference counting with the
 * autorelease pool, affine transforms, loosely typed values and the seeded random generator.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Geometry.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

using namespace stage;

namespace {
// Counts living instances, so a test can see the moment an object is destroyed without touching
// freed memory.
struct Counted : Ref {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
}  // namespace

TEST(Ref, AutoreleasedObjectLivesUntilThePoolDrainsUnlessRetained) {
    auto* kept = static_cast<Counted*>((new Counted)->autorelease());
    auto* dropped = static_cast<Counted*>((new Counted)->autorelease());
    // Adds a second reference. The drain gives up the pool's one, and the release below gives up
    // this one and destroys the object.
    kept->retain();
    (void)dropped;
    EXPECT_EQ(Counted::alive, 2);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Counted::alive, 1);
    kept->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(AffineTransform, BoxOfRotatedAndMirroredRectIsAxisAligned) {
    // 90° turn of a 10 × 20 rect, mirrored on x: the box is 20 × 10.
    AffineTransform t{0, 1, 1, 0, 5, 5};
    Rect box = t.apply(Rect{0, 0, 10, 20});
    EXPECT_FLOAT_EQ(box.size.width, 20);
    EXPECT_FLOAT_EQ(box.size.height, 10);
    AffineTransform inv = t.inverse();
    // The point (3, 4) goes to (4 + 5, 3 + 5) = (9, 8) and has to come back.
    Vec2 back = inv.apply(t.apply(Vec2{3, 4}));
    EXPECT_NEAR(back.x, 3, 1e-5);
    EXPECT_NEAR(back.y, 4, 1e-5);
}

TEST(Value, ScalarKindsConvertAndMissingKeysReadEmpty) {
    ValueMap m{{"n", Value("12")}, {"r", Value(2.5)}, {"b", Value(true)}};
    EXPECT_EQ(valueAt(m, "n").asInt(), 12);
    EXPECT_FLOAT_EQ(valueAt(m, "r").asFloat(), 2.5f);
    EXPECT_EQ(valueAt(m, "b").asInt(), 1);
    EXPECT_TRUE(valueAt(m, "missing").isNull());
    EXPECT_EQ(valueAt(m, "missing").asString(), "");
    // Reading a string as a map gives an empty map, not a failure.
    EXPECT_TRUE(valueAt(m, "n").asValueMap().empty());
}

TEST(Random, SameSeedGivesSameSequence) {
    seedRandom(42);
    uint32_t a = random32(), b = random32();
    seedRandom(42);
    EXPECT_EQ(random32(), a);
    EXPECT_EQ(random32(), b);
    // Without this a generator that returns a constant would pass.
    EXPECT_NE(a, b);
}
