/*
 * Plays activity 33, where the ringing clock, the curtain and the sleeping girl must be tapped in
 * that order. The step counter starts at 0 and rises by one for each accepted tap, up to 3, when
 * touch and keys go off and the scene ends by itself. The helpers settle, silenceAlarm and
 * openCurtain each bring the scene to the next point and must be called in that order. The last
 * two tests leave the steps alone and time the idle reminder through the engine's event log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "activities/bedtime/WakeUpOnTime.h"
#include "app/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/activities/bedtime/BedtimeFixture.h"

namespace {

class WakeUpOnTimeTest : public BedtimeFixture {
protected:
    // The alarm's file is provided before open, because the ring starts 1 s into the scene and the
    // tests ask whether alarmId is still playing.
    void SetUp() override {
        BedtimeFixture::SetUp();
        provideFile("Clock Alarm.mp3");  // a found file keeps playing until it is stopped
        open(33);
        scene = runningLayer<WakeUpOnTime>();
        ASSERT_NE(scene, nullptr);
    }
    // Past the first 1.5 s without touch.
    void settle() { advance(2.0f); }
    // Needs settle first. The 1.2 s cover the overlay's shrinking and the recording that comes 1 s
    // after the tap.
    void silenceAlarm() {
        tapOn(scene->bigAlarmClock);
        advance(1.2f);
    }
    // Counts only at step 1, after silenceAlarm; the wait lets the curtain finish its slide.
    void openCurtain() {
        tapOn(scene->room.curtain);
        advance(1.2f);
    }
    // Game times at which the idle reminder spoke.
    std::vector<float> reminderTimes() const {
        // The reminder may speak any of four recordings, so all four names are collected. Times
        // are made relative to startTime to compare with elapsed.
        std::vector<float> times;
        for (const stage::LogEvent& e : stage::EventLog::instance().events()) {
            // rfind with position 0 can match only at the start, so this keeps the sound events
            // whose detail begins with "play".
            if (e.kind != "sound" || e.detail.rfind("play", 0) != 0) continue;
            if (e.name == "She is waiting ,where are you_.mp3" ||
                e.name == "Hey still more activities to go.mp3" || e.name == "Hey where are you_.mp3" ||
                e.name == "Still more things are left.mp3")
                times.push_back(static_cast<float>(e.time - startTime()));
        }
        return times;
    }

    WakeUpOnTime* scene = nullptr;
};

TEST_F(WakeUpOnTimeTest, BuildsTheMorningBedroomAndRingsAfterOneSecond) {
    EXPECT_EQ(LevelSelection, 33);
    EXPECT_TRUE(sentScreen("Nuvelorima : WakeUpOnTime"));
    EXPECT_FLOAT_EQ(scene->room.curtain->getPositionX(), 108);
    EXPECT_FALSE(scene->room.lampLight->isVisible());
    EXPECT_EQ(scene->room.alarmClock->getCurrent(1)->getAnimationName(), "Idle");
    EXPECT_EQ(scene->girl->getCurrent(1)->getAnimationName(), "Sleep");
    EXPECT_EQ(scene->sunlight->getOpacity(), 0);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.8f);

    advance(1.1f);
    EXPECT_NEAR(firstPlayed("Tap on the alarm clock to wake her up.mp3"), 1.0f, 0.05f);
    EXPECT_NEAR(firstPlayed("Clock Alarm.mp3"), 1.0f, 0.05f);
    EXPECT_TRUE(stage::AudioEngine::instance().isEffectPlaying(scene->alarmId));
}

TEST_F(WakeUpOnTimeTest, TouchesInTheFirstSecondAndAHalfAreNotDelivered) {
    // The taps come at about 1.2 and 1.7 s, on either side of the 1.5 s limit; the first has no
    // later effect.
    advance(1.2f);
    tapOn(scene->bigAlarmClock);
    EXPECT_EQ(scene->step, 0);
    advance(0.5f);
    tapOn(scene->bigAlarmClock);
    EXPECT_EQ(scene->step, 1);
}

TEST_F(WakeUpOnTimeTest, TapsOutOfTurnDoNothingWhileTheAlarmRings) {
    settle();
    const float curtainX = scene->room.curtain->getPositionX();
    tapOn(scene->room.curtain);
    tapOn(scene->girl);
    // Three seconds is longer than the 1.2 s a curtain slide is given elsewhere, so a wrongly
    // started one would have shown by now.
    advance(3.0f);
    EXPECT_EQ(scene->step, 0);
    EXPECT_FLOAT_EQ(scene->room.curtain->getPositionX(), curtainX);
    EXPECT_EQ(scene->girl->getCurrent(1)->getAnimationName(), "Sleep");
    EXPECT_TRUE(stage::AudioEngine::instance().isEffectPlaying(scene->alarmId));
    EXPECT_FLOAT_EQ(scene->alarmOverlay->getScale(), 1);
}

TEST_F(WakeUpOnTimeTest, ClockCurtainAndGirlInTurnWakeHerUp) {
    settle();
    tapOn(scene->bigAlarmClock);
    EXPECT_EQ(scene->step, 1);
    // The ring ends with the tap itself and does not wait for the overlay to shrink.
    EXPECT_FALSE(stage::AudioEngine::instance().isEffectPlaying(scene->alarmId));
    const float tapped = elapsed();
    advance(1.2f);
    EXPECT_FLOAT_EQ(scene->alarmOverlay->getScale(), 0);
    EXPECT_NEAR(firstPlayed("Open the curtains.mp3") - tapped, 1.0f, 0.05f);

    // The big clock keeps its box after the overlay shrank, but its turn is over.
    tapOn(scene->bigAlarmClock);
    EXPECT_EQ(scene->step, 1);

    const float curtainX = scene->room.curtain->getPositionX();
    tapOn(scene->room.curtain);
    EXPECT_EQ(scene->step, 2);
    EXPECT_GT(firstPlayed("Curtain Open.mp3"), 0);
    advance(1.2f);
    // 108 + 170 = 278, the place where the curtain hangs at the start of the evening scene.
    EXPECT_FLOAT_EQ(scene->room.curtain->getPositionX(), curtainX + 170);
    EXPECT_EQ(scene->sunlight->getOpacity(), 255);

    tapOn(scene->girl);
    EXPECT_EQ(scene->step, 3);
    EXPECT_EQ(scene->girl->getCurrent(1)->getAnimationName(), "Sleep_To_Wake");
    EXPECT_FALSE(scene->sleepParticles->isActive());
}

TEST_F(WakeUpOnTimeTest, AfterTheWakeUpTapTheBurstComesAtSevenAndThePopupAtNineSeconds) {
    settle();
    silenceAlarm();
    openCurtain();
    tapOn(scene->girl);
    const float woke = elapsed();
    EXPECT_FALSE(scene->touchListener->isEnabled());
    EXPECT_FALSE(scene->keyListener->isEnabled());

    // No more touches: the curtain and the clock stay as they are.
    tapOn(scene->room.curtain);
    EXPECT_EQ(scene->step, 3);

    // Twelve seconds leave room for the popup due 9 s after the tap; a negative result would mean
    // that none came.
    const float popup = runUntilPopup(12);
    ASSERT_GT(popup, 0);
    EXPECT_NEAR(popup - woke, 9.0f, 0.05f);
    EXPECT_NEAR(firstPlayed("particle.mp3") - woke, 7.0f, 0.05f);
    EXPECT_NEAR(firstPlayed("Thank you for waking her up.mp3") - woke, 6.0f, 0.05f);
    EXPECT_EQ(LevelSelection, 33);
}

TEST_F(WakeUpOnTimeTest, IdleReminderSpeaksAfterTwentySecondsWithoutTouch) {
    // Without any touch the reminder is due at 20, 40 and 60 s, so 41 s must hold exactly two.
    advance(41);
    std::vector<float> times = reminderTimes();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 20, 0.05f);
    EXPECT_NEAR(times[1], 40, 0.05f);
}

TEST_F(WakeUpOnTimeTest, IdleReminderSpeaksFifteenSecondsAfterTheLastTouch) {
    advance(10);
    tap(stage::Vec2(300, 700));  // nothing there: the touch only counts as attention
    const float lifted = elapsed();
    // The touch cancels the reminder due at 20 s and starts intervals of 15 s: two fit into 31 s
    // and a third, at 45 s, does not.
    advance(31);
    std::vector<float> times = reminderTimes();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0] - lifted, 15, 0.05f);
    EXPECT_NEAR(times[1] - lifted, 30, 0.05f);
}

}  // namespace
