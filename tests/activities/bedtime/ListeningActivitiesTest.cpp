// Story time and the prayer: the child only listens, and the popup comes at a
// fixed time that the exit popup's pause moves back by its length.
#include <gtest/gtest.h>

#include <string>

#include "activities/bedtime/SayPrayer.h"
#include "activities/bedtime/StoryTime.h"
#include "app/Globals.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/ActivityScene.h"
#include "menus/ExitPopUp.h"
#include "tests/activities/bedtime/BedtimeFixture.h"

namespace {

// One row of expectations for each listening activity; both parameterised tests read their times
// from it. All times count from entry, the same zero that firstPlayed and runUntilPopup use.
struct Listening {
    int level;
    const char* scene;
    const char* screen;
    const char* girlAnimation;
    const char* recording;
    float recordingAt;  // seconds after entry
    float burstAt;
    float popupAt;
};

// The story's burst comes 2 s before its popup, while the prayer's two times are equal.
const Listening kListening[] = {
    {35, "StoryTime", "Nuvelorima : StoryTime", "Read_Book", "duckling story.mp3", 3.2f, 55.2f, 57.2f},
    {36, "SayPrayer", "Nuvelorima : SayPrayer", "Pray", "bed time prayer.mp3", 1.0f, 13.65f, 13.65f},
};

class ListeningActivityTest : public BedtimeFixture, public ::testing::WithParamInterface<Listening> {
protected:
    ActivityScene* scene() const { return runningLayer<ActivityScene>(); }
    // Each scene keeps the girl in its own class, so the running layer is tried as one type and
    // then the other; null means that neither is running.
    stage::SkeletonAnimation* girl() const {
        if (auto* story = runningLayer<StoryTime>()) return story->girl;
        if (auto* prayer = runningLayer<SayPrayer>()) return prayer->girl;
        return nullptr;
    }
};

TEST_P(ListeningActivityTest, CompletesByItselfAtItsFixedTime) {
    const Listening& l = GetParam();
    open(l.level);
    ASSERT_EQ(runningName(), l.scene);
    EXPECT_EQ(LevelSelection, l.level);
    EXPECT_TRUE(sentScreen(l.screen));
    EXPECT_EQ(girl()->getCurrent(1)->getAnimationName(), l.girlAnimation);

    // Taps anywhere but the level button change nothing.
    advance(2);
    tap(stage::Vec2(384, 300));
    tapOn(girl());

    // The limit reaches past the due time, so a popup that comes a little late is still found and
    // fails on its time.
    const float popup = runUntilPopup(l.popupAt + 2);
    advance(0.1f);  // the prayer's burst shares the popup's moment
    EXPECT_NEAR(popup, l.popupAt, 0.05f);
    EXPECT_NEAR(firstPlayed(l.recording), l.recordingAt, 0.05f);
    EXPECT_NEAR(firstPlayed("particle.mp3"), l.burstAt, 0.05f);
    EXPECT_FALSE(scene()->touchListener->isEnabled());
    EXPECT_FALSE(scene()->keyListener->isEnabled());
}

TEST_P(ListeningActivityTest, PausingInTheExitPopupDelaysThePopupByThePause) {
    const Listening& l = GetParam();
    open(l.level);
    // Five seconds is after both recordings have started and before either burst, so the pause
    // falls in the middle of the wait.
    advance(5);
    tapOn(scene()->levelButton);
    advance(0.5f);
    ExitPopUp* exit = exitPopup();
    ASSERT_NE(exit, nullptr);
    // The scene froze when the press ended, 0.5 - 0.3 = 0.2 s before now.
    const float frozenAt = elapsed() - 0.2f;  // the press took 0.3 s of the 0.5 s
    advance(10);
    tapOn(exit->noButton);
    advance(1);
    EXPECT_EQ(exitPopup(), nullptr);
    // The scene stayed frozen until the press of No had played out (0.4 s).
    const float pause = (elapsed() - 1 + 0.4f) - frozenAt;

    const float popup = runUntilPopup(l.popupAt + 2);
    advance(0.1f);
    // The pause comes to about 0.2 + 10 + 0.4 = 10.6 s plus the length of the tap, which moves the
    // prayer's popup from 13.65 to roughly 24.3 s.
    EXPECT_NEAR(popup, l.popupAt + pause, 0.1f);
    EXPECT_NEAR(firstPlayed("particle.mp3"), l.burstAt + pause, 0.1f);
}

// gtest finds this overload by the argument's type and prints the scene's name in messages instead
// of the raw bytes of the struct.
void PrintTo(const Listening& l, std::ostream* os) {
    *os << l.scene;
}

// The scene names become part of the test names, so they must stay unique and made of characters
// gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Bedtime, ListeningActivityTest, ::testing::ValuesIn(kListening),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(BedtimeFixture, PrayerEndsWithTheGirlBackInHerIdlePose) {
    open(36);
    auto* prayer = runningLayer<SayPrayer>();
    ASSERT_NE(prayer, nullptr);
    // The checks at 13.5 and 13.8 s enclose the end of the prayer at 13.65 s.
    advance(13.5f);
    EXPECT_EQ(prayer->girl->getCurrent(1)->getAnimationName(), "Pray");
    advance(0.3f);
    EXPECT_EQ(prayer->girl->getCurrent(1)->getAnimationName(), "Idle_EB");
    EXPECT_TRUE(prayer->girl->getCurrent(1)->getLoop());
}

}  // namespace
