/*
 * Plays the toilet scene with simulated touches on top of a running physics world: toilet, paper,
 * flush, room spray and water tap. The toilet opens the paper task and the paper opens the flush,
 * while sprays and tap answer from the start. Tests either play the earlier tasks or set the done
 * flags and the task count directly, then check that a task counts once and leaves no joint or
 * body behind. Input is switched off for about three seconds after some actions, so the tests must
 * let that time pass before the next touch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "activities/hygiene/Pomsy_Wash_Room_view.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/ActivityFixture.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/physics/GB2ShapeCache.h"

using namespace stage;
using Potty = Pomsy_Wash_Room_view;

namespace {

// The shelf's board, 320 × 20 units, 110 units above the shelf body's centre.
const char* const kShelfShape = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>bodies</key><dict><key>Washroom_View_Spray_botle_Base</key><dict>
<key>anchorpoint</key><string>{0.5,0.5}</string>
<key>fixtures</key><array><dict>
<key>density</key><real>1</real><key>filter_categoryBits</key><integer>1</integer>
<key>filter_groupIndex</key><integer>0</integer><key>filter_maskBits</key><integer>65535</integer>
<key>fixture_type</key><string>POLYGON</string><key>friction</key><real>0.5</real>
<key>isSensor</key><integer>0</integer><key>restitution</key><real>0</real>
<key>polygons</key><array><array><string>{40,110}</string><string>{360,110}</string>
<string>{360,130}</string><string>{40,130}</string></array></array>
</dict></array></dict></dict>
<key>metadata</key><dict><key>format</key><integer>1</integer><key>ptm_ratio</key><real>32</real></dict>
</dict></plist>)";

// The toilet the child presses (scene rectangle 361, 391, 150 × 200).
const Vec2 kToilet{436, 491};
// A finger here holds the sheet (60 units above it) in the wiping rectangle.
const Vec2 kWipingFinger{290, 305};

// Supplies a shelf shape and sound files for the scene and offers the longer touch sequences as
// helpers. Several helpers hold an ASSERT, which on failure leaves the helper but not the test
// that called it.
class GoPotty : public ActivityFixture {
protected:
    GoPotty() : ActivityFixture({"hygiene"}) {}

    // The shape cache is one shared instance that outlives a test, so it is emptied before the
    // scene can read the shape file, and again in TearDown.
    void SetUp() override {
        ActivityFixture::SetUp();
        gbox2d::GB2ShapeCache::getInstance()->reset();
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before a scene is opened.
        std::ofstream(scratchDir() / "panel.plist") << kShelfShape;
        for (const char* file : {"Use the toilet paper.mp3", "Flush the tank.mp3",
                                 "Spray the room freshener.mp3", "Flush.mp3", "tissue rub.mp3", "spray.mp3",
                                 "Well done you are doing good.mp3", "ChangeSound3.mp3", "dustbin close.mp3"})
            provideFile(file);
    }
    void TearDown() override {
        gbox2d::GB2ShapeCache::getInstance()->reset();
        ActivityFixture::TearDown();
    }

    // Opens a new scene on each call, so pointers from an earlier call must not be used
    // afterwards. The result is null if the running scene is not a Potty.
    Potty* openPotty() {
        open(20);
        return potty();
    }
    Potty* potty() const { return scene<Potty>(); }

    // The toilet is done (counted as the first task) and the sheet taken and fallen.
    void toiletDoneAndPaperTaken() {
        // The wait outlasts the three seconds without input; a tap on the holder before that would
        // be lost. The further second lets the sheet fall to where it can be picked.
        tapAt(kToilet);
        advance(3.1f);
        tapOn(potty()->paperHolderBack);
        advance(1);
        ASSERT_NE(potty()->paper, nullptr);
    }
    // Picks the sheet up and holds it with the finger at `finger`.
    void holdPaperWithFingerAt(const Vec2& finger) {
        downAt(centreOf(potty()->paper));
        moveTo(finger);
        runFrames(30);  // the stiff, undamped joint lets the sheet swing a little first
    }
    // Needs a sheet that has been taken. The finger stays down at the end, so the caller decides
    // where the wiped sheet is let go.
    void wipeCompletely() {
        holdPaperWithFingerAt(kWipingFinger);
        // With the finger at y 305 the sheet hangs at about 365, inside the rectangle. One more
        // frame runs before the state is read.
        strokes(kWipingFinger, 52);
        runFrames(1);
        ASSERT_EQ(potty()->paperState, Potty::kPaperWiped);
    }
    // Asks the physics world itself, so it also finds a joint that the scene has forgotten its
    // pointer to.
    int jointCount() const { return potty()->getWorld()->GetJointCount(); }
    bool dispatcherOn() const { return director()->getEventDispatcher()->isEnabled(); }
};

// --- prerequisites and the order of the touch rules ---------------------------

TEST_F(GoPotty, EachObjectAnswersOnlyOnceItsTaskIsOpen) {
    // An empty `before` means the touch finds the scene as it opened. `where` and `answered` take
    // the scene as an argument because a new one is opened for every case.
    struct Case {
        const char* what;
        std::function<void(Potty&)> before;  // the state the touch finds
        std::function<Vec2(Potty&)> where;
        std::function<bool(Potty&)> answered;  // read right after the touch comes down
        bool answers;
    };
    auto holder = [this](Potty& p) { return centreOf(p.paperHolderBack); };
    auto handle = [this](Potty& p) { return centreOf(p.flushHandle); };
    auto toilet = [](Potty&) { return kToilet; };
    // Shows that the holder answered: no sheet exists until the holder has been tapped.
    auto sheetCame = [](Potty& p) { return p.paper != nullptr; };
    auto toiletOpen = [](Potty& p) { p.toiletDone = true; };
    // The second-holder case watches nextBodyTag, since the first sheet is still there and a
    // non-null pointer would prove nothing: a value above kPaperTag + 1 would mean another sheet.
    // The reacting boy is imitated by a five-second delay action on the background, during which
    // the toilet must stay unanswered.
    const Case cases[] = {
        {"the paper holder before the toilet", {}, holder, sheetCame, false},
        {"the paper holder after the toilet", toiletOpen, holder, sheetCame, true},
        {"the paper holder a second time",
         [&](Potty& p) {
             p.toiletDone = true;
             tapAt(holder(p));
             advance(0.5f);
         },
         holder, [](Potty& p) { return p.nextBodyTag > Potty::kPaperTag + 1; }, false},
        {"the flush before the paper task", {}, handle, [](Potty& p) { return p.grabbingFlush; }, false},
        {"the flush after the paper task", [](Potty& p) { p.paperDone = true; }, handle,
         [](Potty& p) { return p.grabbingFlush; }, true},
        {"the tap from the start",
         {},
         [this](Potty& p) { return centreOf(p.tap); },
         [](Potty& p) { return p.tap->getTag() == Potty::kTapRunning && p.basinWater->isVisible(); },
         true},
        {"the toilet", {}, toilet, [](Potty& p) { return p.toiletDone && p.taskCount == 1; }, true},
        {"the toilet while the boy still reacts",
         [](Potty& p) { p.background->runAction(DelayTime::create(5)); }, toilet,
         [](Potty& p) { return p.toiletDone; }, false},
        {"a spray bottle from the start",
         {},
         [this](Potty& p) { return centreOf(p.getChildByTag(Potty::kFirstBottleTag + 1)); },
         [](Potty& p) { return p.dragging && p.pickedTag == Potty::kFirstBottleTag + 1; },
         true},
        {"the left wall",
         {},
         [](Potty&) { return Vec2(8, 650); },
         [](Potty& p) { return p.dragging; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Potty* p = openPotty();
        ASSERT_NE(p, nullptr);
        advance(1.5f);  // the bodies have settled
        if (c.before) c.before(*p);
        // Worked out after `before` has run, as that may have played touches and let time pass.
        const Vec2 at = c.where(*p);
        downAt(at);
        EXPECT_EQ(c.answered(*p), c.answers);
        upAt(at);
    }
}

TEST_F(GoPotty, TheToiletSpeaksThePaperLineAndPointsAtTheHolder) {
    Potty* p = openPotty();
    tapAt(kToilet);
    // Input goes off with the tap itself, not a frame later, so a quick second tap cannot start
    // the reaction twice.
    EXPECT_FALSE(dispatcherOn());
    advance(3.1f);
    EXPECT_TRUE(dispatcherOn());
    // Also fails if the line was never spoken, because the time is then negative.
    EXPECT_GT(firstPlayed("Use the toilet paper.mp3"), 2.0f);
    EXPECT_FALSE(p->toiletHint->isVisible());
    EXPECT_TRUE(p->handHint->getHand()->isVisible());
}

// --- wiping ---------------------------------------------------------------------

TEST_F(GoPotty, WipingCountsOnlyWhileTheSheetLiesInTheWipingRectangle) {
    Potty* p = openPotty();
    toiletDoneAndPaperTaken();
    // The finger in the rectangle holds the sheet above it: nothing is wiped.
    holdPaperWithFingerAt({290, 365});
    // The finger at y 365 puts the sheet at about 425, above the rectangle. The sheet's position
    // decides, not the finger's.
    strokes({290, 365}, 20);
    EXPECT_EQ(p->rubCounter, 0);
    EXPECT_TRUE(p->wipeHint->isVisible());

    moveTo(kWipingFinger);
    // The sheet hangs on a joint and follows the finger only as the physics steps, so it needs a
    // few frames to arrive.
    runFrames(5);
    strokes(kWipingFinger, 30);
    // The counter grows faster than the moves: 30 of them bring it to somewhere from 50 to 99,
    // which is not yet enough to finish the sheet.
    EXPECT_GE(p->rubCounter, 50);
    EXPECT_LT(p->rubCounter, 100);
    EXPECT_EQ(p->paperState, Potty::kPaperNotWiped);
    EXPECT_FALSE(p->flushHint->isVisible());

    // These 25 moves add to the 30 before, as the sheet was not let go in between.
    strokes(kWipingFinger, 25);
    runFrames(1);
    EXPECT_EQ(p->paperState, Potty::kPaperWiped);
    EXPECT_EQ(p->paper->getFileName(), "Washroom_View_Tissue_In_Use_Crushed.png");
    EXPECT_TRUE(p->flushHint->isVisible());
    EXPECT_EQ(p->dustbin->getPosition(), Vec2(706, 85));
    EXPECT_GE(firstPlayed("Flush the tank.mp3"), 0);
}

TEST_F(GoPotty, ASheetLetGoBeforeItIsWipedCanBePickedAgainAndStartsFromZero) {
    Potty* p = openPotty();
    toiletDoneAndPaperTaken();
    holdPaperWithFingerAt(kWipingFinger);
    strokes(kWipingFinger, 20);
    EXPECT_GT(p->rubCounter, 0);
    // Letting go early is neither a failure nor a finished task: the sheet keeps its body so that
    // it can be picked again.
    upAt(kWipingFinger);
    EXPECT_EQ(p->paperState, Potty::kPaperLetGoEarly);
    EXPECT_FALSE(p->paperDone);
    EXPECT_NE(p->paperBody, nullptr);
    advance(3.1f);  // input comes back after the boy's reaction

    downAt(centreOf(p->paper));
    EXPECT_TRUE(p->dragging);
    // The counter is cleared by the new pick, so the 20 earlier moves do not help and the full 52
    // are played again below.
    EXPECT_EQ(p->rubCounter, 0);
    moveTo(kWipingFinger);
    runFrames(5);
    strokes(kWipingFinger, 52);
    runFrames(1);
    EXPECT_EQ(p->paperState, Potty::kPaperWiped);
}

// --- disposal (each way once, no body or joint left behind) -------------------------

TEST_F(GoPotty, EachWayOfThrowingThePaperAwayCountsItOnceAndLeavesNoBodyOrJoint) {
    struct Case {
        const char* what;
        std::function<void(Potty&)> play;
    };
    // The first two cases wipe the sheet and the last two do not. For an unwiped sheet the height
    // decides: a finger at y 540 holds it at about 600, above the 500 it has to pass.
    const Case cases[] = {
        {"a wiped sheet let go anywhere goes into the toilet",
         [this](Potty&) {
             wipeCompletely();
             moveTo({600, 600});
             upAt({600, 600});
         }},
        {"a wiped sheet dragged onto the open lid goes into the dustbin",
         [this](Potty& p) {
             wipeCompletely();
             advance(0.6f);  // the lid is open
             moveTo(centreOf(p.dustbinLid));
             upAt(centreOf(p.dustbinLid));
         }},
        {"an unwiped sheet lifted above 500 and let go over the toilet falls in",
         [this](Potty&) {
             holdPaperWithFingerAt({220, 540});
             upAt({220, 540});
             advance(1.5f);
         }},
        {"an unwiped sheet lifted above 500 and held onto the toilet goes in while held",
         [this](Potty& p) {
             holdPaperWithFingerAt({220, 540});
             // Lowers the finger in steps of 20, from 540 to 180 at most, and stops once the
             // sheet's body is gone. The two frames per step let the held sheet follow and touch
             // the toilet.
             for (float y = 540; y >= 170 && p.paperBody; y -= 20) {
                 moveTo({220, y});
                 runFrames(2);
             }
             // The drag has ended although the finger is still down, so the release that follows
             // has nothing to let go.
             EXPECT_FALSE(p.dragging);
             upAt({220, 170});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Potty* p = openPotty();
        toiletDoneAndPaperTaken();
        // Read after the toilet has been counted, so only the paper can account for the one task
        // more.
        const int before = p->taskCount;
        c.play(*p);
        advance(3);
        EXPECT_TRUE(p->paperDone);
        EXPECT_EQ(p->taskCount, before + 1);
        EXPECT_EQ(p->paperBody, nullptr);
        EXPECT_EQ(p->mouseJoint, nullptr);
        // The scene's null pointers alone would not show a joint left in the world, so the world
        // is asked as well.
        EXPECT_EQ(jointCount(), 0);
        EXPECT_EQ(p->getWorld()->GetBodyCount(), 8);  // four walls, the shelf, three bottles
        // A later touch where the sheet was picks nothing and counts nothing.
        tapAt(kWipingFinger);
        advance(3);
        EXPECT_EQ(p->taskCount, before + 1);
    }
}

// --- flush ------------------------------------------------------------------------

TEST_F(GoPotty, APullOfSeventyUnitsOrLessReturnsTheHandleAndALongerOneFlushesOnce) {
    struct Case {
        float pull;
        bool flushes;
    };
    // The limit of 70 lies between the two pulls: 60 only brings the handle back, 110 also
    // flushes.
    for (const Case c : {Case{60, false}, Case{110, true}}) {
        SCOPED_TRACE(c.pull);
        Potty* p = openPotty();
        // Opens the flush directly, without playing toilet and paper, so the task count starts
        // from 0 here.
        p->paperDone = true;
        const Vec2 from = centreOf(p->flushHandle);
        downAt(from);
        // Ten equal moves, for example 11 units each for the pull of 110, so the handle is dragged
        // rather than made to jump.
        for (int i = 1; i <= 10; ++i) moveTo(from - Vec2(0, c.pull * static_cast<float>(i) / 10));
        upAt(from - Vec2(0, c.pull));
        advance(1);
        EXPECT_EQ(p->flushDone, c.flushes);
        EXPECT_EQ(p->taskCount, c.flushes ? 1 : 0);
        // The handle returns to the same place whether or not it flushed.
        EXPECT_EQ(p->flushHandle->getPosition(), Vec2(97, 519));
        EXPECT_EQ(firstPlayed("Spray the room freshener.mp3") >= 0, c.flushes);
        // The hand then points at the sprays.
        EXPECT_EQ(p->handHint->getHand()->getPosition() == Vec2(441, 889), c.flushes);
        if (!c.flushes) continue;
        // A second pull counts nothing more.
        downAt(centreOf(p->flushHandle));
        // Both points are worked out from where the handle is at that moment, not from its place
        // at the first pull.
        moveTo(centreOf(p->flushHandle) - Vec2(0, 110));
        upAt(centreOf(p->flushHandle) - Vec2(0, 110));
        advance(1);
        EXPECT_EQ(p->taskCount, 1);
    }
}

// --- spray and tap ------------------------------------------------------------------

TEST_F(GoPotty, AnyBottleEmptiesTheCounterIn255MovesTheNextCountsAndTheMistTakesItsColour) {
    struct Case {
        int tag;
        Color4F mist;
    };
    const Case cases[] = {{1000, {0, 1, 0, 1}}, {1001, {1, 0.4f, 0.7f, 1}}, {1002, {0.5f, 0.8f, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Potty* p = openPotty();
        advance(1.5f);
        downAt(centreOf(p->getChildByTag(c.tag)));
        ASSERT_EQ(p->pickedTag, c.tag);
        // Each move takes one from the opacity, so 255 moves bring it from 255 to exactly 0. The
        // spray is then empty but the task is not yet counted.
        strokes({400, 600}, 255);
        EXPECT_EQ(p->secondBackground->getOpacity(), 0);
        EXPECT_EQ(p->sprayState, Potty::kSprayEmpty);
        EXPECT_EQ(p->taskCount, 0);
        EXPECT_EQ(p->sprayMist->getStartColor(), c.mist);
        EXPECT_LT(p->sprayMist->getPosition().distance(p->getChildByTag(c.tag)->getPosition()), 80);
        // The 256th move finds the spray empty and counts the task; the ten that follow find it
        // counted already.
        moveTo({400, 610});
        EXPECT_EQ(p->taskCount, 1);
        strokes({400, 600}, 10);
        EXPECT_EQ(p->taskCount, 1);
        upAt({400, 600});
        EXPECT_GT(p->sprayMist->getPosition().x, 10000);  // parked again
    }
}

TEST_F(GoPotty, ClosingTheTapMakesTwoDropsFall) {
    Potty* p = openPotty();
    // Looks the drops up by their image among the scene's children, since they are created while
    // the scene runs.
    auto drops = [&] {
        int n = 0;
        for (Node* child : p->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(child);
                s && s->getFileName() == "Washroom_View_Water_Droplet.png")
                ++n;
        return n;
    };
    tapOn(p->tap);
    advance(0.8f);
    // Opening the tap must not make drops; only the closing does.
    EXPECT_EQ(drops(), 0);
    tapOn(p->tap);
    EXPECT_EQ(p->tap->getTag(), Potty::kTapClosed);
    EXPECT_FALSE(p->basinWater->isVisible());
    advance(0.3f);
    EXPECT_EQ(drops(), 2);
    // Opened again at once, the water keeps running where it should.
    advance(0.5f);
    tapOn(p->tap);
    // Long enough for anything the closing still had under way to show itself by hiding or moving
    // the reopened stream.
    advance(3);
    EXPECT_EQ(p->tap->getTag(), Potty::kTapRunning);
    EXPECT_LT(p->stream->getPositionX(), 1000);
}

// --- completion ---------------------------------------------------------------------

TEST_F(GoPotty, ThePopupComesFourAndAHalfSecondsAfterTheFourthTaskOnceEvenWithABottleHeld) {
    Potty* p = openPotty();
    advance(1.5f);
    // Sets the other three tasks as done, with a matching count, so that the spray becomes the
    // fourth.
    p->toiletDone = p->paperDone = p->flushDone = true;
    p->taskCount = 3;
    downAt(centreOf(p->getChildByTag(1000)));
    strokes({400, 600}, 255);
    ASSERT_EQ(p->taskCount, 3);
    moveTo({400, 610});
    // The fourth task and the completion check share the frame.
    const float fourth = elapsed();
    // From 3, the spray task makes 4 and the completion adds one more, so the count moves past the
    // value that starts the ending.
    EXPECT_EQ(p->taskCount, 5);
    // The completion itself takes the bottle from the finger and removes its joint, without
    // waiting for a release.
    EXPECT_FALSE(p->dragging);
    EXPECT_EQ(jointCount(), 0);
    strokes({400, 600}, 5);  // the finger is still down
    upAt({400, 600});
    const float popup = runUntilPopup(6);
    ASSERT_GE(popup, 0);
    // The tolerance is two and a half frames at 60 frames a second, about 0.04 seconds.
    EXPECT_NEAR(popup - fourth, 4.5f, 2.5f / 60);
    advance(3);
    int popups = 0;
    // The comparison gives 0 or 1, so the sum is the number of popups. The extra three seconds
    // leave time for a second one to appear.
    for (Node* child : p->getChildren()) popups += child->getTag() == kAppreciationPopupTag;
    EXPECT_EQ(popups, 1);
}

// --- the world and the scene's life ---------------------------------------------------

TEST_F(GoPotty, WithoutTheShelfShapeTheBottlesFallToTheFloorAndPlayGoesOn) {
    // Has to happen after SetUp, which writes the file, and before the scene opens.
    std::filesystem::remove(scratchDir() / "panel.plist");
    Potty* p = openPotty();
    advance(2);
    // The shelf body still exists but has no fixture, so the bottles meet nothing on their way
    // down.
    EXPECT_EQ(p->shelfBody->GetFixtureList(), nullptr);
    for (int tag = Potty::kFirstBottleTag; tag <= Potty::kLastBottleTag; ++tag)
        EXPECT_LT(p->getChildByTag(tag)->getPositionY(), 200) << tag;
    downAt(centreOf(p->getChildByTag(1000)));
    EXPECT_TRUE(p->dragging);
    upAt({400, 600});
}

TEST_F(GoPotty, WithTheShelfShapeTheBottlesStandOnTheShelf) {
    Potty* p = openPotty();
    advance(2);
    ASSERT_NE(p->shelfBody->GetFixtureList(), nullptr);
    EXPECT_EQ(p->shelf->getPosition(), Vec2(300, 751));
    // The limit is 129 units above the shelf's own position, as the bottles rest on a board that
    // lies above the body's centre.
    for (int tag = Potty::kFirstBottleTag; tag <= Potty::kLastBottleTag; ++tag)
        EXPECT_GT(p->getChildByTag(tag)->getPositionY(), 880) << tag;
}

TEST_F(GoPotty, LeavingTheSceneLetsGoOfItsGlobalsAndTurnsInputBackOn) {
    Potty* p = openPotty();
    EXPECT_EQ(hand, p->handHint);
    EXPECT_EQ(parti_wash_room, p->particleLayer);
    // The scene is left inside these three seconds, so leaving it has to turn the input back on.
    // Without that the next scene would ignore touches.
    tapAt(kToilet);  // input off for three seconds
    ASSERT_FALSE(dispatcherOn());
    runScene(Scene::create());
    runFrames(2);
    // The globals must be cleared with the scene, or they would point to destroyed nodes. For the
    // same reason p is not used after the change of scene.
    EXPECT_EQ(hand, nullptr);
    EXPECT_EQ(parti_wash_room, nullptr);
    EXPECT_TRUE(dispatcherOn());
}

}  // namespace
