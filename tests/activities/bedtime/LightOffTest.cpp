/*
 * Drives activity 37, in which a single tap on the lamp decides everything, and times what follows
 * it. Touch is held back for the first 5.8 s, so the tests advance to about 6 s before the tap
 * that should count. From that tap on, the scene runs by itself through animations, particles and
 * recordings to the popup, and the tests measure those moments from the time read just after the
 * tap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/bedtime/LightOff.h"
#include "app/Globals.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/activities/bedtime/BedtimeFixture.h"
#include "toolkit/HintAnimation.h"

namespace {

class LightOffTest : public BedtimeFixture {
protected:
    void SetUp() override {
        BedtimeFixture::SetUp();
        open(37);
        scene = runningLayer<LightOff>();
        ASSERT_NE(scene, nullptr);
    }
    LightOff* scene = nullptr;
};

TEST_F(LightOffTest, BuildsTheDarkRoomWithTheLampOnAndTheGirlSleepy) {
    EXPECT_EQ(LevelSelection, 37);
    EXPECT_TRUE(sentScreen("Nuvelorima : LightOff"));
    EXPECT_TRUE(scene->room.lampLight->isVisible());
    EXPECT_EQ(scene->nightDimmer->getOpacity(), 255);
    EXPECT_EQ(scene->girl->getCurrent(1)->getAnimationName(), "Sleep_Idle_EB");
    EXPECT_FALSE(scene->sleepParticles->isActive());

    // Stops between the first recording and the hand's start at 5.8 s, so its scale must still be
    // 0; half a second later it must be larger.
    advance(5.5f);
    EXPECT_NEAR(firstPlayed("She is very sleepy and all set for the good night.mp3"), 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(scene->hint->getHand()->getScale(), 0);  // the hand waits
    advance(0.5f);
    EXPECT_NEAR(firstPlayed("Turn off the lamp.mp3"), 6.0f, 0.05f);
    EXPECT_GT(scene->hint->getHand()->getScale(), 0);  // and blinks on the lamp from 5.8 s
}

TEST_F(LightOffTest, TheLyingGirlFollowsEachIdleAnimationWithTheSleepyOnes) {
    runFrames(2);
    std::vector<std::string> queued;
    // Follows the track's queue from the playing entry through getNext to null. The second entry
    // is checked only for membership in idleAnimations, because any of them may be drawn.
    for (stage::TrackEntry* e = scene->girl->getCurrent(1); e; e = e->getNext())
        queued.push_back(e->getAnimationName());
    ASSERT_EQ(queued.size(), 4u);
    EXPECT_EQ(queued[0], "Sleep_Idle_EB");
    EXPECT_NE(std::find(scene->idleAnimations.begin(), scene->idleAnimations.end(), queued[1]),
              scene->idleAnimations.end());
    EXPECT_EQ(queued[2], "Sleep_Idle");
    EXPECT_EQ(queued[3], "Sleep_Idle_EB");
}

TEST_F(LightOffTest, TouchesInTheFirstFivePointEightSecondsAreNotDelivered) {
    // The early tap is dropped and not kept for later: the lamp is still on when the second tap
    // comes after 6 s.
    advance(5.5f);
    tapOn(scene->room.lamp);
    EXPECT_TRUE(scene->room.lampLight->isVisible());
    advance(0.5f);
    tapOn(scene->room.lamp);
    EXPECT_FALSE(scene->room.lampLight->isVisible());
}

TEST_F(LightOffTest, ATapAnywhereButTheLampDoesNothing) {
    advance(6);
    tapOn(scene->girl);
    tapOn(scene->room.curtain);
    advance(1);
    EXPECT_TRUE(scene->room.lampLight->isVisible());
    EXPECT_TRUE(scene->touchListener->isEnabled());
    // firstPlayed is negative for a sound that has not been played.
    EXPECT_LT(firstPlayed("lamp on off.mp3"), 0);
}

TEST_F(LightOffTest, TheLampTapPutsHerToSleepOnATimedSequence) {
    advance(6);
    tapOn(scene->room.lamp);
    const float off = elapsed();
    EXPECT_FALSE(scene->room.lampLight->isVisible());
    EXPECT_GT(firstPlayed("lamp on off.mp3"), 0);
    EXPECT_EQ(scene->girl->getCurrent(1)->getAnimationName(), "Sleep_Lookaround");
    EXPECT_FALSE(scene->touchListener->isEnabled());
    EXPECT_TRUE(scene->keyListener->isEnabled());  // it stays on, without effect

    // The particles rise once "Sleep_Lookaround" (2.0 s) and "Yawn" (1.5 s) have played.
    advance(3.4f);
    EXPECT_FALSE(scene->sleepParticles->isActive());
    // The two animations last 2.0 + 1.5 = 3.5 s, so the checks at 3.4 and 3.6 s lie on either side
    // of the start.
    advance(0.2f);
    EXPECT_TRUE(scene->sleepParticles->isActive());

    // With 3.6 s gone, the popup at 8.5 s is 4.9 s away, inside the limit of 8.
    const float popup = runUntilPopup(8);
    ASSERT_GT(popup, 0);
    EXPECT_NEAR(popup - off, 8.5f, 0.05f);
    EXPECT_NEAR(firstPlayed("particle.mp3") - off, 6.0f, 0.05f);
    EXPECT_NEAR(firstPlayed("Good night Kiroa.mp3") - off, 4.5f, 0.05f);
    EXPECT_EQ(scene->girl->getCurrent(1)->getAnimationName(), "Sleep");
}

}  // namespace
