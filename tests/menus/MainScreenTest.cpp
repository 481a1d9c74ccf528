#include <gtest/gtest.h>

#include "app/GameConfig.h"
#include "app/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/GrownUpsGate.h"
#include "menus/MainScreen.h"
#include "menus/SplashScreen.h"
#include "tests/menus/MenuFixture.h"
#include "toolkit/Captions.h"

using stage::Vec2;

namespace {

class MainScreenTest : public MenuFixture {
protected:
    // The layout the launch sets on every device: the screen squashes to 0.8.
    void SetUp() override {
        MenuFixture::SetUp();
        useLaunchLayout();
    }
    MainScreen* enter() {
        runScene(MainScreen::createScene());
        return runningLayer<MainScreen>();
    }
    static stage::AudioEngine& engine() { return stage::AudioEngine::instance(); }
    GrownUpsGate* findGate() const {
        for (stage::Node* child : director()->getRunningScene()->getChildren())
            if (auto* gate = dynamic_cast<GrownUpsGate*>(child)) return gate;
        return nullptr;
    }
};

}  // namespace

TEST_F(MainScreenTest, CreationResetsTheChoicesAndTheScrollAndStartsTheMusic) {
    SelectedDress = 3;
    SelectedHairband = 2;
    SelectedCap = 1;
    ScrollPosition = {-400, 0};
    MainScreen* screen = enter();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(SelectedDress + SelectedHairband + SelectedCap, 0);
    EXPECT_EQ(ScrollPosition, Vec2(0, 0));
    EXPECT_TRUE(host().wasCalled("showMore"));
    EXPECT_FALSE(host().wasCalled("mainScreenTrue"));
    advance(0.75f);
    EXPECT_EQ(countPlayed("main screen.mp3"), 1u);
    EXPECT_TRUE(host().wasCalled("mainScreenTrue"));
    EXPECT_EQ(screen->character->getCurrent(1) != nullptr, true);
}

TEST_F(MainScreenTest, TheSwitchesMuteEveryLaterEffectAndTheMusic) {
    provideFile("Some line.mp3");
    MainScreen* screen = enter();
    advance(2.7f);
    tap(worldCentre(screen->voiceSwitch));
    EXPECT_FALSE(isPlayVocal);
    EXPECT_FLOAT_EQ(engine().getEffectsVolume(), 0);
    EXPECT_EQ(screen->voiceSwitch->getFileName(), "VocalOff.png");
    engine().playEffect("Some line.mp3");
    ASSERT_FALSE(audio().effects().empty());
    EXPECT_FLOAT_EQ(audio().effects().back().volume, 0);
    tap(worldCentre(screen->musicSwitch));
    EXPECT_FALSE(isPlayBackground);
    EXPECT_FLOAT_EQ(engine().getBackgroundMusicVolume(), 0);
    EXPECT_EQ(screen->musicSwitch->getFileName(), "SoundOff.png");

    // A later screen starts with the switches as they were left, and stays silent.
    director()->replaceScene(MainScreen::createScene());
    runFrames(2);
    MainScreen* again = runningLayer<MainScreen>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->voiceSwitch->getFileName(), "VocalOff.png");
    EXPECT_EQ(again->musicSwitch->getFileName(), "SoundOff.png");
    EXPECT_FLOAT_EQ(engine().getEffectsVolume(), 0);

    advance(2.7f);
    tap(worldCentre(again->voiceSwitch));
    tap(worldCentre(again->musicSwitch));
    EXPECT_TRUE(isPlayVocal);
    EXPECT_TRUE(isPlayBackground);
    EXPECT_FLOAT_EQ(engine().getEffectsVolume(), 1);
    EXPECT_FLOAT_EQ(engine().getBackgroundMusicVolume(), 1);
    EXPECT_EQ(again->voiceSwitch->getFileName(), "VocalOn.png");
}

TEST_F(MainScreenTest, TheCaptionsSwitchIsKeptInTheStoreAcrossLaunches) {
    Captions::instance().setEnabled(false);
    MainScreen* screen = enter();
    EXPECT_EQ(screen->captionsSwitch->getFileName(), "CaptionsOff.png");
    advance(3);
    tap(worldCentre(screen->captionsSwitch));
    EXPECT_TRUE(Captions::instance().isEnabled());
    EXPECT_TRUE(store().getBoolForKey(Captions::kStoreKey));
    EXPECT_EQ(screen->captionsSwitch->getFileName(), "CaptionsOn.png");
    // The next launch reads the switch from the store before its first screen.
    Captions::instance().setEnabled(false);
    runScene(SplashScreen::createScene());
    EXPECT_TRUE(Captions::instance().isEnabled());
    tap(worldCentre(enter()->captionsSwitch));
    EXPECT_FALSE(store().getBoolForKey(Captions::kStoreKey));
    EXPECT_FALSE(Captions::instance().isEnabled());
}

TEST_F(MainScreenTest, TheTitleSpeaksAfterASecondAndAnswersTapsOnlyAfterFive) {
    MainScreen* screen = enter();
    advance(1.05f);
    EXPECT_EQ(countPlayed("nuvelorima.mp3"), 1u);
    advance(2.0f);
    tap(worldCentre(screen->title));
    EXPECT_EQ(countPlayed("nuvelorima.mp3"), 1u);
    advance(2.0f);
    EXPECT_EQ(screen->title->getOpacity(), 255);
    tap(worldCentre(screen->title));
    EXPECT_EQ(countPlayed("nuvelorima.mp3"), 2u);
    EXPECT_EQ(screen->title->getOpacity(), 254);
    tap(worldCentre(screen->title));
    EXPECT_EQ(countPlayed("nuvelorima.mp3"), 2u);
    advance(3.0f);
    EXPECT_EQ(screen->title->getOpacity(), 255);
}

TEST_F(MainScreenTest, OnlyTheFirstMainScreenOfAProcessIsSquashed) {
    enter();
    runFrames(1);
    EXPECT_FLOAT_EQ(director()->getRunningScene()->getScaleY(), 0.91f);
    EXPECT_FLOAT_EQ(stage::UserDefault::instance().getFloatForKey("Scale_Ratio"), 0.91f);
    EXPECT_TRUE(isFirstTimeScale);
    director()->replaceScene(MainScreen::createScene());
    runFrames(3);
    EXPECT_FLOAT_EQ(director()->getRunningScene()->getScaleY(), 1.0f);
}

TEST_F(MainScreenTest, TheCharacterIsBusyForThreeSecondsAfterATap) {
    MainScreen* screen = enter();
    advance(2.7f);
    const Vec2 body = worldCentre(screen->character);
    tap(body);
    EXPECT_EQ(countPlayed("MainScreen_Character_tap.mp3"), 1u);
    ASSERT_NE(screen->character->getCurrent(1), nullptr);
    EXPECT_EQ(screen->character->getCurrent(1)->getAnimationName(), "Tap");
    advance(1.0f);
    tap(body);
    EXPECT_EQ(countPlayed("MainScreen_Character_tap.mp3"), 1u);
    advance(2.1f);
    tap(body);
    EXPECT_EQ(countPlayed("MainScreen_Character_tap.mp3"), 2u);
}

TEST_F(MainScreenTest, PlayLeadsToTheLevelScreenWithTheAdWhenTheHostAsks) {
    for (bool ad : {false, true}) {
        isshowFullAdAtLevelScreenFromService = ad;
        host().clear();
        MainScreen* screen = enter();
        advance(2.7f);
        tap(worldCentre(screen->playButton));
        EXPECT_FALSE(screen->touchListener->isEnabled());
        EXPECT_EQ(countPlayed("tap sparkle 1.mp3"), ad ? 2u : 1u);
        advance(0.55f);
        EXPECT_EQ(host().wasCalled("showInterstitialAd"), ad);
        EXPECT_TRUE(waitForScene("LevelScreen"));
    }
}

TEST_F(MainScreenTest, ThePrivacyLinkOpensTheConfiguredAddressBehindTheGateAndBackAsksTheHost) {
    MainScreen* screen = enter();
    advance(1.1f);
    tap(worldCentre(screen->privacyLink));
    EXPECT_TRUE(host().urls().empty());
    GrownUpsGate* gate = findGate();
    ASSERT_NE(gate, nullptr);
    for (int digit : gate->asked()) tap(worldCentre(gate->keys[size_t(digit - 1)]));
    ASSERT_EQ(host().urls().size(), 1u);
    EXPECT_EQ(host().urls().front(), gameConfig().privacyPolicyUrl);
    runFrames(1);
    EXPECT_EQ(findGate(), nullptr);
    pressKey();
    EXPECT_TRUE(host().wasCalled("getInstance"));
    EXPECT_EQ(runningName(), "MainScreen");
}
