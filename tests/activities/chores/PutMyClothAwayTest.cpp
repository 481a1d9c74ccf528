/*
 * Plays the clothes cupboard with simulated touches and judges it by what its sprites show, by the
 * drag state and by placedCount. SetUp builds a new scene for each test and keeps it in cupboard;
 * the helpers then find object i and its place by the same index. putAway is the complete,
 * successful carry, while tests that look into a drag or a flight send the touches one by one.
 */
#include <gtest/gtest.h>

#include "activities/chores/PutMyClothAway.h"
#include "app/Globals.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "menus/ActivityRegistry.h"
#include "menus/LevelScreen.h"
#include "tests/support/ActivityFixture.h"

using stage::Sprite;
using stage::Vec2;

namespace {

// The clothes cupboard, as its tile opens it: by name, with LevelSelection 0.
// It is never lent a real activity number: its result would land in that
// activity's cell.
class PutMyClothAwayTest : public ActivityFixture {
protected:
    PutMyClothAwayTest() : ActivityFixture({"chores", "dressing"}) {}
    void SetUp() override {
        ActivityFixture::SetUp();
        LevelSelection = 0;
        markStart();
        ActivitySceneFactory factory = namedSceneFactory("PutMyClothAway");
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test runs with a
        // missing factory or a null cupboard.
        ASSERT_TRUE(factory);
        runScene(factory());
        cupboard = scene<PutMyClothAway>();
        ASSERT_NE(cupboard, nullptr);
    }
    Sprite* object(int i) const { return cupboard->objects[static_cast<size_t>(i)]; }
    Sprite* place(int i) const { return cupboard->places[static_cast<size_t>(i)]; }
    // The finger that holds object i's centre on `point` (it floats 80 above).
    static Vec2 fingerFor(const Vec2& point) { return point - Vec2(0, 80); }
    // The finger aims 80 below the place so that the floating object's centre meets it: for a
    // place at (300, 400) it goes to (300, 320). The closing 0.3 s outlasts the 0.2 s flight, so
    // the object has landed before the next call.
    void putAway(int i) {
        downAt(object(i)->getPosition());
        moveTo(fingerFor(place(i)->getPosition()));
        upAt(fingerFor(place(i)->getPosition()));
        advance(0.3f);
    }
    static constexpr int kLoose[16] = {1, 2, 4, 5, 8, 9, 10, 12, 13, 16, 17, 18, 19, 21, 22, 23};

    PutMyClothAway* cupboard = nullptr;
};

}  // namespace

TEST_F(PutMyClothAwayTest, EightThingsArePutAwayAlreadyAndDoNotCount) {
    EXPECT_TRUE(sentScreen("Nuvelorima : PutMyClothAway"));
    EXPECT_EQ(LevelSelection, 0);
    // The count starts at -1, so n placements read as n - 1: the first gives 0 and the fifteenth
    // 14.
    EXPECT_EQ(cupboard->placedCount(), -1);
    for (int i : {0, 3, 6, 7, 11, 14, 15, 20}) {
        EXPECT_EQ(place(i)->getOpacity(), 255) << i;
        EXPECT_EQ(object(i)->getPosition(), Vec2(100000, 100000)) << i;
    }
    for (int i : kLoose) EXPECT_EQ(place(i)->getOpacity(), 0) << i;
    EXPECT_EQ(place(22)->getLocalZOrder(), 1);
    advance(1.1f);
    EXPECT_GE(firstPlayed("Swipe it on their appropriate places.mp3"), 0);
}

// Only an object's own place takes it, and only when its box holds the
// place's centre: 22 and 23, 4 and 5 have places close together.
TEST_F(PutMyClothAwayTest, OnlyItsOwnPlaceTakesAnObject) {
    struct Case {
        int object;
        int neighbour;
    };
    // The cases share one scene, so 23 passes an empty neighbour, while 22 afterwards passes a
    // place that 23 already fills.
    for (const Case& c : {Case{23, 22}, Case{22, 23}, Case{5, 4}, Case{4, 5}}) {
        SCOPED_TRACE(c.object);
        downAt(object(c.object)->getPosition());
        EXPECT_EQ(place(c.object)->getNumberOfRunningActions(), 1u);  // its place pulses
        // Over the neighbour's centre, its own centre just outside the box.
        const Vec2 own = place(c.object)->getPosition();
        const Vec2 other = place(c.neighbour)->getPosition();
        // 45 past the neighbour, on the side away from the object's own place. With its own place
        // at y 300 and the neighbour at 340 this gives 385, which is 85 from its own centre.
        const Vec2 away = other + Vec2(0, other.y > own.y ? 45 : -45);
        moveTo(fingerFor(away));
        EXPECT_TRUE(cupboard->dragging);
        moveTo(fingerFor(own));
        // The drag ends during the move; the lift that follows finds nothing in hand.
        EXPECT_FALSE(cupboard->dragging);
        upAt(fingerFor(own));
        advance(0.5f);
        EXPECT_EQ(place(c.object)->getOpacity(), 255);
        EXPECT_EQ(object(c.object)->getPosition(), Vec2(100000, 100000));
    }
}

TEST_F(PutMyClothAwayTest, TheLowerIndexIsTakenWhereTwoOverlap) {
    struct Case {
        Vec2 point;
        int taken;
    };
    for (const Case& c : {Case{{510, 332}, 2}, Case{{594, 270}, 5}, Case{{36, 363}, 1}}) {
        SCOPED_TRACE(c.taken);
        downAt(c.point);
        EXPECT_TRUE(cupboard->dragging);
        EXPECT_EQ(cupboard->picked, c.taken);
        EXPECT_EQ(object(c.taken)->getLocalZOrder(), 40);
        upAt(c.point);
        advance(0.5f);
        EXPECT_EQ(object(c.taken)->getLocalZOrder(), 30);
    }
}

TEST_F(PutMyClothAwayTest, AnObjectFlyingToItsPlaceCannotBeTakenAgainAndCountsOnce) {
    downAt(object(1)->getPosition());
    moveTo(fingerFor(place(1)->getPosition()));
    upAt(fingerFor(place(1)->getPosition()));
    // The object counts from the moment its place takes it, before it has landed.
    EXPECT_EQ(cupboard->placedCount(), 0);
    // During its 0.2 s flight, on the object itself.
    downAt(object(1)->getPosition());
    EXPECT_FALSE(cupboard->dragging);
    moveTo(fingerFor(place(1)->getPosition()));
    upAt(fingerFor(place(1)->getPosition()));
    advance(0.3f);
    EXPECT_EQ(cupboard->placedCount(), 0);
    EXPECT_EQ(object(1)->getPosition(), Vec2(100000, 100000));
}

TEST_F(PutMyClothAwayTest, TheSixteenthObjectEndsTheCupboardWithNoRecordWritten) {
    for (int n = 0; n < 15; ++n) putAway(kLoose[n]);
    EXPECT_EQ(cupboard->placedCount(), 14);
    // runUntilPopup returns a negative number when no popup comes within the given seconds, so
    // fifteen objects must not end the cupboard.
    EXPECT_LT(runUntilPopup(4), 0);
    putAway(kLoose[15]);
    EXPECT_EQ(cupboard->placedCount(), PutMyClothAway::kLastCount);
    const float popup = runUntilPopup(4);
    EXPECT_GT(popup, 0);
    advance(2);
    // The high-five: the popup's hand.
    tapAt(Vec2(367, 337));
    advance(4);
    EXPECT_GE(countPlayed("hificlapppp.mp3"), 1u);
    for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"})
        EXPECT_FALSE(store().hasKey(std::string(day) + "0")) << day;
}

TEST_F(PutMyClothAwayTest, ThePopupsReplayStartsAFreshCupboard) {
    for (int i : kLoose) putAway(i);
    ASSERT_GT(runUntilPopup(4), 0);
    LevelScreen::replacePlayarea();
    advance(1.5f);
    // object and place still go through cupboard, the first scene, so the new one is read through
    // its own pointer.
    PutMyClothAway* fresh = scene<PutMyClothAway>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, cupboard);
    EXPECT_EQ(fresh->placedCount(), -1);
    EXPECT_EQ(LevelSelection, 0);
}
