/*
 * Checks the popup that ends an activity: when its high-five counts, what it stores and plays,
 * when its art is loaded and let go, and where its buttons lead. The usual path is an activity
 * scene that shows the popup, a tap on the hand, then the panel with its buttons.
 * TestActivity::nextSetup has to be filled before a scene is created, and LevelSelection, a
 * global, decides under which key the result is stored. Outcomes are read from the store, the
 * played sounds, the host calls and the name of the running scene.
 */
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "engine/core/Random.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/AppreciationPopup.h"
#include "menus/AppreciationScreen.h"
#include "tests/menus/MenuFixture.h"
#include "tests/menus/TestActivity.h"

using stage::Vec2;

namespace {

// The high-five test also taps (291, 217), which is 76 to the left and 76 below this point, and
// expects that to miss.
constexpr Vec2 kOnTheHand{367, 293};

// Keeps the activity in `scene`, because the popup is only its child and some tests need both.
class AppreciationPopupTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The setup is static and outlives a test, so it is reset in full before the level is set;
        // otherwise values from an earlier test would carry over.
        TestActivity::nextSetup = ActivitySetup{};
        TestActivity::nextSetup.levels = {12};
        TestActivity::instances = 0;
    }
    // Runs a new activity and shows its popup at once. The result is null when no child has the
    // tag or the child is of another type, so callers assert on it before use.
    AppreciationPopup* finishActivity() {
        runScene(TestActivity::createScene());
        scene = runningLayer<TestActivity>();
        scene->ShowAppreciation();
        return dynamic_cast<AppreciationPopup*>(scene->getChildByTag(kAppreciationPopupTag));
    }
    // High-five after the rise, then the character leaves and the panel pops up.
    void highFiveAndReveal(AppreciationPopup* popup) {
        // The rise has to be over first: a tap 0.5 s in is ignored, one after 1.2 s counts.
        advance(1.2f);
        tap(kOnTheHand);
        // The wait follows the length of the high-five animation, so a changed animation does not
        // break the tests; the further 1.1 s bring the panel to full scale.
        advance(popup->character->getAnimationDuration("Hi_Fi_Step_3") + 1.1f);
    }
    TestActivity* scene = nullptr;
};

}  // namespace

TEST_F(AppreciationPopupTest, TheHighFiveCountsOnlyOnTheHandAfterTheRiseAndOnlyOnce) {
    AppreciationPopup* popup = finishActivity();
    ASSERT_NE(popup, nullptr);
    advance(0.5f);
    tap(kOnTheHand);  // still rising
    EXPECT_EQ(storedInt("Tuesday12"), 0);
    // Together with the first 0.5 s this makes 1.2 s, so the misses below are due to the place of
    // the tap and no longer to the rise.
    advance(0.7f);
    tap({600, 700});  // away from the hand
    tap({291, 217});
    EXPECT_EQ(storedInt("Tuesday12"), 0);
    EXPECT_EQ(countPlayed("hificlapppp.mp3"), 0u);

    tap(kOnTheHand);
    // The key is the weekday followed by the level number, hence Tuesday12 for level 12.
    EXPECT_EQ(storedInt("Tuesday12"), popup->appreciationNumber);
    EXPECT_EQ(countPlayed("hificlapppp.mp3"), 1u);
    EXPECT_EQ(popup->character->getOpacity(), 254);
    EXPECT_FALSE(popup->touchListener->isEnabled());
    ASSERT_NE(popup->character->getCurrent(1), nullptr);
    EXPECT_EQ(popup->character->getCurrent(1)->getAnimationName(), "Hi_Fi_Step_3");

    LevelSelection = 13;  // a second high-five would write here
    // Enabling the listener by force shows that the popup itself remembers the high-five; with the
    // listener left off, the tap would prove nothing.
    popup->touchListener->setEnabled(true);
    tap(kOnTheHand);
    EXPECT_EQ(storedInt("Tuesday13"), 0);
    EXPECT_EQ(countPlayed("hificlapppp.mp3"), 1u);
}

TEST_F(AppreciationPopupTest, ItsArtIsAskedForOnceTheSceneIsInAndShowingItLoadsNothingNew) {
    stage::TextureCache& cache = stage::TextureCache::instance();
    runScene(TestActivity::createScene());
    scene = runningLayer<TestActivity>();
    ASSERT_NE(scene, nullptr);
    advance(2.5f);
    EXPECT_NE(cache.getTextureForKey("POP_Rays.png"), nullptr);
    // Counted after the art was asked for and before the popup is shown, so a picture first loaded
    // by the popup would raise the number.
    const size_t pictures = cache.size();
    scene->ShowAppreciation();
    auto* popup = dynamic_cast<AppreciationPopup*>(scene->getChildByTag(kAppreciationPopupTag));
    ASSERT_NE(popup, nullptr);
    runFrames(2);
    // Every picture it draws, its character's atlas page included, was asked for already.
    EXPECT_EQ(cache.size(), pictures);
}

TEST_F(AppreciationPopupTest, ItsArtIsLetGoOnceAnotherSceneIsAskedFor) {
    // Leaving before the popup showed, the scene holds its art no longer: the
    // next scene's pictures do not come on top of it. A window holds the next
    // scene back while its pictures load, the leaving one running on; asked
    // to leave before the art was asked for, it never asks.
    stage::TextureCache& cache = stage::TextureCache::instance();
    stage::Director* director = stage::Director::getInstance();
    // 2.5 s is after the scene has asked for the popup's art, 0.5 s is before.
    for (float secondsIn : {2.5f, 0.5f}) {
        // Without this the rays cached in the first round would still be found in the second,
        // which expects none.
        cache.removeAll();
        runScene(TestActivity::createScene());
        advance(secondsIn);
        // The gate never opens, and the 2.5 s advanced below stay under the 3.0 given here, so the
        // next scene is still held back when the checks run.
        director->setSceneGate([] { return false; }, 3.0);
        director->replaceScene(stage::Scene::create());
        // In the second round the leaving scene has now run 0.5 + 2.5 = 3 s, longer than the first
        // round needed to ask for the art, so a missing picture means the request was dropped and
        // not merely late.
        advance(2.5f);
        ASSERT_TRUE(director->isHoldingScene());
        stage::Texture2D* rays = cache.getTextureForKey("POP_Rays.png");
        if (secondsIn < 2)
            EXPECT_EQ(rays, nullptr) << "asked for after the scene was asked to leave";
        else {
            ASSERT_NE(rays, nullptr);
            // The cache may still keep the picture; what counts is that nothing else does.
            EXPECT_FALSE(stage::Texture2D::isHeldOutsideCache(rays->getId()));
        }
        // Lifts the gate and lets the held scene in, so the next round does not start with a scene
        // still waiting.
        director->setSceneGate(nullptr, 0);
        runFrames(1);
    }
}

TEST_F(AppreciationPopupTest, TheStoredValueIsTheTextThePanelShows) {
    // Fixed seeds make the random choice repeatable, and a failure names the seed that caused it.
    for (uint32_t seed : {1u, 2u, 3u, 77u, 4096u}) {
        stage::seedRandom(seed);
        AppreciationPopup* popup = finishActivity();
        ASSERT_NE(popup, nullptr);
        // The number runs from 1 to 20 while the text table starts at 0: 17 stands for the text at
        // index 16 and the sound AppreciationBigText_17.mp3.
        const int n = popup->appreciationNumber;
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 20);
        EXPECT_EQ(popup->textLabel->getString(),
                  AppreciationPopup::kAppreciationTexts[static_cast<size_t>(n - 1)]);
        highFiveAndReveal(popup);
        EXPECT_EQ(storedInt("Tuesday12"), n) << "seed " << seed;
        EXPECT_FLOAT_EQ(popup->panel->getScale(), 1.0f);
        advance(0.8f);
        EXPECT_EQ(countPlayed("AppreciationBigText_" + std::to_string(n) + ".mp3"), 1u);
    }
}

TEST_F(AppreciationPopupTest, ReplayStartsAFreshSceneOfTheSameActivity) {
    // Replay has to find a scene for level 12, so the test activity is registered under that
    // number.
    ScopedTestActivity registered(12);
    AppreciationPopup* popup = finishActivity();
    ASSERT_NE(popup, nullptr);
    highFiveAndReveal(popup);
    // Read before the tap, since the old activity may be gone once the new scene runs. A higher
    // serial then proves a new instance.
    const int before = scene->serial;
    tap(worldCentre(popup->replayButton));
    EXPECT_FALSE(popup->touchListener->isEnabled());
    advance(0.35f);
    ASSERT_TRUE(waitForScene("TestActivity"));
    TestActivity* fresh = runningLayer<TestActivity>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_GT(fresh->serial, before);
    EXPECT_EQ(fresh->getChildByTag(kAppreciationPopupTag), nullptr);
    EXPECT_EQ(LevelSelection, 12);
}

TEST_F(AppreciationPopupTest, MenuAsksForTheFullScreenAdAndLeadsToTheLevelScreen) {
    AppreciationPopup* popup = finishActivity();
    ASSERT_NE(popup, nullptr);
    highFiveAndReveal(popup);
    tap(worldCentre(popup->menuButton));
    advance(0.35f);
    EXPECT_TRUE(host().wasCalled("showInterstitialAd"));
    EXPECT_TRUE(waitForScene("LevelScreen"));
}

TEST_F(AppreciationPopupTest, TouchesOffThePanelButtonsAndTheBackKeyDoNothing) {
    AppreciationPopup* popup = finishActivity();
    ASSERT_NE(popup, nullptr);
    highFiveAndReveal(popup);
    tap({700, 60});
    advance(1.5f);
    // The back key is tried on its own after the tap has had 1.5 s to show an effect, so neither
    // can hide behind the other.
    pressKey();
    advance(1.0f);
    EXPECT_EQ(runningName(), "TestActivity");
    EXPECT_FALSE(host().wasCalled("showInterstitialAd"));
}

TEST_F(AppreciationPopupTest, LevelsFortyToFortyThreeSquashThePopup) {
    struct Case {
        int level;
        float scaleY;
    };
    for (Case c : {Case{39, 1.0f}, Case{40, 0.8f}, Case{43, 0.8f}, Case{0, 1.0f}}) {
        // The level is set before create() because the popup takes its scale from it while being
        // made. The cases put 39 and 40 on either side of the lower edge, and 43 is still
        // squashed.
        LevelSelection = c.level;
        AppreciationPopup* popup = AppreciationPopup::create();
        ASSERT_NE(popup, nullptr);
        EXPECT_FLOAT_EQ(popup->getScaleY(), c.scaleY) << c.level;
    }
}
