/*
 * Takes activity 43 through its three stages: the sweeper clears the web, the spray raises the
 * foam, and the napkin wipes away foam and smudge. Progress lives in the opacity of those sprites
 * and changes with moves of the finger, not with time. To save hundreds of moves, webDone and
 * foamDone set an opacity close to its limit and let one real move finish the stage. They depend
 * on each other, so a test calls openReady, webDone and foamDone in that order.
 */
#include <gtest/gtest.h>

#include "activities/chores/CleanWindow.h"
#include "engine/scene/Sprite.h"
#include "menus/ExitPopUp.h"
#include "tests/support/ActivityFixture.h"

using namespace stage;

namespace {

// Fingers that put each tool's tip on its target.
const Vec2 kSweeperOnWeb{691, 757};
// The finger is not the tool's tip, so this point is where the finger must be for the tip to touch
// the window.
const Vec2 kSprayOnWindow{424, 535};
const Vec2 kNapkinOnSmudge{293, 608};

class CleanWindowTest : public ActivityFixture {
protected:
    CleanWindowTest() : ActivityFixture({"chores"}) {}
    void SetUp() override {
        ActivityFixture::SetUp();
        for (const char* file : {"Mop sweep.mp3", "towel.mp3", "spray.mp3"}) provideFile(file);
    }
    CleanWindow* openReady() {
        open(43);
        advance(2.1f);  // the sweeper has arrived, touch is on
        return scene<CleanWindow>();
    }
    // Carries the stage's tool from its place to `finger`.
    void pick(CleanWindow* w, int tool, const Vec2& finger) {
        // The finger stays down, so the caller must lift it. The move to the target already counts
        // as one stroke when the tip lands there.
        downAt(centreOf(w->tools[tool]));
        moveTo(finger);
    }
    // Ends the web stage with one last move and waits for the spray to arrive.
    void webDone(CleanWindow* w) {
        // Low enough for the single move in pick to finish the web.
        w->web->setOpacity(6);
        pick(w, CleanWindow::kSweeper, kSweeperOnWeb);
        upAt(kSweeperOnWeb);
        // A fatal assertion in a helper leaves only the helper; the calling test would run on.
        ASSERT_EQ(w->currentStage, CleanWindow::kFoamStage);
        advance(2.1f);
    }
    // Returns without waiting, with the spray still leaving and the napkin not yet in. Tests that
    // need the napkin at rest advance 1.3 s, more than its 0.5 + 0.7 = 1.2 s.
    void foamDone(CleanWindow* w) {
        w->foam->setOpacity(250);
        pick(w, CleanWindow::kSpray, kSprayOnWindow);
        upAt(kSprayOnWindow);
        ASSERT_EQ(w->currentStage, CleanWindow::kSmudgeStage);
    }
};

TEST_F(CleanWindowTest, TheStagesComeInTheirOrderAndOnlyTheStagesToolCanBePicked) {
    CleanWindow* w = openReady();
    // The spray brought beside the sweeper before its stage is still not picked.
    w->tools[CleanWindow::kSpray]->setPosition(w->tools[CleanWindow::kSweeper]->getPosition());
    downAt(centreOf(w->tools[CleanWindow::kSweeper]));
    EXPECT_TRUE(w->carrying);
    EXPECT_EQ(w->carried, CleanWindow::kSweeper);
    upAt(centreOf(w->tools[CleanWindow::kSweeper]));
    advance(0.5f);
    EXPECT_EQ(w->currentStage, CleanWindow::kWebStage);
    EXPECT_EQ(w->tools[CleanWindow::kNapkin]->getPositionX(), -350) << "waits beyond the left edge";
}

TEST_F(CleanWindowTest, ToolsLeavingOrGoneCannotBePickedAndANapkinCaughtOnItsWayInComesHomeToItsPlace) {
    CleanWindow* w = openReady();
    webDone(w);
    // The sweeper left to the right: nothing there to pick.
    foamDone(w);
    // The spray is leaving: a touch on it picks nothing.
    runFrames(3);
    downAt(centreOf(w->tools[CleanWindow::kSpray]));
    EXPECT_FALSE(w->carrying);
    upAt(centreOf(w->tools[CleanWindow::kSpray]));
    // The napkin is caught half-way in (it waits 0.5 s, then slides 0.7 s).
    advance(0.8f);
    ASSERT_NE(w->tools[CleanWindow::kNapkin]->getActionByTag(CleanWindow::kSlideTag), nullptr);
    const Vec2 caught = centreOf(w->tools[CleanWindow::kNapkin]);
    downAt(caught);
    ASSERT_TRUE(w->carrying);
    EXPECT_EQ(w->carried, CleanWindow::kNapkin);
    // Picking has to stop the slide, or it would go on moving the napkin away from the finger.
    EXPECT_EQ(w->tools[CleanWindow::kNapkin]->getActionByTag(CleanWindow::kSlideTag), nullptr);
    // Home is the tool's resting place and not the point where it was caught, so letting go cannot
    // leave it half-way.
    EXPECT_EQ(w->home, CleanWindow::kToolRest);
    moveTo({600, 300});
    upAt({600, 300});
    advance(0.5f);
    EXPECT_EQ(w->tools[CleanWindow::kNapkin]->getPosition(), CleanWindow::kToolRest);
}

TEST_F(CleanWindowTest, TheFoamRisesOnlyOnMovesWithTheSprayTipOnTheWindow) {
    CleanWindow* w = openReady();
    webDone(w);
    pick(w, CleanWindow::kSpray, {700, 200});  // tip far from the window
    strokes({700, 200}, 20);
    EXPECT_EQ(w->foam->getOpacity(), 0);
    moveTo(kSprayOnWindow);
    EXPECT_EQ(w->foam->getOpacity(), 1);
    runFrames(30);  // held still
    EXPECT_EQ(w->foam->getOpacity(), 1);
    // The foam gains 1 for each move: 1 + 249 = 250, still short of the end. The next move takes
    // it to the full 255 and closes the stage, which also takes the spray from a finger that is
    // still down.
    strokes(kSprayOnWindow, 249);
    EXPECT_EQ(w->foam->getOpacity(), 250);
    EXPECT_EQ(w->currentStage, CleanWindow::kFoamStage);
    moveTo(kSprayOnWindow);
    EXPECT_EQ(w->foam->getOpacity(), 255);
    EXPECT_EQ(w->currentStage, CleanWindow::kSmudgeStage);
    EXPECT_FALSE(w->carrying);
}

TEST_F(CleanWindowTest, TheNapkinClearsFoamAndSmudgeTogether) {
    CleanWindow* w = openReady();
    webDone(w);
    foamDone(w);
    advance(1.3f);
    pick(w, CleanWindow::kNapkin, kNapkinOnSmudge);
    strokes(kNapkinOnSmudge, 100);
    EXPECT_EQ(w->foam->getOpacity(), w->smudge->getOpacity());
    EXPECT_LT(w->smudge->getOpacity(), 255);
    // With the move made in pick, at most 251 strokes have to bring both from 255 to 0.
    strokes(kNapkinOnSmudge, 150);
    EXPECT_EQ(w->smudge->getOpacity(), 0);
    EXPECT_EQ(w->foam->getOpacity(), 0);
    EXPECT_EQ(w->currentStage, CleanWindow::kFinished);
}

TEST_F(CleanWindowTest, TheBrushingSoundPlaysAtMostOncePerSixTenthsOfASecond) {
    CleanWindow* w = openReady();
    pick(w, CleanWindow::kSweeper, kSweeperOnWeb);
    // With the move in pick this makes 60 moves, one a frame. The sound plays at 0 and 0.6 s and
    // would next be due at 1.2 s, hence two.
    strokes(kSweeperOnWeb, 59);  // one second of moves over the web
    EXPECT_EQ(countPlayed("Mop sweep.mp3"), 2u);
    upAt(kSweeperOnWeb);
}

TEST_F(CleanWindowTest, DuringTheFinishTheLevelButtonOpensTheExitPopupFromTwoSecondsOn) {
    CleanWindow* w = openReady();
    webDone(w);
    foamDone(w);
    advance(1.3f);
    // Only the smudge is lowered; the foam is left as it is, and the stage still ends with the
    // next move.
    w->smudge->setOpacity(5);
    pick(w, CleanWindow::kNapkin, kNapkinOnSmudge);
    ASSERT_EQ(w->currentStage, CleanWindow::kFinished);
    const float finish = elapsed();
    upAt(kNapkinOnSmudge);
    advance(1.0f);
    tapOn(w->levelButton);
    advance(0.4f);
    EXPECT_EQ(exitPopup(), nullptr) << "touch is off for the first 2 s";
    // Waits up to 2.2 s after the finish, however long the first tap took, so the second tap falls
    // just after touch returns.
    advance(2.2f - (elapsed() - finish));
    tapOn(w->levelButton);
    advance(0.4f);
    EXPECT_NE(exitPopup(), nullptr);
}

TEST_F(CleanWindowTest, ThePopupComesThreePointTwoSecondsAfterTheLastStage) {
    CleanWindow* w = openReady();
    webDone(w);
    foamDone(w);
    advance(1.3f);
    w->smudge->setOpacity(5);
    pick(w, CleanWindow::kNapkin, kNapkinOnSmudge);
    const float finish = elapsed();
    upAt(kNapkinOnSmudge);
    // Two frames of tolerance; a popup that never came would give a negative time and fail here
    // too.
    EXPECT_NEAR(runUntilPopup(5) - finish, 3.2f, 2.0f / 60);
}

}  // namespace
