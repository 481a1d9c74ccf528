/*
 * Checks the popup that asks whether to leave an activity. Opening it freezes the scene below with
 * its actions, timers and sounds; No has to bring all of that back where it stopped, while Yes
 * stops the sounds, calls for the ads and goes to the level screen. Each test starts from a
 * running TestActivity and opens the popup through the level button, as a player would. TagVocal
 * holds the id of the current spoken line and MoreBTNExit points to the popup's promotion button;
 * both are globals.
 */
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "menus/ExitPopUp.h"
#include "menus/LevelScreen.h"
#include "menus/MoreAppBTNCommon.h"
#include "tests/menus/MenuFixture.h"
#include "tests/menus/TestActivity.h"
#include "toolkit/DesignScale.h"

using stage::Vec2;

namespace {

class ExitPopUpTest : public MenuFixture {
protected:
    // The sound file and the activity's setup are in place before the scene is created, since the
    // scene reads its setup from the static nextSetup.
    void SetUp() override {
        MenuFixture::SetUp();
        provideFile("Test instruction.mp3");
        TestActivity::nextSetup = ActivitySetup{};
        TestActivity::nextSetup.levels = {12};
        runScene(TestActivity::createScene());
        scene = runningLayer<TestActivity>();
    }
    // Taps the level button and waits out its press.
    ExitPopUp* openPopup() {
        tap(worldCentre(scene->levelButton));
        advance(0.35f);
        // The popup is looked up among the activity's children by type; null means the tap opened
        // none, so callers assert on the result.
        for (stage::Node* child : scene->getChildren())
            if (auto* popup = dynamic_cast<ExitPopUp*>(child)) return popup;
        return nullptr;
    }
    TestActivity* scene = nullptr;
};

}  // namespace

TEST_F(ExitPopUpTest, NoRestoresTheFrozenSceneExactly) {
    advance(2.0f);
    // The id is copied because TagVocal changes when another line is spoken, and the test has to
    // follow this one.
    const unsigned line = TagVocal;
    ASSERT_TRUE(stage::AudioEngine::instance().isEffectPlaying(line));
    ExitPopUp* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // Read only after the popup is up, as the spinner still turns during the 0.35 s of the
    // button's press.
    const float angle = scene->spinner->getRotation();
    EXPECT_TRUE(stage::AudioEngine::instance().isEffectPaused(line));

    // Ten seconds are twice the activity's 5 s timer, so a timer that ran on behind the popup
    // would have fired by now. None of the idle reminders may be heard in that time either.
    advance(10);
    EXPECT_FLOAT_EQ(scene->spinner->getRotation(), angle);
    EXPECT_FALSE(scene->timerFired);
    EXPECT_EQ(countPlayed("Hey where are you_.mp3") + countPlayed("Still more things are left.mp3") +
                  countPlayed("She is waiting ,where are you_.mp3") +
                  countPlayed("Hey still more activities to go.mp3"),
              0u);

    tap(worldCentre(popup->noButton));
    advance(0.45f);
    for (stage::Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<ExitPopUp*>(child), nullptr);
    // One more frame passes before the global pointer is checked, because it is cleared only when
    // the popup's button goes.
    runFrames(1);
    EXPECT_EQ(MoreBTNExit, nullptr);  // its button went with the popup
    EXPECT_TRUE(stage::AudioEngine::instance().isEffectPlaying(line));
    EXPECT_FALSE(stage::AudioEngine::instance().isEffectPaused(line));
    EXPECT_GT(scene->spinner->getRotation(), angle);
    // The 5 s timer had about 2.65 s left when the popup froze it.
    advance(2.1f);
    EXPECT_FALSE(scene->timerFired);
    // After the popup is gone 2.1 s are still short of the 2.65 s left, while 2.1 + 0.8 = 2.9 s
    // are past them. A timer started afresh at 5 s would fail here.
    advance(0.8f);
    EXPECT_TRUE(scene->timerFired);
    EXPECT_EQ(runningName(), "TestActivity");
}

TEST_F(ExitPopUpTest, NothingReachesTheSceneWhileItIsUp) {
    advance(1.5f);
    ExitPopUp* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    const int touches = scene->activityTouches;
    // The toy counts its touches in activityTouches, so a touch passing through the popup would
    // show there.
    tap(worldCentre(scene->toy));
    tap({700, 100});
    pressKey();
    advance(1.5f);
    // The back key is pressed again after a pause, so the result does not hang on a single moment
    // just after opening.
    pressKey();
    runFrames(2);
    EXPECT_EQ(scene->activityTouches, touches);
    EXPECT_EQ(runningName(), "TestActivity");
    EXPECT_TRUE(popup->touchListener->isSwallowTouches());
}

TEST_F(ExitPopUpTest, ASecondTapDuringThePressDoesNothing) {
    ExitPopUp* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    tap(worldCentre(popup->noButton));
    tap(worldCentre(popup->noButton));
    // Yes comes last on purpose: had it been accepted during No's press, the ad would be asked for
    // and the scene would change.
    tap(worldCentre(popup->yesButton));
    advance(0.6f);
    EXPECT_EQ(countPlayed("common pick.mp3"), 1u);
    EXPECT_EQ(runningName(), "TestActivity");
    EXPECT_FALSE(host().wasCalled("showInterstitialAd"));
}

TEST_F(ExitPopUpTest, YesLeavesForTheLevelScreenWithTheAdsAndKeepsEffectsSilent) {
    advance(1.5f);
    // Kept so that the same sound can be checked after Yes: it has to be stopped, not just paused.
    const unsigned line = TagVocal;
    ExitPopUp* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    tap(worldCentre(popup->yesButton));
    advance(0.45f);
    EXPECT_FALSE(stage::AudioEngine::instance().isEffectPlaying(line));
    // The ads are checked only now, about 0.55 s after the tap.
    advance(0.1f);
    EXPECT_TRUE(host().wasCalled("adshow"));
    EXPECT_TRUE(host().wasCalled("showInterstitialAd"));
    EXPECT_TRUE(waitForScene("LevelScreen"));
}

// A looping sound of a scene left with Yes (an alarm) used to stay paused and
// ring again when the next scene's popup said No.
TEST_F(ExitPopUpTest, NoInALaterSceneResumesOnlyThatScenesSounds) {
    stage::AudioEngine& sound = stage::AudioEngine::instance();
    const unsigned alarm = sound.playEffect("Test instruction.mp3", true);
    ExitPopUp* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    tap(worldCentre(popup->yesButton));
    ASSERT_TRUE(waitForScene("LevelScreen"));
    advance(1.7f);  // the level screen takes input again

    TestActivity::nextSetup.levels = {12};
    director()->replaceScene(TestActivity::createScene());
    ASSERT_TRUE(waitForScene("TestActivity"));
    scene = runningLayer<TestActivity>();
    // Started in the second scene and looping like the alarm, so the two differ only in the scene
    // they belong to.
    const unsigned own = sound.playEffect("Test instruction.mp3", true);
    popup = openPopup();
    ASSERT_NE(popup, nullptr);
    tap(worldCentre(popup->noButton));
    advance(0.45f);
    // No resumes what is paused, so the alarm stays silent only if Yes had ended it for good.
    EXPECT_FALSE(sound.isEffectPlaying(alarm));
    EXPECT_TRUE(sound.isEffectPlaying(own));
    EXPECT_FALSE(sound.isEffectPaused(own));
}

TEST_F(ExitPopUpTest, NoStandsWhereTheMoreAppsButtonWouldBeWithoutPromotion) {
    ExitPopUp* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // The buttons take their places while frames run, so each change of the promotion below is
    // followed by two frames as well.
    runFrames(2);
    EXPECT_EQ(popup->yesButton->getPosition(), designPosition(745, 520));
    EXPECT_EQ(popup->noButton->getPosition(), Vec2(887 + 140, 520));
    ASSERT_NE(MoreBTNExit, nullptr);
    EXPECT_EQ(MoreBTNExit->button->getPosition(), Vec2(1020, 520));
    EXPECT_FLOAT_EQ(MoreBTNExit->button->getGlobalZOrder(), kExitPopupGlobalZ);
    EXPECT_FLOAT_EQ(popup->noButton->getGlobalZOrder(), kExitPopupGlobalZ);

    // The flag alone is not enough. As long as the path leads to no image, No keeps the wider
    // place at 887 + 140 = 1027; with a real picture it moves back to 887 and makes room for the
    // promotion.
    isMoreAppShowFromService = true;
    MoreAppPath = (scratchDir() / "..").string();  // a folder is never an image
    runFrames(2);
    EXPECT_EQ(popup->noButton->getPosition(), Vec2(887 + 140, 520));
    MoreAppPath = stage::FileUtils::instance().fullPathForFilename("POP_menu.png");
    runFrames(2);
    EXPECT_TRUE(MoreBTNExit->button->isVisible());
    EXPECT_EQ(popup->noButton->getPosition(), designPosition(887, 520));
}
