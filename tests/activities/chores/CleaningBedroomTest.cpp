/*
 * Plays the bedroom clean-up at level 30 with simulated touches and a stepped clock: six clothes
 * go into a bag, then duster, spray and towel follow in that order. Each tool appears only after
 * the work before it is finished, so clothesDone, dusterDone and sprayDone have to run in sequence
 * before a later tool can be picked. Positions and opacities are read from the live room, and
 * bedroom points at the rules object which that room owns. A room opened again therefore needs
 * bedroom fetched again.
 */
#include <gtest/gtest.h>

#include "activities/chores/CleaningView.h"
#include "activities/chores/CleaningView_bedroom.h"
#include "engine/scene/Sprite.h"
#include "tests/activities/chores/CleaningFixture.h"

using stage::Sprite;
using stage::Vec2;

namespace {

// Clean the bedroom (30).
class CleaningBedroomTest : public CleaningFixture {
protected:
    void SetUp() override {
        CleaningFixture::SetUp();
        // The room must be open before its rules can be read. A fatal failure here keeps the test
        // body from running with null pointers.
        ASSERT_NE(openRoom(30), nullptr);
        bedroom = dynamic_cast<CleaningView_bedroom*>(room->rules.get());
        ASSERT_NE(bedroom, nullptr);
    }
    // k counts from 1 as in the picture names, so cloth(4) is clothes[3] and shows
    // Cleaning_Cloth_4.png.
    Sprite* cloth(int k) const { return bedroom->clothes[k - 1]; }
    static Vec2 inBag() { return Vec2(200, 150); }
    // The 0.55 s wait outlasts the bag's slide of about half a second; a cloth carried there
    // earlier is not taken. The last 0.6 s lets the bag leave again before the next cloth is
    // picked.
    void bagCloth(int k) {
        pickUp(cloth(k));
        advance(0.55f);
        carryTo(inBag());
        upAt(inBag());
        advance(0.6f);
    }
    // All six clothes in the bag and the hand at home with the duster.
    void clothesDone() {
        for (int k = 1; k <= 6; ++k) bagCloth(k);
        advance(2);
    }
    // Where the finger rubs for each tool.
    Vec2 spot(int i) const { return bedroom->dustSpots[i]->getPosition(); }
    static Vec2 sprayPoint() { return Vec2(200, 780); }
    Vec2 water() const { return room->sprayWater->getPosition(); }
    // `count` moves of the held tool over the point (the drag image's box centre there).
    void rub(const Vec2& point, int count) {
        // carryCentreTo ends with one move on the point, so the wiggle adds only count - 1 more.
        carryCentreTo(point);
        wiggle(count - 1);
    }
    // `count` moves of the held spray can with the window to the left of its top.
    void spray(int count) {
        carryTo(sprayPoint());
        wiggle(count - 1);
    }
    void wiggle(int count) {
        // The start point is copied once, so the moves swing between 1 left and 1 right of it and
        // do not drift off the target.
        const Vec2 finger = room->touchPoint;
        for (int i = 0; i < count; ++i) moveTo(finger + Vec2(i % 2 ? 1.0f : -1.0f, 0));
    }
    void dusterDone() {
        pickUp(room->duster);
        // 51 moves of 5 take away 255, the full opacity of a spot. Both spots must be cleared
        // before the spray is handed over.
        rub(spot(0), 51);
        rub(spot(1), 51);
        upAt(room->touchPoint);
        advance(1.5f);
    }
    void sprayDone() {
        pickUp(room->spray);
        spray(51);
        upAt(room->touchPoint);
        advance(1.5f);
    }

    CleaningView_bedroom* bedroom = nullptr;
};

}  // namespace

TEST_F(CleaningBedroomTest, ClothesGoIntoTheBagOnlyOnceItHasArrived) {
    EXPECT_EQ(room->variant, CleaningView::kVariantBedroom);
    pickUp(cloth(4));
    EXPECT_EQ(room->dragImage->getFileName(), "Cleaning_Cloth_4.png");
    carryTo(inBag());
    EXPECT_EQ(bedroom->clothesInBag, 0);  // the bag still slides in
    advance(0.5f);
    EXPECT_EQ(bedroom->bag->getFileName(), "Cleaning_Bag_1.png");
    EXPECT_TRUE(bedroom->bagFront->isVisible());
    // The finger has been still since before the bag arrived. A move of one unit makes the room
    // look at the cloth's place again, and the cloth drops without a release.
    moveTo(room->touchPoint + Vec2(1, 0));
    EXPECT_EQ(bedroom->clothesInBag, 1);
    EXPECT_EQ(cloth(4)->getPosition(), CleaningView::kParked);
    EXPECT_EQ(played("common put.mp3"), 1u);
    upAt(room->touchPoint);
    advance(0.55f);
    EXPECT_EQ(bedroom->bag->getFileName(), "Cleaning_Bag_3.png");
    EXPECT_FALSE(bedroom->bagFront->isVisible());
    EXPECT_EQ(room->dragImage->getScaleX(), 1);
    advance(0.5f);
    EXPECT_EQ(bedroom->bag->getPosition(), Vec2(-165, 195));
}

TEST_F(CleaningBedroomTest, AClothLetGoElsewhereGoesBackAndTheBagLeaves) {
    const Vec2 home = cloth(2)->getPosition();
    pickUp(cloth(2));
    advance(0.6f);
    moveTo(Vec2(500, 700));
    upAt(Vec2(500, 700));
    // The cloth is home after 0.35 s, while the bag gets 0.65 s in all to reach its place outside
    // the left edge.
    advance(0.35f);
    EXPECT_TRUE(cloth(2)->isVisible());
    EXPECT_EQ(cloth(2)->getPosition(), home);
    EXPECT_FALSE(room->arrows.isParked(2));
    advance(0.3f);
    EXPECT_EQ(bedroom->bag->getPosition(), Vec2(-165, 195));
}

TEST_F(CleaningBedroomTest, TheHandBringsTheDusterTwoSecondsAfterTheSixthCloth) {
    for (int k = 1; k <= 6; ++k) bagCloth(k);
    EXPECT_GE(firstPlayed("Wipe the dirt from the bed and clean the curtains.mp3"), 0);
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(room->arrows.isParked(k - 1));
    // Both waits count from the end of bagCloth, which already ran 0.6 s past the release. After
    // 1.2 s the hand is still far to the right, and after 2 s it is home with the duster.
    advance(1.2f);
    EXPECT_GT(room->hand->getPositionX(), room->handHome.x + 400);
    advance(0.8f);
    EXPECT_EQ(room->hand->getPosition(), room->handHome);
    EXPECT_TRUE(room->duster->isVisible());
}

// Brushing, spraying and wiping move by 5 a stroke and keep what was done
// when the finger is lifted.
TEST_F(CleaningBedroomTest, EachToolWorksBy5AStrokeAcrossStrokes) {
    clothesDone();
    struct Step {
        const char* tool;
        std::function<void(int)> strokes;
        std::function<int()> progress;  // of 255
    };
    // Progress runs from 0 to 255 for all three: duster and towel count opacity lost, the spray
    // counts opacity gained by the water. The order matters, since the towel wipes the water that
    // the spray has put there.
    const Step steps[] = {
        {"duster", [this](int n) { rub(spot(0), n); },
         [this] { return 255 - bedroom->dustSpots[0]->getOpacity(); }},
        {"spray", [this](int n) { spray(n); }, [this] { return int(room->sprayWater->getOpacity()); }},
        {"towel", [this](int n) { rub(water(), n); },
         [this] { return 255 - room->sprayWater->getOpacity(); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tool);
        Sprite* tool = std::string(s.tool) == "duster"  ? room->duster
                       : std::string(s.tool) == "spray" ? room->spray
                                                        : room->towel;
        ASSERT_TRUE(tool->isVisible());
        const int before = s.progress();
        pickUp(tool);
        s.strokes(10);
        // Ten strokes of 5 give 50. The helpers also send one move at the place of the pick, which
        // must not count, or this would read 55.
        EXPECT_EQ(s.progress(), before + 50);
        upAt(room->touchPoint);
        advance(0.5f);
        EXPECT_TRUE(tool->isVisible());
        pickUp(tool);
        s.strokes(5);
        // Still measured from the value before the first pick: 50 kept from that stroke plus 5
        // times 5 makes 75. Losing progress on release would give 25.
        EXPECT_EQ(s.progress(), before + 75);
        upAt(room->touchPoint);
        advance(0.5f);
        // The tool is worked to its end so that the next one is handed over. The towel is last and
        // needs no such step.
        if (tool == room->duster) {
            dusterDone();
        } else if (tool == room->spray) {
            EXPECT_EQ(bedroom->windowDirt->getOpacity(), 255 - 75);
            sprayDone();
        }
    }
}

// A touch at any moment of a hand-over — even on the tool that is being
// swapped out — never leaves the next tool hidden or out of reach.
TEST_F(CleaningBedroomTest, ATouchDuringAHandOverNeverLosesTheNextTool) {
    // Seconds between the last working stroke and the disturbing tap, spread over the hand-over.
    for (float at : {0.0f, 0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.95f}) {
        SCOPED_TRACE(at);
        ASSERT_NE(openRoom(30), nullptr);
        // The pointer from the previous pass belongs to the room that was just replaced, so it is
        // read anew.
        bedroom = dynamic_cast<CleaningView_bedroom*>(room->rules.get());
        clothesDone();
        pickUp(room->duster);
        rub(spot(0), 51);
        rub(spot(1), 51);
        // No release is sent after the last stroke, so the tap comes while the finger still counts
        // as down.
        advance(at);
        tapAt(centreOf(room->duster));
        upAt(room->touchPoint);
        advance(1.2f);
        EXPECT_TRUE(room->spray->isVisible());
        EXPECT_FALSE(room->duster->isVisible());
        EXPECT_EQ(room->hand->getPosition(), room->handHome);
        EXPECT_EQ(room->state, CleaningView::DragState::Idle);

        pickUp(room->spray);
        spray(51);
        advance(at);
        tapAt(centreOf(room->spray));
        upAt(room->touchPoint);
        advance(1.2f);
        EXPECT_TRUE(room->towel->isVisible());
        EXPECT_FALSE(room->spray->isVisible());
        EXPECT_EQ(room->hand->getPosition(), room->handHome);
        // A picked tool is hidden while the drag image stands in for it, so the towel vanishing
        // proves that it could be reached.
        pickUp(room->towel);
        EXPECT_FALSE(room->towel->isVisible());
        upAt(room->touchPoint);
    }
}

TEST_F(CleaningBedroomTest, TheTowelEndsTheRoomOnce) {
    clothesDone();
    dusterDone();
    EXPECT_GE(firstPlayed("Clean the window with help of spray.mp3"), 0);
    sprayDone();
    EXPECT_GE(firstPlayed("Wipe the window.mp3"), 0);
    EXPECT_EQ(bedroom->windowDirt->getOpacity(), 0);
    pickUp(room->towel);
    // 51 strokes would do; the nine extra ones go over water that is already gone and must not end
    // the room a second time.
    rub(water(), 60);
    upAt(room->touchPoint);
    EXPECT_GT(runUntilPopup(5), 0);
    // Time for a second finish to show itself before the sounds are counted.
    advance(3);
    EXPECT_EQ(played("LevelCompletedParticle.mp3"), 1u);
    EXPECT_EQ(played("abcddd.mp3"), 1u);
    // The counts are unsigned, so a sum of 0 means that none of the three was played.
    EXPECT_EQ(played("Doing good.mp3") + played("Perfect.mp3") + played("Fantastic.mp3"), 0u);
}
