/*
 * Drives the living room chores at levels 40 to 43 through simulated touches and a stepped clock.
 * Three of them share one pattern: a tool is dragged so that its probe passes over a dirt picture,
 * each move lowers that picture's opacity, and near zero the chore finishes with two bursts and a
 * popup. A table holds what differs between these three, and the shared cases loop over it. The
 * mop has a bucket routine before it scrubs, whose stage is kept in the tag of bucketMop; the
 * tests set that tag directly to start at a given stage.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "activities/chores/RoomCleaningView1.h"
#include "activities/chores/RoomCleaningView2.h"
#include "activities/chores/RoomCleaningView3.h"
#include "app/Globals.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "menus/ExitPopUp.h"
#include "tests/support/ActivityFixture.h"

using namespace stage;

namespace {

class LivingRoomChores : public ActivityFixture {
protected:
    LivingRoomChores() : ActivityFixture({"chores"}) {}
    void SetUp() override {
        ActivityFixture::SetUp();
        // The vacuum's sound is not in this list; the case that listens for it provides it itself.
        for (const char* file : {"Mop sweep.mp3", "particle.mp3", "particleSound.mp3", "mop dip in water.mp3",
                                 "Mop Squeeze.mp3", "common put.mp3", "Floor looks perfect.mp3"})
            provideFile(file);
    }
    // Opens the activity and runs past the tool's arrival and the 1.5 s touch lock.
    ActivityScene* openReady(int level) {
        ActivityScene* scene = open(level);
        advance(1.6f);
        return scene;
    }
};

// What makes each scrubbing chore its own, for the cases shared by all three.
struct ScrubCase {
    // Decides which view class is opened, so the casts in the same row must name that class.
    int level;
    // Empty where the tool scrubs right after opening. Calling an empty std::function throws, so
    // it is tested before each call.
    std::function<void(ActivityScene*)> ready;  // the state in which the tool scrubs
    std::function<Node*(ActivityScene*)> tool;
    std::function<Sprite*(ActivityScene*)> target;
    Vec2 onTarget;     // a finger here puts the probe on the target
    Vec2 probeBeside;  // a finger here puts the tool's picture, not its probe, on the target
    // Opacity taken off by one move over the target.
    int step;
    // Moves from 255 to the finish, which comes as soon as 4 or less is left. With step 1, 251
    // moves leave 4; with step 2, 125 moves leave 5 and the 126th leaves 3.
    int movesNeeded;
    // Seconds from the finishing move to the popup.
    float popupAfterFinish;
};

const ScrubCase kScrubCases[] = {
    {40,
     {},
     [](ActivityScene* s) { return static_cast<Node*>(static_cast<RoomCleaningView1*>(s)->vacuum); },
     [](ActivityScene* s) { return static_cast<RoomCleaningView1*>(s)->dust; },
     {457, 274},
     {200, 250},
     1,
     251,
     3.8f},
    {41,
     [](ActivityScene* s) {
         // Mopping: the bucket work is done and the mop stands at home.
         auto* view = static_cast<RoomCleaningView2*>(s);
         // Sets the stage directly, so that the mop scrubs without going through dip, lift,
         // squeeze and take-out.
         view->bucketMop->setTag(RoomCleaningView2::kMopping);
     },
     [](ActivityScene* s) { return static_cast<Node*>(static_cast<RoomCleaningView2*>(s)->mop); },
     [](ActivityScene* s) { return static_cast<RoomCleaningView2*>(s)->dirt; },
     {384, 572},
     {384, 400},
     1,
     251,
     3.6f},
    {42,
     {},
     [](ActivityScene* s) { return static_cast<Node*>(static_cast<RoomCleaningView3*>(s)->duster); },
     [](ActivityScene* s) { return static_cast<RoomCleaningView3*>(s)->dust; },
     {615, 693},
     {640, 600},
     2,
     126,
     3.6f},
};

TEST_F(LivingRoomChores, EachMoveOverTheTargetTakesOneStepAndShortDragsAddUp) {
    for (const ScrubCase& c : kScrubCases) {
        SCOPED_TRACE(c.level);
        ActivityScene* s = openReady(c.level);
        if (c.ready) c.ready(s);
        Node* tool = c.tool(s);
        Sprite* target = c.target(s);
        const Vec2 rest = tool->getPosition();

        // A touch elsewhere does nothing, and the tool does not jump to it.
        downAt({700, 980});
        moveTo({690, 970});
        upAt({690, 970});
        // The tool must be picked where it stands; a drag that begins elsewhere leaves it at rest.
        EXPECT_EQ(tool->getPosition(), rest);

        downAt(centreOf(tool));
        moveTo(c.probeBeside);
        strokes(c.probeBeside, 10);
        EXPECT_EQ(target->getOpacity(), 255) << "the tool's picture over the target, its probe beside";
        moveTo(c.onTarget);
        // The first move with the probe on the target counts, and the ten with only the picture
        // over it did not.
        EXPECT_EQ(target->getOpacity(), 255 - c.step);
        runFrames(30);  // a finger held still sends no moves
        EXPECT_EQ(target->getOpacity(), 255 - c.step);
        // With the move above this makes movesNeeded - 2, so two are left for the second drag. At
        // step 1 that is 249 moves and opacity 6, at step 2 it is 124 moves and opacity 7.
        strokes(c.onTarget, c.movesNeeded - 3);
        upAt(c.onTarget);
        EXPECT_GT(target->getOpacity(), 4);
        EXPECT_EQ(target->getOpacity(), 255 - (c.movesNeeded - 2) * c.step);
        advance(0.5f);
        EXPECT_EQ(tool->getPosition(), rest) << "let go, the tool goes home";

        // A second drag goes on from there: the last move ends the chore.
        downAt(centreOf(tool));
        moveTo(c.onTarget);
        // One move short of the finish: 5 is left in all three cases, just above the limit of 4.
        EXPECT_GT(target->getOpacity(), 0);
        moveTo(c.onTarget + Vec2(2, 0));
        // The last step leaves 4 or 3, and the view clears that rest to 0 at once.
        EXPECT_EQ(target->getOpacity(), 0);
        upAt(c.onTarget);
        EXPECT_GE(runUntilPopup(5), 0) << "the chore finished";
    }
}

TEST_F(LivingRoomChores, TheFinishBurstsTwiceAndThePopupComesOnceAndMeanwhileOnlyTheLevelButtonAnswers) {
    for (const ScrubCase& c : kScrubCases) {
        SCOPED_TRACE(c.level);
        ActivityScene* s = openReady(c.level);
        if (c.ready) c.ready(s);
        Sprite* target = c.target(s);
        // Leaves one move to do: 5 - 1 and 6 - 2 both give 4, which finishes the chore.
        target->setOpacity(static_cast<uint8_t>(4 + c.step));
        downAt(centreOf(c.tool(s)));
        moveTo(c.onTarget);
        ASSERT_EQ(target->getOpacity(), 0);
        // Read right after the finishing move, before the release, because the later times all
        // count from that move.
        const float finish = elapsed();
        // Sounds of the earlier cases are still counted, so each case compares with its own start.
        const size_t small = countPlayed("particleSound.mp3"), big = countPlayed("particle.mp3");
        upAt(c.onTarget);
        // The small burst 0.1 s after the finish, the big one 0.8 s + 0.5 s after it.
        advance(0.15f - (elapsed() - finish));
        EXPECT_EQ(countPlayed("particleSound.mp3"), small + 1);
        // The time already spent is subtracted, so the checks fall at 1.25 s and 1.35 s after the
        // finish, on either side of the big burst at 1.3 s.
        advance(1.25f - (elapsed() - finish));
        EXPECT_EQ(countPlayed("particle.mp3"), big);
        advance(0.1f);
        EXPECT_EQ(countPlayed("particle.mp3"), big + 1);
        // Touch is on again after 1 s; the tool has left, so a touch where it was picks nothing.
        tapAt(c.onTarget);
        EXPECT_FALSE(exitPopup());
        const float popup = runUntilPopup(5);
        // Two frames of 1/60 s are allowed, as the clock moves in whole frames.
        EXPECT_NEAR(popup - finish, c.popupAfterFinish, 2.0f / 60);
        // Leaves time for a second popup to appear before the children are counted.
        advance(2);
        int popups = 0;
        for (Node* child : s->getChildren()) popups += child->getTag() == kAppreciationPopupTag;
        EXPECT_EQ(popups, 1);
    }
}

TEST_F(LivingRoomChores, TheLevelButtonStillOpensTheExitPopupBeforeThePopupComes) {
    ActivityScene* s = openReady(40);
    auto* view = static_cast<RoomCleaningView1*>(s);
    // One vacuum move takes this to 4 and finishes the chore.
    view->dust->setOpacity(5);
    downAt(centreOf(view->vacuum));
    moveTo({457, 274});
    upAt({457, 274});
    // Touch is back 1 s after the finish and the popup comes at 3.8 s, so this tap falls in
    // between.
    advance(1.5f);
    tapOn(s->levelButton);
    advance(0.5f);
    EXPECT_NE(exitPopup(), nullptr);
}

TEST_F(LivingRoomChores, TheLevelButtonKeepsItsVerticalScaleThroughAPressAndANo) {
    // Includes 43, which has no row in the scrubbing table, as the level button is common to all
    // four.
    for (int level : {40, 41, 42, 43}) {
        SCOPED_TRACE(level);
        ActivityScene* s = open(level);
        advance(2.1f);
        // If the scale were off before the press, the comparison after it would say nothing.
        ASSERT_FLOAT_EQ(s->levelButton->getScaleY(), BtnScaleY);
        tapOn(s->levelButton);
        advance(0.5f);
        ExitPopUp* popup = exitPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_FLOAT_EQ(popup->getScaleY(), 0.8f);
        tapOn(popup->noButton);
        advance(0.5f);
        EXPECT_EQ(exitPopup(), nullptr);
        // The button's own vertical scale has to survive the press and the popup's closing, while
        // its horizontal scale returns to 1.
        EXPECT_FLOAT_EQ(s->levelButton->getScaleY(), BtnScaleY);
        EXPECT_FLOAT_EQ(s->levelButton->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(s->getScaleY(), 1.0f);
    }
}

TEST_F(LivingRoomChores, TheVacuumSoundLoopsOnlyWhileItIsHeld) {
    provideFile("vaccume cleaner.mp3");
    ActivityScene* s = openReady(40);
    auto* view = static_cast<RoomCleaningView1*>(s);
    // Effects are listed by path, so the file name is searched for within it.
    auto looping = [] {
        for (const std::string& path : audio().audibleEffects())
            if (path.find("vaccume cleaner.mp3") != std::string::npos) return true;
        return false;
    };
    downAt(centreOf(view->vacuum));
    EXPECT_TRUE(view->dragging);
    EXPECT_TRUE(looping());
    upAt({300, 300});
    EXPECT_FALSE(looping());
}

// --- the bucket of the mop -------------------------------------------------------------

class MopBucket : public LivingRoomChores {
protected:
    // Builds the state after the mop was dropped: the loose mop is far outside the scene and its
    // double in the bucket is shown. The tag keeps its opening value, kDip, so the first tap dips.
    RoomCleaningView2* openWithMopInBucket() {
        auto* view = static_cast<RoomCleaningView2*>(openReady(41));
        view->mop->setPosition(100000, 100000);
        view->bucketMop->setVisible(true);
        return view;
    }
};

// Each row starts a fresh room at one stage, taps once and checks the next stage with its
// immediate effect. No time runs between tap and check, so the tag and the effect must change on
// touch down.
TEST_F(MopBucket, EachTapOnTheMopInTheBucketTakesOneStep) {
    struct Case {
        int tag;
        int next;
        std::function<bool(RoomCleaningView2&)> effect;
    };
    const Case cases[] = {
        {RoomCleaningView2::kDip, RoomCleaningView2::kLift,
         [this](RoomCleaningView2& v) {
             // Touch is switched off with the tap, which is what keeps further taps from skipping
             // a stage during the animation.
             return countPlayed("mop dip in water.mp3") == 1 && !v.touchListener->isEnabled();
         }},
        {RoomCleaningView2::kLift, RoomCleaningView2::kSqueeze,
         [](RoomCleaningView2& v) {
             return v.bucketMop->getPosition() == Vec2(666, 595) && v.bucketMop->getLocalZOrder() == 10;
         }},
        {RoomCleaningView2::kSqueeze, RoomCleaningView2::kTakeOut,
         [this](RoomCleaningView2& v) {
             return countPlayed("Mop Squeeze.mp3") == 1 && !v.touchListener->isEnabled();
         }},
        {RoomCleaningView2::kTakeOut, RoomCleaningView2::kMopping,
         [](RoomCleaningView2& v) { return v.dragging && !v.bucketMop->isVisible(); }},
        {RoomCleaningView2::kMopping, RoomCleaningView2::kMopping, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        RoomCleaningView2* view = openWithMopInBucket();
        view->bucketMop->setTag(c.tag);
        // Once taken out, the double in the bucket is hidden. A touch where it stood must leave
        // the stage as it is.
        if (c.tag == RoomCleaningView2::kMopping) view->bucketMop->setVisible(false);
        // Read before the tap, since the lift moves the mop to another place.
        const Vec2 at = centreOf(view->bucketMop);
        downAt(at);
        EXPECT_EQ(view->bucketMop->getTag(), c.next);
        if (c.effect) {
            EXPECT_TRUE(c.effect(*view));
        }
        if (c.tag == RoomCleaningView2::kTakeOut) {
            // The loose mop comes back right under the finger, so the same touch goes on as a
            // drag.
            EXPECT_EQ(view->mop->getPosition(), at);
        }
        upAt(at);
    }
}

TEST_F(MopBucket, TapsDuringTheDipAndTheSqueezeDoNothing) {
    RoomCleaningView2* view = openWithMopInBucket();
    tapOn(view->bucketMop);
    // The stage moves on at the tap, not at the end of the dip, so the later checks look for kLift
    // staying unchanged.
    ASSERT_EQ(view->bucketMop->getTag(), RoomCleaningView2::kLift);
    advance(1.0f);
    tapAt(centreOf(view->bucketMop));
    EXPECT_EQ(view->bucketMop->getTag(), RoomCleaningView2::kLift) << "1 s into the dip";
    advance(1.5f);
    tapAt(centreOf(view->bucketMop));
    EXPECT_EQ(view->bucketMop->getTag(), RoomCleaningView2::kLift) << "2.5 s into the dip";
    // Now 3.1 s after the first tap: touch comes back somewhere between 2.5 s and here.
    advance(0.6f);
    tapAt(centreOf(view->bucketMop));
    EXPECT_EQ(view->bucketMop->getTag(), RoomCleaningView2::kSqueeze);
}

TEST_F(MopBucket, TheBucketMopCanBeTakenByItsHandle) {
    RoomCleaningView2* view = openWithMopInBucket();
    const Vec2 handle = centreOf(view->bucketMopHandle);
    // The handle's centre must lie outside the mop's own box, or the tap would not show that the
    // handle answers too.
    ASSERT_FALSE(view->bucketMop->getBoundingBox().containsPoint(handle));
    tapAt(handle);
    EXPECT_EQ(view->bucketMop->getTag(), RoomCleaningView2::kLift);
}

TEST_F(MopBucket, TheDropCountsWhileTheFingerIsStillDown) {
    auto* view = static_cast<RoomCleaningView2*>(openReady(41));
    downAt(centreOf(view->mop));
    ASSERT_TRUE(view->dragging);
    moveTo({567, 700});  // the head 360 below the finger, still above the bucket's square
    EXPECT_TRUE(view->dragging);
    // From 700 the head was at 340; from 643 it is at 283, which is low enough for the drop.
    moveTo({567, 643});
    EXPECT_FALSE(view->dragging);
    EXPECT_TRUE(view->bucketMop->isVisible());
    // The loose mop is moved far out of the scene rather than hidden, so its x tells that it was
    // put away.
    EXPECT_GT(view->mop->getPositionX(), 10000);
    EXPECT_EQ(countPlayed("common put.mp3"), 1u);
    upAt({567, 643});
}

TEST_F(MopBucket, TheSweepIsHeardOnlyBelowTheWindowLine) {
    auto* view = static_cast<RoomCleaningView2*>(openReady(41));
    // At this stage the mop sweeps the floor; before it, the bucket would take it.
    view->bucketMop->setTag(RoomCleaningView2::kMopping);
    downAt(centreOf(view->mop));
    moveTo({300, 800});
    strokes({300, 800}, 40);
    EXPECT_EQ(countPlayed("Mop sweep.mp3"), 0u);
    moveTo({300, 700});
    // The first move below the line sounds at once, so the line lies between y 700 and 800.
    EXPECT_EQ(countPlayed("Mop sweep.mp3"), 1u);
    strokes({300, 700}, 60);  // one second of moves: at most every 0.5 s
    // One sound from the first move and two more from the second of strokes, one for each 0.5 s.
    EXPECT_EQ(countPlayed("Mop sweep.mp3"), 3u);
    upAt({300, 700});
}

}  // namespace
