/*
 * Puts toys from the floor into the rack with simulated touches and checks how the room reacts,
 * from a single drag to the full rack. Toy k on the floor belongs to silhouette k in the rack,
 * numbered from 1, and carried is 0 while no toy is held. A placement or a return locks further
 * touches for half a second, so tests that carry several toys wait it out between carries.
 * Completion needs the scene's frame update as well as the last placement.
 */
#include <gtest/gtest.h>

#include <vector>

#include "activities/chores/Toy_view.h"
#include "app/Globals.h"
#include "engine/core/EventLog.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "tests/support/ActivityFixture.h"
#include "toolkit/ParticleSetup.h"

using stage::Sprite;
using stage::Vec2;

namespace {

// Pick up my toys (11).
class ToyViewTest : public ActivityFixture {
protected:
    ToyViewTest() : ActivityFixture({"chores"}) {}
    void SetUp() override {
        ActivityFixture::SetUp();
        LevelSelection = 11;
        open(11);
        toys = scene<Toy_view>();
        ASSERT_NE(toys, nullptr);
    }
    Sprite* floorToy(int k) const { return toys->floorToys[k]; }
    Sprite* rackToy(int k) const { return toys->rackToys[k]; }
    // Where the finger must be for the toy's foot to meet its rack place.
    Vec2 fingerOnRack(int k) const { return rackToy(k)->getPosition() - Vec2(0, 70); }
    // The finger stops 70 below the rack place because the toy floats that far above it. The wait
    // of 0.55 s outlasts the half-second lock; with a shorter one the next call's touch would be
    // ignored and its toy left on the floor.
    void putAway(int k) {
        downAt(floorToy(k)->getPosition());
        moveTo(fingerOnRack(k));
        upAt(fingerOnRack(k));
        advance(0.55f);
    }
    // Start times of the cheer lines.
    std::vector<double> cheerTimes() const {
        std::vector<double> times;
        // rfind with position 0 matches just at the start, so this keeps sounds whose detail
        // begins with "play" and drops other log entries of the same sound.
        for (const stage::LogEvent& e : stage::EventLog::instance().events())
            for (const char* cheer : {"Perfect.mp3", "Well-done.mp3", "correctsound.mp3", "Awesome.mp3",
                                      "Kiroa loves all her toys.mp3", "Lovely toys.mp3"})
                if (e.kind == "sound" && e.name == cheer && e.detail.rfind("play", 0) == 0)
                    times.push_back(e.time);
        return times;
    }
    Toy_view* toys = nullptr;
};

}  // namespace

TEST_F(ToyViewTest, TheRoomReportsItselfAsTheBedtimeSceneAndKeepsLevel11) {
    EXPECT_TRUE(sentScreen("Nuvelorima : BedOnTime"));
    EXPECT_EQ(LevelSelection, 11);
    EXPECT_EQ(Toy_View, toys->particleLayer);
    EXPECT_EQ(toys->particleLayer->getLocalZOrder(), 10001);
    // Resting toys lie at 100 plus their number, so toy 7 has 107 and a higher number is drawn
    // over a lower one. A carried toy goes to 200, above the 144 of the last toy.
    EXPECT_EQ(floorToy(7)->getLocalZOrder(), 107);
    EXPECT_EQ(rackToy(7)->getOpacity(), 0);
    advance(1.1f);
    EXPECT_GE(firstPlayed("Tap on the toy and put them back on the matching shadow shown in the rack.mp3"),
              0);
}

TEST_F(ToyViewTest, AToyIsPlacedDuringTheDragBeforeTheFingerIsLifted) {
    downAt(floorToy(5)->getPosition());
    EXPECT_FALSE(toys->levelButton->isVisible());
    EXPECT_EQ(rackToy(5)->getOpacity(), 150);  // the silhouette pulses
    EXPECT_GT(rackToy(5)->getNumberOfRunningActions(), 0u);
    moveTo(Vec2(300, 500));
    EXPECT_EQ(floorToy(5)->getPosition(), Vec2(300, 570));
    EXPECT_EQ(floorToy(5)->getLocalZOrder(), 200);
    moveTo(fingerOnRack(5));
    EXPECT_TRUE(toys->isPlaced(5));
    EXPECT_TRUE(toys->levelButton->isVisible());
    EXPECT_EQ(countPlayed("toy put.mp3"), 1u);
    advance(0.55f);
    EXPECT_EQ(rackToy(5)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(rackToy(5)->getScaleX(), 1);
    EXPECT_EQ(floorToy(5)->getPosition(), Vec2(100000, 100000));
    EXPECT_EQ(toys->placedCount, 1);
    // Lifting comes last, so the checks above were made with the finger still down.
    upAt(fingerOnRack(5));
}

TEST_F(ToyViewTest, LetGoElsewhereAToyBouncesHomeAndItsSilhouetteGoes) {
    const Vec2 home = floorToy(9)->getPosition();
    downAt(home);
    moveTo(Vec2(400, 600));
    upAt(Vec2(400, 600));
    EXPECT_TRUE(toys->levelButton->isVisible());
    EXPECT_EQ(rackToy(9)->getOpacity(), 0);
    EXPECT_EQ(rackToy(9)->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(rackToy(9)->getScaleX(), 1);
    // The return keeps the toy on top at first: it is still at 200 after 0.3 s, back at 109 by 0.4
    // s and home by 0.6 s.
    advance(0.3f);
    EXPECT_EQ(floorToy(9)->getLocalZOrder(), 200);
    advance(0.1f);
    EXPECT_EQ(floorToy(9)->getLocalZOrder(), 109);
    advance(0.2f);
    EXPECT_EQ(floorToy(9)->getPosition(), home);
    EXPECT_FALSE(toys->isPlaced(9));
}

// Where toys overlap, the lowest number under the finger is taken.
TEST_F(ToyViewTest, TheLowestNumberedToyUnderTheFingerIsTaken) {
    struct Case {
        Vec2 point;
        int taken;  // the others under the finger lie over it
    };
    for (const Case& c :
         {Case{{47, 142}, 1}, Case{{405, 160}, 4}, Case{{189, 141}, 6}, Case{{240, 73}, 34}}) {
        SCOPED_TRACE(c.taken);
        downAt(c.point);
        EXPECT_EQ(toys->carried, c.taken);
        upAt(c.point);
        advance(0.6f);
    }
}

TEST_F(ToyViewTest, TouchesWithinHalfASecondOfAPlacementOrAReturnDoNothing) {
    putAway(2);
    // putAway waited 0.55 s; try again at once after the next placement.
    downAt(floorToy(3)->getPosition());
    moveTo(fingerOnRack(3));
    upAt(fingerOnRack(3));
    // The 0.3 s falls inside the lock, so toy 4 is refused; another 0.3 s makes 0.6 s, and the
    // same touch picks it up.
    advance(0.3f);
    downAt(floorToy(4)->getPosition());
    EXPECT_EQ(toys->carried, 0);
    upAt(floorToy(4)->getPosition());
    advance(0.3f);
    downAt(floorToy(4)->getPosition());
    EXPECT_EQ(toys->carried, 4);
    upAt(Vec2(400, 600));  // a return locks the same way
    advance(0.2f);
    downAt(floorToy(6)->getPosition());
    EXPECT_EQ(toys->carried, 0);
    upAt(floorToy(6)->getPosition());
}

TEST_F(ToyViewTest, TheLastToyBurstsOnTheNextFrameAndThePopupComesTwoSecondsLaterOnce) {
    // Leaves one toy, number 44, on the floor, so the next placement is the last.
    for (int k = 1; k < Toy_view::kToys; ++k) putAway(k);
    EXPECT_LT(runUntilPopup(3), 0);
    downAt(floorToy(44)->getPosition());
    moveTo(fingerOnRack(44));
    // The frame's update after the placement starts the completion, once.
    EXPECT_EQ(toys->placedCount, Toy_view::kCompletionStarted);
    EXPECT_FALSE(toys->touchListener->isEnabled());
    EXPECT_TRUE(toys->particleLayer->isPhaseBurst);
    const float burst = elapsed();
    upAt(fingerOnRack(44));
    const float popup = runUntilPopup(3);
    EXPECT_NEAR(popup - burst, 2.0f, 0.05f);
    // Three more seconds give a second popup time to show itself before the children are counted.
    advance(3);
    size_t popups = 0;
    for (stage::Node* child : toys->getChildren())
        if (child->getTag() == kAppreciationPopupTag) ++popups;
    EXPECT_EQ(popups, 1u);
}

TEST_F(ToyViewTest, CheersComeAtMostOnceInFiveSeconds) {
    // Thirty carries of at least 0.55 s span 16.5 s, long enough for the five-second limit to
    // matter several times.
    for (int k = 1; k <= 30; ++k) putAway(k);
    const std::vector<double> times = cheerTimes();
    ASSERT_FALSE(times.empty());
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 5.0 - 1e-6);
}
