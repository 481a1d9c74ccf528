// Set the table: the chairs, the trolley's things, their fly-backs, completion.
#include <gtest/gtest.h>

#include "activities/meals/SetTheTable.h"
#include "app/Globals.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "tests/activities/meals/TableFixture.h"

namespace {

using stage::Vec2;

// Opens level 28 for every test and runs its first 1.1 s. The helpers number things from 1 to 15
// while `things` and `outlines` are indexed from 0, so thing k is at k - 1. Things are placed in
// the trolley's space and must be converted before they can serve as touch points in the scene.
class SetTheTableTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        open(28);
        view = scene<SetTheTable>();
        ASSERT_NE(view, nullptr);
        advance(1.1f);
    }
    void placeChairs() {
        for (stage::Sprite* chair : view->chairs) tapOn(chair);
        advance(1.1f);  // the trolley rolls in
    }
    // Picks thing k (1 to 15) from the trolley, at a point of it that no
    // lower-numbered thing still there covers (those would be taken first).
    void pick(int k) {
        const stage::Rect box = view->things[static_cast<size_t>(k - 1)]->getBoundingBox();
        // Starts at the middle of the box and steps by tenths of its size, first to the right and
        // then down a row, until a free point turns up.
        for (float fy = 0.5f; fy > 0; fy -= 0.1f) {
            for (float fx = 0.5f; fx < 1; fx += 0.1f) {
                const Vec2 p(box.getMinX() + fx * box.size.width, box.getMinY() + fy * box.size.height);
                bool covered = false;
                for (int j = 0; j < k - 1; ++j) {
                    stage::Sprite* other = view->things[static_cast<size_t>(j)];
                    // A hidden thing has been placed or is being carried, so it cannot take the
                    // touch and does not count as cover.
                    covered |= other->isVisible() && other->getBoundingBox().containsPoint(p);
                }
                if (covered) continue;
                finger = view->convertToNodeSpace(view->trolley->convertToWorldSpace(p));
                downAt(finger);
                return;
            }
        }
        ADD_FAILURE() << "thing " << k << " is covered";
    }
    // Picks thing k and takes it onto its outline.
    void place(int k) {
        pick(k);
        // The outline's position needs no conversion, unlike a thing's: it is already in the
        // coordinates that the finger uses.
        carryCentreTo(view->carried, view->outlines[static_cast<size_t>(k - 1)]->getPosition());
        release();
    }
    // Picks thing k, lets it go away from the table and waits for its return.
    void letGoAway(int k) {
        pick(k);
        carryCentreTo(view->carried, Vec2(650, 800));
        release();
    }
    Vec2 arrowAt() const { return view->arrows.arrow(0)->getPosition(); }
    Vec2 onScene(int k) const {
        stage::Sprite* thing = view->things[static_cast<size_t>(k - 1)];
        return view->convertToNodeSpace(view->trolley->convertToWorldSpace(thing->getPosition()));
    }

    SetTheTable* view = nullptr;
};

TEST_F(SetTheTableTest, ChairsGoInAnyOrderAndAPlacedChairIgnoresTaps) {
    EXPECT_EQ(LevelSelection, 28);
    const float trolleyStart = view->trolley->getPositionX();
    const int order[] = {4, 0, 2};
    for (int i : order) {
        tapOn(view->chairs[static_cast<size_t>(i)]);
        EXPECT_EQ(view->chairs[static_cast<size_t>(i)]->getOpacity(), SetTheTable::kPlacedChair);
        // Chair i has arrow i + 1, because arrow 0 is the one that later points at the things on
        // the trolley.
        EXPECT_TRUE(view->arrows.isParked(i + 1));
    }
    advance(0.4f);
    // Chair 0 is already placed, so this tap must add no fourth sound and leave the phase at 1.
    tapOn(view->chairs[0]);
    EXPECT_EQ(countPlayed("chair put.mp3"), 3u);
    EXPECT_EQ(view->phase, 1);
    tapOn(view->chairs[1]);
    // Four of the five chairs are placed here and the trolley has to stay put; the fifth one
    // starts phase 2 and the roll-in.
    EXPECT_FLOAT_EQ(view->trolley->getPositionX(), trolleyStart);
    tapOn(view->chairs[3]);
    EXPECT_EQ(view->phase, 2);
    advance(1.1f);
    EXPECT_FLOAT_EQ(view->trolley->getPositionX(), 493);
    EXPECT_EQ(countPlayed("Put a nice table cloth on the table.mp3"), 1u);
    EXPECT_EQ(arrowAt().x, onScene(1).x);
}

TEST_F(SetTheTableTest, NothingIsTakenWhileTheTrolleyRollsIn) {
    for (stage::Sprite* chair : view->chairs) tapOn(chair);
    // At 0.95 s the trolley is still rolling and the pick is refused; 0.2 s later the same pick
    // works. pick() works out the thing's place at that moment, so the first touch does land on
    // it.
    advance(0.95f);
    pick(1);
    EXPECT_FALSE(view->isCarrying);
    EXPECT_TRUE(view->things[0]->isVisible());
    release();
    advance(0.2f);
    pick(1);
    EXPECT_TRUE(view->isCarrying);
}

TEST_F(SetTheTableTest, ThingsGoInAnyOrderWithTheArrowOnTheLowestNumberedOneLeft) {
    placeChairs();
    struct Step {
        int place;
        int arrowOn;  // 0: none left
    };
    // Placing 15 and 14 leaves the arrow on thing 1. Placing 1 moves it to 2, placing 6 changes
    // nothing, and placing 2 sends it on to 3.
    const Step steps[] = {{15, 1}, {14, 1}, {1, 2}, {6, 2}, {2, 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.place);
        place(s.place);
        EXPECT_EQ(view->outlines[static_cast<size_t>(s.place - 1)]->getOpacity(), 255);
        EXPECT_FALSE(view->isCarrying);
        // The arrow bobs by 10 about its point.
        EXPECT_FLOAT_EQ(arrowAt().x, onScene(s.arrowOn).x);
        EXPECT_NEAR(arrowAt().y, onScene(s.arrowOn).y, 10.5f);
        EXPECT_TRUE(view->arrows.arrow(0)->isVisible());
        advance(0.2f);
    }
}

TEST_F(SetTheTableTest, EachThingIsCarriedInItsOwnPictureWithItsOutlineBlinking) {
    placeChairs();
    struct Case {
        int thing;
        const char* carried;
    };
    const Case cases[] = {{1, "WS_SetTabel_Serving_7.png"},  {2, "WS_SetTabel_Serving_4.png"},
                          {6, "WS_SetTabel_Serving_6.png"},  {10, "WS_SetTabel_Serving_1.png"},
                          {14, "WS_SetTabel_Serving_3.png"}, {15, "WS_SetTabel_Serving_2.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thing);
        pick(c.thing);
        EXPECT_EQ(view->carried->getFileName(), c.carried);
        EXPECT_FALSE(view->things[static_cast<size_t>(c.thing - 1)]->isVisible());
        EXPECT_GT(view->outlines[static_cast<size_t>(c.thing - 1)]->getNumberOfRunningActions(), 0u);
        carryCentreTo(view->carried, Vec2(650, 800));
        release();
        // Gives the thing time to fly back. Until it has landed isCarrying stays true and the next
        // case's pick would not be taken.
        advance(0.4f);
        EXPECT_EQ(view->outlines[static_cast<size_t>(c.thing - 1)]->getOpacity(), 0);
    }
}

TEST_F(SetTheTableTest, AThingLetGoAwayFliesBackAndATouchMeanwhileChangesNothing) {
    placeChairs();
    letGoAway(1);
    EXPECT_TRUE(view->isCarrying);  // until it is back on the trolley
    // A touch during the flight is not taken: its moves do not reach the thing.
    pick(2);
    EXPECT_TRUE(view->things[1]->isVisible());
    // Aims the flying thing at its own outline, where it would be placed if this move reached it.
    carryCentreTo(view->carried, view->outlines[0]->getPosition());
    EXPECT_EQ(view->outlines[0]->getOpacity(), 0);
    release();
    advance(0.35f);
    EXPECT_FALSE(view->isCarrying);
    EXPECT_TRUE(view->things[0]->isVisible());
    EXPECT_EQ(view->outlines[0]->getOpacity(), 0);
    EXPECT_GT(view->carried->getPositionX(), 10000);
    place(1);
    EXPECT_EQ(view->outlines[0]->getOpacity(), 255);
}

TEST_F(SetTheTableTest, ACompletedTableStaysCompleteWhateverTheFingerDoes) {
    placeChairs();
    // Leaves only thing 15, so its placement is the one that completes the table.
    for (int k = 1; k <= 14; ++k) place(k);
    letGoAway(15);
    // During the last thing's flight back a touch on its outline places nothing.
    downAt(view->outlines[14]->getPosition());
    // Three points away from the touch, so that the scene gets a move over the outline as well as
    // a press and a release.
    moveTo(view->outlines[14]->getPosition() + Vec2(3, 0));
    upAt(view->outlines[14]->getPosition());
    advance(0.35f);
    EXPECT_EQ(countPlayed("Well done Table looks perfect for lunch.mp3"), 0u);
    place(15);
    EXPECT_EQ(countPlayed("Well done Table looks perfect for lunch.mp3"), 1u);
    EXPECT_FALSE(view->touchListener->isEnabled());
    // The popup is timed from the last placement, 4 s before it is due, and touches are already
    // off by then.
    const float done = elapsed();
    const float popup = runUntilPopup(5);
    EXPECT_NEAR(popup - done, 4.0f, 0.05f);
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
    EXPECT_FALSE(view->things[14]->isVisible());
}

// The placements come at about 0, 2.5 and 3.1 s. The third is praised although the second was only
// 0.6 s earlier, so the three seconds run from the last compliment and not from the last
// placement.
TEST_F(SetTheTableTest, APlacementWithinThreeSecondsOfAComplimentBringsNone) {
    placeChairs();
    auto compliments = [&] {
        return countPlayed("Doing good.mp3") + countPlayed("Perfect.mp3") + countPlayed("Fantastic.mp3");
    };
    place(1);
    EXPECT_EQ(compliments(), 1u);
    advance(2.5f);
    place(2);
    EXPECT_EQ(compliments(), 1u);
    advance(0.6f);
    place(3);
    EXPECT_EQ(compliments(), 2u);
}

TEST_F(SetTheTableTest, TheLevelButtonDrawsOverTheBackground) {
    EXPECT_LT(view->background->getLocalZOrder(), view->levelButton->getLocalZOrder());
    EXPECT_EQ(view->background->getLocalZOrder(), -2);
}

TEST_F(SetTheTableTest, TheReminderWaitsTwentySecondsAfterEveryRelease) {
    auto reminders = [&] {
        return countPlayed("Hey still more activities to go.mp3") + countPlayed("Hey where are you_.mp3") +
               countPlayed("Still more things are left.mp3");
    };
    advance(18);  // 19.1 s after entry
    EXPECT_EQ(reminders(), 0u);
    advance(1.0f);
    EXPECT_EQ(reminders(), 1u);
    // The release of this tap starts the twenty seconds again: 19.8 s after it there is still one
    // reminder, and at 20.1 s the second has come.
    tapOn(view->chairs[0]);
    advance(19.8f);
    EXPECT_EQ(reminders(), 1u);
    advance(0.3f);
    EXPECT_EQ(reminders(), 2u);
}

}  // namespace
