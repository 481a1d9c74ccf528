/*
 * Checks the level screen, a strip of numbered tiles that scrolls sideways and starts activities.
 * A touch becomes either a scroll or a tap, depending on how far it moves sideways; a tap on a
 * tile sets LevelSelection, and the scene registered for that number is started. ScrollPosition, a
 * global, carries the strip's place from one visit to the next, and LevelSelection also steers
 * replacePlayarea and the idle reminders. Input is refused for a moment after entry, so tests that
 * touch the screen wait that out first. Activities are registered under the numbers a test needs.
 */
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "engine/core/EventLog.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "tests/menus/MenuFixture.h"
#include "tests/menus/TestActivity.h"

using stage::Vec2;

namespace {

class LevelScreenTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        TestActivity::nextSetup = ActivitySetup{};
        TestActivity::instances = 0;
    }
    // Taps 1.0 s after entry are still ignored, so by default the helper waits 1.7 s. Tests that
    // look at the entry itself, or need no touches, pass false.
    LevelScreen* enter(bool waitOutTheEntry = true) {
        runScene(LevelScreen::createScene());
        LevelScreen* screen = runningLayer<LevelScreen>();
        if (waitOutTheEntry) advance(1.7f);
        return screen;
    }
    // Tiles are numbered from 1 but stored from 0. The centre is taken when called, so it has to
    // be asked for again after the strip has moved.
    Vec2 tileCentre(LevelScreen* screen, int n) {
        return worldCentre(screen->tiles[static_cast<size_t>(n - 1)]);
    }
};

}  // namespace

TEST_F(LevelScreenTest, TilesStandColumnByColumnSixToAColumn) {
    LevelScreen* screen = enter(false);
    ASSERT_EQ(screen->tiles.size(), 43u);
    // There are places for eight full columns of six, five more than there are numbered tiles.
    ASSERT_EQ(screen->tilePositions.size(), 48u);
    EXPECT_EQ(screen->tiles[0]->getPosition(), Vec2(108, 816));
    EXPECT_EQ(screen->tiles[5]->getPosition(), Vec2(108, 83));
    EXPECT_EQ(screen->tiles[6]->getPosition(), Vec2(338, 816));
    // Tile 43 has index 42 = 7 * 6 + 0, so it heads column 7 at x 108 + 1610 = 1718.
    EXPECT_EQ(screen->tiles[42]->getPosition(), Vec2(108 + 230 * 7, 816));
    EXPECT_EQ(screen->strip->getLocalZOrder(), 1);
    EXPECT_TRUE(host().wasCalled("hideMore"));
    EXPECT_FALSE(host().wasCalled("showMore"));
    // The calls to the host come in steps: hideMore at entry, showMore after about a second,
    // adshow only by 1.65 s.
    advance(1.05f);
    EXPECT_TRUE(host().wasCalled("showMore"));
    EXPECT_FALSE(host().wasCalled("adshow"));
    advance(0.6f);
    EXPECT_TRUE(host().wasCalled("adshow"));
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
}

TEST_F(LevelScreenTest, TheStripScrollsWithinItsBoundsAndStopsWhereItWas) {
    LevelScreen* screen = enter();
    drag({600, 500}, {300, 500}, 10);
    EXPECT_FLOAT_EQ(screen->strip->getPositionX(), -300);
    EXPECT_FLOAT_EQ(screen->strip->getPositionY(), 0);
    EXPECT_EQ(ScrollPosition, Vec2(-300, 0));

    // Far past the left bound: the strip stays at the last x inside [-1130, 10].
    touchDown({700, 500});
    // The strip starts at -300 and follows the finger from where it went down, at 700: here 500 -
    // 700 = -200 is added, at the next move -900, and at -129 it is -829, which gives -1129.
    touchMove({500, 500});   // -500
    touchMove({-200, 500});  // -1200: refused
    EXPECT_FLOAT_EQ(screen->strip->getPositionX(), -500);
    touchMove({-129, 500});  // exactly -1129
    EXPECT_FLOAT_EQ(screen->strip->getPositionX(), -1129);
    touchUp({-129, 500});
    EXPECT_EQ(ScrollPosition, Vec2(-1129, 0));

    drag({100, 400}, {1400, 400}, 10);  // +1300 would be 171: past the right bound
    // Only the bounds are checked, because where the strip stops depends on the size of the drag's
    // single steps.
    EXPECT_LE(screen->strip->getPositionX(), 10);
    EXPECT_GE(screen->strip->getPositionX(), -1130);
    EXPECT_EQ(runningName(), "LevelScreen");
}

TEST_F(LevelScreenTest, ASidewaysSwipeNeverStartsAnActivity) {
    ScopedTestActivity registered(2);
    LevelScreen* screen = enter();
    const Vec2 tile = tileCentre(screen, 2);
    // Exactly 20 in either direction is already a swipe, and 40 is well past it. The finger stays
    // on the tile's height, so the sideways distance alone makes the difference.
    for (float dx : {20.0f, -20.0f, 40.0f}) {
        touchDown(tile);
        touchMove(tile + Vec2(dx / 2, 0));
        touchMove(tile + Vec2(dx, 0));
        touchUp(tile + Vec2(dx, 0));
        advance(0.2f);
        EXPECT_EQ(LevelSelection, 0) << dx;
        EXPECT_TRUE(screen->touchListener->isEnabled());
    }
    touchDown(tile);
    touchMove(tile + Vec2(19, 0));
    touchUp(tile + Vec2(19, 0));  // under 20: still a tap
    EXPECT_EQ(LevelSelection, 2);
}

TEST_F(LevelScreenTest, TapsInTheFirstMomentAndBetweenTilesDoNothing) {
    ScopedTestActivity registered(1);
    LevelScreen* screen = enter(false);
    advance(1.0f);
    tap(tileCentre(screen, 1));
    // A tap during the entry must be dropped, not kept for later, so the selection is checked once
    // more time has gone by. With the next 0.2 s the screen has been up for 1.75 s, and the tap
    // after that is refused only for its place.
    advance(0.55f);
    EXPECT_EQ(LevelSelection, 0);
    advance(0.2f);
    // Columns 0 and 1 stand at x 108 and 338, rows 0 and 1 at y 816 and 667, so this point is
    // halfway between them.
    tap({223, 742});  // between columns 0 and 1, rows 0 and 1
    EXPECT_EQ(LevelSelection, 0);
    EXPECT_TRUE(screen->touchListener->isEnabled());
    EXPECT_EQ(countPlayed("tap sparkle 1.mp3") + countPlayed("tap sparkle 2.mp3") +
                  countPlayed("tap sparkle 3.mp3") + countPlayed("tap sparkle 4.mp3"),
              0u);
}

TEST_F(LevelScreenTest, ATileStartsItsActivityAndTheScrollSurvivesTheReturn) {
    ScopedTestActivity registered(8);
    LevelScreen* screen = enter();
    drag({600, 500}, {400, 500}, 8);  // -200: column 1 now at x 138
    ASSERT_EQ(ScrollPosition, Vec2(-200, 0));
    tap(tileCentre(screen, 8));
    EXPECT_EQ(LevelSelection, 8);
    // Both listeners are off as soon as a tile is chosen, so neither a second tap nor the back key
    // can ask for another scene while this one leaves.
    EXPECT_FALSE(screen->touchListener->isEnabled());
    EXPECT_FALSE(screen->keyListener->isEnabled());
    // One of four sounds is played, so the counts are added up and the test need not know which.
    EXPECT_EQ(countPlayed("tap sparkle 1.mp3") + countPlayed("tap sparkle 2.mp3") +
                  countPlayed("tap sparkle 3.mp3") + countPlayed("tap sparkle 4.mp3"),
              1u);
    ASSERT_TRUE(waitForScene("TestActivity", 3));
    EXPECT_TRUE(director()->getRunningScene() != nullptr);

    // A new level screen has to read the global ScrollPosition, as the strip that was scrolled
    // went with the old scene.
    director()->replaceScene(LevelScreen::createScene());
    runFrames(2);
    LevelScreen* back = runningLayer<LevelScreen>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->strip->getPosition(), Vec2(-200, 0));

    // Going through the main screen puts the strip back to its start, unlike a return from an
    // activity.
    director()->replaceScene(MainScreen::createScene());
    runFrames(2);
    EXPECT_EQ(ScrollPosition, Vec2(0, 0));
}

TEST_F(LevelScreenTest, ATileWithoutAnActivityLeavesTheScreenAnswering) {
    // The registry is shared by the tests, so the factory is kept and put back at the end. The
    // checks in between use EXPECT, which does not leave the test, so the last line is reached
    // after a failure too.
    const ActivitySceneFactory nine = activityFactory(9);
    unregisterActivity(9);
    LevelScreen* screen = enter();
    tap(tileCentre(screen, 9));
    // Long enough for a start to have happened; after it both listeners have to work again, or the
    // screen would be stuck.
    advance(1.5f);
    EXPECT_EQ(runningName(), "LevelScreen");
    EXPECT_TRUE(screen->touchListener->isEnabled());
    EXPECT_TRUE(screen->keyListener->isEnabled());
    if (nine) registerActivity(9, nine);
}

TEST_F(LevelScreenTest, ReplacePlayareaStartsOnlyRegisteredActivities) {
    ScopedTestActivity eighteen(18);
    ScopedTestActivity three(3);
    enter(false);
    // Numbers just outside 1 to 43, and a negative one, must leave the screen where it is.
    for (int n : {0, -1, 44}) {
        LevelSelection = n;
        LevelScreen::replacePlayarea();
        runFrames(2);
        EXPECT_EQ(runningName(), "LevelScreen") << n;
    }
    const ActivitySceneFactory five = activityFactory(5);
    unregisterActivity(5);
    // A number within the range but without a scene has to be turned down as well.
    LevelSelection = 5;
    LevelScreen::replacePlayarea();
    runFrames(2);
    EXPECT_EQ(runningName(), "LevelScreen");
    if (five) registerActivity(5, five);

    // The way in depends on the number: 18 is swapped in directly, so one frame is enough for it
    // to be running.
    LevelSelection = 18;  // no transition
    LevelScreen::replacePlayarea();
    runFrames(1);
    EXPECT_EQ(runningName(), "TestActivity");
    EXPECT_FALSE(director()->isInTransition());

    LevelSelection = 3;  // a 1 s circular fade
    LevelScreen::replacePlayarea();
    runFrames(1);
    EXPECT_TRUE(director()->isInTransition());
}

// The scenes without a number (the clothes cupboard) stand after tile 43.
TEST_F(LevelScreenTest, TheCupboardTileFollowsTile43AndOpensTheCupboardWithNoNumber) {
    LevelScreen* screen = enter();
    ASSERT_EQ(screen->namedTiles.size(), 1u);
    const auto& [name, tile] = screen->namedTiles[0];
    EXPECT_EQ(name, "PutMyClothAway");
    EXPECT_EQ(tile->getFileName(), "LevelScreen_Item_PutMyClothAway.png");
    // It takes the next free place after tile 43: index 43 is column 7, row 1, at x 1718 and y
    // 667.
    EXPECT_EQ(tile->getPosition(), Vec2(108 + 230 * 7, 667));

    // A number left over from an earlier activity; the 0 expected below shows that the tap clears
    // it.
    LevelSelection = 36;
    // At x 1718 the tile is out of reach at first. One drag moves the strip by 600, so it takes a
    // second to bring the last column in, up to the left bound.
    drag({700, 500}, {100, 500}, 10);
    drag({700, 500}, {100, 500}, 10);
    tap(worldCentre(tile));
    EXPECT_EQ(LevelSelection, 0);
    EXPECT_FALSE(screen->touchListener->isEnabled());
    EXPECT_EQ(countPlayed("tap sparkle 1.mp3") + countPlayed("tap sparkle 2.mp3") +
                  countPlayed("tap sparkle 3.mp3") + countPlayed("tap sparkle 4.mp3"),
              1u);
    advance(0.7f);
    EXPECT_TRUE(director()->isInTransition());  // the numbered tiles' wipe
    ASSERT_TRUE(waitForScene("PutMyClothAway", 3));
    EXPECT_EQ(LevelSelection, 0);
}

TEST_F(LevelScreenTest, HomeCalendarAndTheBackKeyLeaveTheScreen) {
    struct Case {
        const char* how;
        const char* next;
    };
    for (Case c :
         {Case{"home", "MainScreen"}, Case{"calendar", "AppreciationScreen"}, Case{"back", "MainScreen"}}) {
        // Each way out starts on a new level screen, since the round before has left it.
        LevelScreen* screen = enter();
        const std::string how = c.how;
        if (how == "back") {
            pressKey();
        } else {
            tap(worldCentre(how == "home" ? screen->homeButton : screen->calendarButton));
            // Checked for the two buttons only; the back key is just followed to the main screen.
            EXPECT_FALSE(screen->touchListener->isEnabled()) << c.how;
        }
        EXPECT_TRUE(waitForScene(c.next, 3)) << c.how;
    }
}

TEST_F(LevelScreenTest, IdleVocalSpeaksOneOfTheRemindersInTagVocal) {
    struct Case {
        int level;
        bool waiting;  // "She is waiting" is one of the lines
    };
    // For 11, 28 and 29 the line about someone waiting must not be chosen, while for 1 and for no
    // level at all (0) it has to turn up.
    for (Case c : {Case{11, false}, Case{28, false}, Case{29, false}, Case{1, true}, Case{0, true}}) {
        LevelSelection = c.level;
        // The line is picked at random, so 40 calls make it very unlikely that an allowed one is
        // missed, and give a forbidden one many chances to show.
        for (int i = 0; i < 40; ++i) {
            // A changed id after each call shows that a new sound was started and that TagVocal
            // follows it.
            const unsigned before = TagVocal;
            LevelScreen::idleVocal();
            EXPECT_NE(TagVocal, before);
        }
        const size_t waiting = countPlayed("She is waiting ,where are you_.mp3");
        EXPECT_EQ(waiting > 0, c.waiting) << c.level;
        // The log is emptied so that lines heard for one level are not counted for the next.
        stage::EventLog::instance().clear();
    }
}
