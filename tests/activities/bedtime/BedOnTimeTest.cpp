/*
 * Plays activity 34 from the girl sitting on her bed to her sleep, reading the scene's step
 * counter after the taps. SetUp builds a new scene for each test, advance moves game time, and the
 * helpers tap a target and wait out its animation. The step starts at -1, goes to -2 while the
 * clock overlay is open, then runs from 0 to 5, one for each accepted tap. A test must therefore
 * call settle, openClock and confirmTime in that order before it can reach the bedroom steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "activities/bedtime/BedOnTime.h"
#include "app/Globals.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/activities/bedtime/BedtimeFixture.h"

namespace {

class BedOnTimeTest : public BedtimeFixture {
protected:
    // A fatal assertion in SetUp makes gtest skip the test body, so the tests may use scene
    // without checking it for null.
    void SetUp() override {
        BedtimeFixture::SetUp();
        open(34);
        scene = runningLayer<BedOnTime>();
        ASSERT_NE(scene, nullptr);
    }
    // Past the first 8 s without touch.
    void settle() { advance(8.2f); }
    // A point of the clock overlay, in window design units.
    stage::Vec2 onClock(const stage::Vec2& overlayPoint) const {
        // The result depends on the overlay's current scale, so call this only after openClock has
        // let it grow to 1; at scale 0 all points fall together.
        return scene->clockOverlay->convertToWorldSpace(overlayPoint);
    }
    // Counts only after settle and at step -1. The half second lets the overlay grow from scale 0
    // to 1, which the tests check straight afterwards.
    void openClock() {
        tapOn(scene->room.wallClock);
        advance(0.5f);
    }
    // Takes the step from -2 to 0; the second of waiting covers the overlay's shrinking back to
    // scale 0.
    void confirmTime() {
        tapOn(scene->doneButton);
        advance(1.0f);
    }
    // Taps `node` and lets the step's animations and touch pause play out.
    void tapAndWait(stage::Node* node) {
        // Whether the tap was accepted is not checked here, so the same helper serves the taps
        // that must be refused.
        tapOn(node);
        advance(1.2f);
    }
    // Finds the emitter by type and z order 8, and gives null as long as no such child exists. The
    // test uses that null to prove that the particles have not begun.
    stage::ParticleSystem* sleepParticles() const {
        for (stage::Node* child : scene->getChildren())
            if (child->getLocalZOrder() == 8)
                if (auto* p = dynamic_cast<stage::ParticleSystem*>(child)) return p;
        return nullptr;
    }

    BedOnTime* scene = nullptr;
};

TEST_F(BedOnTimeTest, BuildsTheEveningBedroomWithTheGirlSittingOnHerBed) {
    EXPECT_EQ(LevelSelection, 34);
    EXPECT_TRUE(sentScreen("Nuvelorima : BedOnTime"));
    EXPECT_EQ(scene->step, -1);
    EXPECT_FLOAT_EQ(scene->room.curtain->getPositionX(), 278);
    EXPECT_TRUE(scene->room.lampLight->isVisible());
    EXPECT_EQ(scene->room.alarmClock->getCurrent(1)->getAnimationName(), "Idle2");
    EXPECT_TRUE(scene->seatedGirl->isVisible());
    EXPECT_FLOAT_EQ(scene->seatedGirl->getScaleX(), -0.8f);
    EXPECT_FALSE(scene->lyingGirl->isVisible());
    EXPECT_FALSE(scene->slippers->isVisible());
    EXPECT_FLOAT_EQ(scene->clockOverlay->getScale(), 0);
    EXPECT_EQ(scene->nightDimmer->getOpacity(), 0);

    advance(7.2f);
    EXPECT_NEAR(firstPlayed("sounddddd.mp3"), 1.0f, 0.05f);
    EXPECT_NEAR(firstPlayed("Tap on the alarm.mp3"), 7.0f, 0.05f);
}

TEST_F(BedOnTimeTest, NoTouchIsTakenInTheFirstEightSeconds) {
    // The first tap falls before the 8 s limit and the 0.3 s would show an overlay starting to
    // grow. The second comes after at least 7.5 + 0.3 + 0.5 = 8.3 s and is accepted.
    advance(7.5f);
    tapOn(scene->room.wallClock);
    advance(0.3f);
    EXPECT_EQ(scene->step, -1);
    EXPECT_FLOAT_EQ(scene->clockOverlay->getScale(), 0);
    advance(0.5f);
    tapOn(scene->room.wallClock);
    EXPECT_EQ(scene->step, -2);
}

TEST_F(BedOnTimeTest, EightTapsInTheirOrderPutHerToSleep) {
    settle();
    openClock();
    EXPECT_EQ(scene->step, -2);
    EXPECT_FLOAT_EQ(scene->clockOverlay->getScale(), 1);
    EXPECT_GT(firstPlayed("Set the time.mp3"), 0);

    // Turning a hand: its angle follows the finger around the hand's pivot.
    stage::Sprite* handA = scene->hands[0];
    const stage::Vec2 grab = worldCentre(handA);
    const stage::Vec2 to = onClock(stage::Vec2(520, 300));
    drag(grab, to, 6);
    const stage::Vec2 d = handA->getPosition() - scene->clockOverlay->convertToNodeSpace(to);
    // The angle is taken in the overlay's space, from the finger to the hand's position, turned
    // into degrees with the sign reversed, less 135. A finger straight left of the pivot gives d =
    // (+, 0), so 0 and a rotation of -135; one straight below gives 90 degrees, so -90 - 135 =
    // -225.
    EXPECT_NEAR(handA->getRotation(), std::atan2(d.y, d.x) * -57.29578f - 135, 0.01f);
    EXPECT_NEAR(scene->handAngles[0], handA->getRotation(), 0.001f);

    confirmTime();
    EXPECT_EQ(scene->step, 0);
    EXPECT_FLOAT_EQ(scene->clockOverlay->getScale(), 0);
    EXPECT_GT(firstPlayed("Remove the bed room slippers.mp3"), 0);

    // The slippers are still hidden on her feet; their box is the target.
    ASSERT_FALSE(scene->slippers->isVisible());
    tapAndWait(scene->slippers);
    EXPECT_EQ(scene->step, 1);
    EXPECT_TRUE(scene->slippers->isVisible());
    // The shoes on her feet are a slot of her skeleton, while the slippers on the floor are a
    // sprite; one must vanish as the other appears.
    EXPECT_FLOAT_EQ(scene->seatedGirl->findSlot("Sitt_Shoes")->getAlpha(), 0);

    tapAndWait(scene->seatedGirl);
    EXPECT_EQ(scene->step, 2);
    EXPECT_FALSE(scene->seatedGirl->isVisible());
    EXPECT_TRUE(scene->lyingGirl->isVisible());

    const float curtainX = scene->room.curtain->getPositionX();
    tapAndWait(scene->room.curtain);
    EXPECT_EQ(scene->step, 3);
    // From 278 this ends at 108, the position at which the morning scene of activity 33 starts.
    EXPECT_FLOAT_EQ(scene->room.curtain->getPositionX(), curtainX - 170);
    EXPECT_EQ(scene->nightDimmer->getOpacity(), 255);

    tapAndWait(scene->room.lamp);
    EXPECT_EQ(scene->step, 4);
    EXPECT_FALSE(scene->room.lampLight->isVisible());

    // A plain tapOn, since the times below count from this tap; the 1.2 s wait of tapAndWait would
    // put all of them off.
    tapOn(scene->lyingGirl);
    EXPECT_EQ(scene->step, 5);
    EXPECT_EQ(scene->lyingGirl->getCurrent(1)->getAnimationName(), "Sitting_To_Sleep");
    EXPECT_FALSE(scene->touchListener->isEnabled());
    EXPECT_FALSE(scene->keyListener->isEnabled());
    const float asleep = elapsed();

    // W: the seated girl's three animations (1.5 + 2.0 + 1.5 s) and 4 s.
    advance(8.9f);
    EXPECT_EQ(sleepParticles(), nullptr);
    // The sum is 9.0 s, so the checks at 8.9 and 9.1 s enclose the moment the emitter appears.
    advance(0.2f);
    EXPECT_NE(sleepParticles(), nullptr);

    // About 9.1 s have gone by, so the popup due at 13 s is 3.9 s away and well inside the limit
    // of 6.
    const float popup = runUntilPopup(6);
    ASSERT_GT(popup, 0);
    EXPECT_NEAR(popup - asleep, 13.0f, 0.05f);
    EXPECT_NEAR(firstPlayed("particle.mp3") - asleep, 10.0f, 0.05f);
    EXPECT_NEAR(firstPlayed("Kiroa is sleepy.mp3") - asleep, 8.0f, 0.05f);
}

// Each target tapped one step too early; nothing may move on.
TEST_F(BedOnTimeTest, ATapOutOfTurnDoesNothing) {
    settle();
    // At step -1 only the wall clock counts, so the three later targets must leave the step alone.
    tapAndWait(scene->room.curtain);
    tapAndWait(scene->room.lamp);
    tapAndWait(scene->slippers);
    EXPECT_EQ(scene->step, -1);

    openClock();
    confirmTime();
    tapAndWait(scene->room.curtain);  // she is not in bed yet
    tapAndWait(scene->seatedGirl);    // her slippers are still on
    EXPECT_EQ(scene->step, 0);
    EXPECT_TRUE(scene->seatedGirl->isVisible());

    tapAndWait(scene->slippers);
    tapAndWait(scene->seatedGirl);
    // At step 2 the curtain is due, so neither the girl nor the lamp may be accepted, although
    // both are in view.
    tapAndWait(scene->lyingGirl);  // the curtain is still open
    tapAndWait(scene->room.lamp);
    EXPECT_EQ(scene->step, 2);
    EXPECT_TRUE(scene->room.lampLight->isVisible());
}

TEST_F(BedOnTimeTest, WhileTheClockIsOpenOnlyItsHandsAndDoneReact) {
    settle();
    openClock();
    tapAndWait(scene->room.lamp);
    // A second tap on the wall clock must neither close the overlay nor start the step again.
    tapAndWait(scene->room.wallClock);
    EXPECT_EQ(scene->step, -2);
    EXPECT_FLOAT_EQ(scene->clockOverlay->getScale(), 1);
    EXPECT_TRUE(scene->room.lampLight->isVisible());
}

TEST_F(BedOnTimeTest, OnlyTheGrabbedHandTurnsAndNoneFollowsAfterTheFingerIsLifted) {
    settle();
    openClock();
    stage::Sprite* handA = scene->hands[0];
    stage::Sprite* handB = scene->hands[1];
    stage::Sprite* handC = scene->hands[2];
    // A point on hand B alone (hand A and C stand upright over the centre).
    drag(onClock(stage::Vec2(300, 325)), onClock(stage::Vec2(380, 150)), 6);
    EXPECT_NE(handB->getRotation(), 0);
    EXPECT_FLOAT_EQ(handA->getRotation(), 0);
    EXPECT_FLOAT_EQ(handC->getRotation(), 0);
    // Lifting the finger has to put the tag back; a hand still marked as held could follow the
    // next drag.
    for (stage::Sprite* hand : scene->hands) EXPECT_EQ(hand->getTag(), BedOnTime::kHandReleased);

    // A drag that starts off the hands turns nothing.
    const float b = handB->getRotation();
    drag(onClock(stage::Vec2(150, 150)), onClock(stage::Vec2(600, 600)), 6);
    EXPECT_FLOAT_EQ(handB->getRotation(), b);
    EXPECT_FLOAT_EQ(handA->getRotation(), 0);
    EXPECT_FLOAT_EQ(handC->getRotation(), 0);
}

}  // namespace
