/*
 * Dresses a character for school with two things from a cupboard and checks the start look, the
 * touch rules, the slot changes and the timing of the ending. The fixture opens activity 39, and
 * dress() carries a thing's thumbnail to its point on her. Touches are ignored for the first two
 * seconds, so tests that pick something up advance past that first. Dressing happens on a move and
 * leaves touch on, whereas a plain release sends the picture home and rests touch for a while. The
 * second dressing ends the activity, whichever thing came first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/dressing/ReadyOnTime.h"
#include "app/Globals.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "tests/activities/dressing/DressingFixture.h"
#include "toolkit/DesignScale.h"
#include "toolkit/HintAnimation.h"

using stage::Vec2;

namespace {

class ReadyOnTimeTest : public DressingFixture {
protected:
    void SetUp() override {
        DressingFixture::SetUp();
        open(39);
        scene = this->ActivityFixture::scene<ReadyOnTime>();
        ASSERT_NE(scene, nullptr);
    }
    // Returns a reference into the scene's own list, so what a test reads is the live state. 0 is
    // the dress and 1 the shoes.
    ReadyOnTime::Thing& thing(int n) { return scene->things[n]; }
    // The finger that puts the carried picture (70 above it) over the thing's point on her.
    static Vec2 fingerFor(const ReadyOnTime::Thing& t) { return t.target - Vec2(0, 70); }
    // The scene must be at least two seconds old here, or the touch is ignored and nothing is
    // carried.
    void dress(int n) { carry(centreOf(thing(n).thumbnail), fingerFor(thing(n))); }
    float slot(const std::string& name) const { return alpha(scene->character, name); }

    ReadyOnTime* scene = nullptr;
};

TEST_F(ReadyOnTimeTest, BuildsTheHomeLookWhateverWasChosenInTheDressUp) {
    EXPECT_EQ(LevelSelection, 39);
    EXPECT_TRUE(sentScreen("Nuvelorima : ReadyOnTime"));
    EXPECT_EQ(scene->levelButton->getLocalZOrder(), 100);
    // This works out to (708, 1084), 120 above y 964.
    EXPECT_EQ(scene->levelButton->getPosition(), Vec2(768 - 60, 1024 - 60 + 120));
    for (const char* shown : {"Body_7", "R_Shoes_11", "L_Shoes_11", "Hair_4", "Hair_4_B"})
        EXPECT_EQ(slot(shown), 1.0f) << shown;
    for (const char* hidden :
         {"Body_1_1", "L_Shoes_1", "Hair", "School_Dress", "School_L_Shoes", "Gogolas_1"})
        EXPECT_EQ(slot(hidden), 0.0f) << hidden;
    advance(1.7f);
    EXPECT_EQ(scene->cupboardDoor->getPosition(), Vec2(-83, 587));
    EXPECT_NEAR(firstPlayed("Help her to get ready for school.mp3"), 1.0f, 0.05f);
}

TEST_F(ReadyOnTimeTest, TouchesInTheFirstTwoSecondsDoNothing) {
    advance(1.5f);
    downAt(centreOf(thing(0).thumbnail));
    EXPECT_FALSE(scene->carry.carrying());
    upAt(centreOf(thing(0).thumbnail));
    // 1.5 + 0.6 makes 2.1 seconds, just past the start period, so the same touch is now accepted.
    advance(0.6f);
    downAt(centreOf(thing(0).thumbnail));
    EXPECT_TRUE(scene->carry.carrying());
    EXPECT_FALSE(thing(0).thumbnail->isVisible());
    EXPECT_FALSE(scene->levelButton->isVisible());
    // The carried picture is drawn 70 above the finger, which is why fingerFor() subtracts 70 from
    // the target.
    EXPECT_EQ(thing(0).carried->getPosition(), scene->touchPoint + Vec2(0, 70));
}

// The unnamed namespace keeps this type apart from any other Order in the same test program; two
// different global structs of one name would break the one-definition rule.
struct Order {
    const char* name;
    int first;
    int second;
};

class ReadyOnTimeOrder : public ReadyOnTimeTest, public ::testing::WithParamInterface<Order> {};

TEST_P(ReadyOnTimeOrder, FinishesOnTheSecondDressingOnce) {
    advance(2.1f);
    dress(GetParam().first);
    EXPECT_EQ(countPlayed("uniform wear.mp3"), 1u);
    EXPECT_EQ(countPlayed("Kiroa loves to go her school daily.mp3"), 0u);
    EXPECT_TRUE(scene->levelButton->isVisible());
    // Touch stays on after the first dressing, so the second can follow with no wait.
    EXPECT_TRUE(scene->touchListener->isEnabled());
    dress(GetParam().second);
    const float done = elapsed();
    EXPECT_EQ(countPlayed("Kiroa loves to go her school daily.mp3"), 1u);
    EXPECT_FALSE(scene->touchListener->isEnabled());
    for (const char* worn :
         {"School_Dress", "School_L_Shoes", "School_R_Shoes", "School_L_Sliv", "School_R_Sliv"})
        EXPECT_EQ(slot(worn), 1.0f) << worn;
    for (const char* off : {"Body_7", "R_Shoes_11", "L_Shoes_11"}) EXPECT_EQ(slot(off), 0.0f) << off;

    const float popup = runUntilPopup(6);
    ASSERT_GT(popup, 0);
    // The finish runs from the second dressing: particles at 2.0 seconds, the popup at 4.5.
    EXPECT_NEAR(popup - done, 4.5f, 0.05f);
    EXPECT_NEAR(firstPlayed("particle.mp3") - done, 2.0f, 0.05f);
    // Counted again after the popup, to show that the line was not repeated while the ending ran.
    EXPECT_EQ(countPlayed("Kiroa loves to go her school daily.mp3"), 1u);
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, ReadyOnTimeOrder,
                         ::testing::Values(Order{"DressFirst", 0, 1}, Order{"ShoesFirst", 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Dressing {
    const char* name;
    int thing;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
};

class ReadyOnTimeSlots : public ReadyOnTimeTest, public ::testing::WithParamInterface<Dressing> {};

TEST_P(ReadyOnTimeSlots, EachThingChangesOnlyItsOwnSlots) {
    const Dressing& d = GetParam();
    advance(2.1f);
    dress(d.thing);
    for (const std::string& s : d.shown) EXPECT_EQ(slot(s), 1.0f) << s;
    for (const std::string& s : d.hidden) EXPECT_EQ(slot(s), 0.0f) << s;
    EXPECT_EQ(scene->character->getCurrent(1)->getAnimationName(), "Laugh");
    EXPECT_EQ(thing(d.thing).carried->getPosition(), kParkedPiece);
}

// The two Sliv slots change with the shoes and not with the dress. Each hidden list also names a
// school slot of the other thing, which must still be off.
INSTANTIATE_TEST_SUITE_P(
    Things, ReadyOnTimeSlots,
    ::testing::Values(Dressing{"Dress", 0, {"School_Dress", "R_Shoes_11"}, {"Body_7", "School_L_Shoes"}},
                      Dressing{
                          "Shoes",
                          1,
                          {"School_L_Shoes", "School_L_Sliv", "School_R_Shoes", "School_R_Sliv", "Body_7"},
                          {"R_Shoes_11", "L_Shoes_11", "School_Dress"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadyOnTimeTest, ADressedThingCannotBePickedAgain) {
    advance(2.1f);
    dress(0);
    // The centre can still be read although the thumbnail is no longer on show, so the second
    // carry starts from the very same point.
    const Vec2 where = centreOf(thing(0).thumbnail);
    carry(where, fingerFor(thing(0)));
    EXPECT_EQ(countPlayed("uniform wear.mp3"), 1u);
    EXPECT_EQ(thing(0).carried->getTag(), 0);
    // A repeated carry must not count as the second dressing, which would end the activity with
    // the shoes still missing.
    EXPECT_EQ(countPlayed("Kiroa loves to go her school daily.mp3"), 0u);
}

// Let go on the target without a move: the dressing is tested on moves only.
TEST_F(ReadyOnTimeTest, AReleaseSendsThePictureHomeAndRestsTouch) {
    advance(2.1f);
    downAt(centreOf(thing(1).thumbnail));
    upAt(fingerFor(thing(1)));
    EXPECT_EQ(countPlayed("uniform wear.mp3"), 0u);
    EXPECT_FALSE(scene->carry.carrying());
    EXPECT_TRUE(scene->levelButton->isVisible());
    EXPECT_FALSE(scene->touchListener->isEnabled());
    // The thumbnail stays hidden while the picture travels: still hidden at 0.2 seconds, visible
    // at 0.3, when the picture is parked. Touch comes back later, by 0.45.
    EXPECT_FALSE(thing(1).thumbnail->isVisible());
    advance(0.2f);
    EXPECT_FALSE(thing(1).thumbnail->isVisible());
    advance(0.1f);
    EXPECT_TRUE(thing(1).thumbnail->isVisible());
    EXPECT_EQ(thing(1).carried->getPosition(), kParkedPiece);
    EXPECT_FALSE(scene->touchListener->isEnabled());
    advance(0.15f);
    EXPECT_TRUE(scene->touchListener->isEnabled());
}

TEST_F(ReadyOnTimeTest, TheHandGlidesUntilTheFirstPickAndTheMarkerShowsOnlyWhileCarrying) {
    advance(2.5f);
    EXPECT_GT(scene->hintHand->getHand()->getOpacity(), 0);
    downAt(centreOf(thing(0).thumbnail));
    runFrames(2);
    EXPECT_EQ(scene->hintHand->getHand()->getOpacity(), 0);
    EXPECT_EQ(scene->hintMarker->getMarker()->getOpacity(), 255);
    upAt(centreOf(thing(0).thumbnail));
    EXPECT_EQ(scene->hintMarker->getMarker()->getOpacity(), 0);
    // A long wait after the release shows that the hand does not come back once a thing has been
    // picked.
    advance(5);
    EXPECT_EQ(scene->hintHand->getHand()->getOpacity(), 0);
}

}  // namespace
