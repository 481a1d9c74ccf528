/*
 * Pins down when node timers fire, by stepping the main loop a known number of frames and counting
 * callbacks. Timers are named by a key within their node and go through the Director's scheduler,
 * so the tests can also check how many it still holds. The cases cover delays, repeats, replacing
 * a key, changes made from inside a callback, and what pausing, removing or entering a scene does
 * to pending timers. A frame is a sixtieth of a second, which is how seconds turn into the frame
 * counts used here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace stage;

namespace {

using Scheduling = NodeInSceneFixture;

struct Counter : Node {
    int updates = 0;
    void update(float) override { ++updates; }
    static Counter* create() {
        auto* c = new Counter();
        c->autorelease();
        return c;
    }
};

}  // namespace

TEST_F(Scheduling, OnceWithDelayZeroFiresOnTheNextTickNotInsideTheCall) {
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, "reset", 0);
    EXPECT_EQ(fired, 0);
    runFrames(1);
    EXPECT_EQ(fired, 1);
    runFrames(5);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(node->isScheduled("reset"));
}

// A timer added during a tick must not run in that same tick, even with delay 0; otherwise a
// callback that reschedules itself could keep one tick going forever.
TEST_F(Scheduling, OnceScheduledFromInsideATimerWaitsForTheNextTick) {
    std::vector<unsigned long> frames;
    node->scheduleOnce(
        [&](float) {
            frames.push_back(director()->getTotalFrames());
            node->scheduleOnce([&](float) { frames.push_back(director()->getTotalFrames()); }, "inner", 0);
        },
        "outer", 0);
    runFrames(3);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(Scheduling, OnceAfterADelayFiresWhenTheDelayHasPassed) {
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, "vocal", 1.0f);
    runFrames(59);
    EXPECT_EQ(fired, 0);
    runFrames(1);
    EXPECT_EQ(fired, 1);
    runFrames(120);
    EXPECT_EQ(fired, 1);
}

// The second call replaces callback, interval and delay, and the second already waited is not
// credited. The new first run is due 2 s after it and the next at 9.4 s; the checks look at 1.9,
// 2.1 and 9.5 s.
TEST_F(Scheduling, ReschedulingTheSameKeyKeepsOneTimerWithTheNewTiming) {
    int fired = 0;
    node->schedule([&](float) { ++fired; }, "idle", 7.4f, Scheduler::kRepeatForever, 5.0f);
    runFrames(60);  // 1 s into the 5 s first delay
    node->schedule([&](float) { ++fired; }, "idle", 7.4f, Scheduler::kRepeatForever, 2.0f);
    EXPECT_EQ(director()->getScheduler()->timerCount(), 1u);
    advance(1.9f);
    EXPECT_EQ(fired, 0);
    advance(0.2f);  // the new 2 s delay, counted from the reschedule
    EXPECT_EQ(fired, 1);
    advance(7.4f);
    EXPECT_EQ(fired, 2);
}

TEST_F(Scheduling, ABurstRescheduledWhilePendingStaysOneBurst) {
    int fired = 0;
    for (int i = 0; i < 5; ++i) node->scheduleOnce([&](float) { ++fired; }, "ResetTimer", 0);
    runFrames(3);
    EXPECT_EQ(fired, 1);
}

TEST_F(Scheduling, IntervalZeroRunsEveryFrameAndCallbackGetsFrameTime) {
    std::vector<float> dts;
    node->schedule([&](float dt) { dts.push_back(dt); }, "check", 0);
    runFrames(4);
    ASSERT_EQ(dts.size(), 4u);
    for (float dt : dts) EXPECT_NEAR(dt, kFrame, 1e-6);
}

// With no delay given, the first run comes after one interval, at frame 12, and the sixtieth at 60
// × 12 = 720. Slipping a single frame per run would already make it 780.
TEST_F(Scheduling, FifthOfASecondTimerKeepsTimeOverSixtyRuns) {
    int ticks = 0;
    unsigned long sixtiethAt = 0;
    node->schedule(
        [&](float) {
            if (++ticks == 60) sixtiethAt = director()->getTotalFrames();
        },
        "Timer", 0.2f);
    unsigned long start = director()->getTotalFrames();
    runFrames(12 * 60 + 5);
    EXPECT_EQ(sixtiethAt - start, 720u);  // 60 runs of 12 frames = 12 s
}

TEST_F(Scheduling, IntervalShorterThanAFrameRunsOncePerFrame) {
    int fired = 0;
    node->schedule([&](float) { ++fired; }, "Random_Animation", 0.01f, Scheduler::kRepeatForever, 0.5f);
    advance(0.5f);
    EXPECT_EQ(fired, 1);
    runFrames(10);
    EXPECT_EQ(fired, 11);
}

// A repeat of 2 means 1 + 2 = 3 runs, after which the timer removes itself.
TEST_F(Scheduling, RepeatCountsTheRunsAfterTheFirst) {
    int fired = 0;
    node->schedule([&](float) { ++fired; }, "three", 0.1f, 2, 0);
    advance(2);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(node->isScheduled("three"));
}

// Timers run in the order they were added, so "other" has had its turn when "self" drops all
// three, and "later" has not.
TEST_F(Scheduling, CallbackMayUnscheduleItselfAndOthers) {
    int self = 0, other = 0, later = 0;
    node->schedule([&](float) { ++other; }, "other", 0);
    node->schedule(
        [&](float) {
            ++self;
            node->unschedule("self");
            node->unschedule("other");
            node->unschedule("later");
        },
        "self", 0);
    node->schedule([&](float) { ++later; }, "later", 0);
    runFrames(5);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 1);  // ran before "self" in the first tick
    EXPECT_EQ(later, 0);  // unscheduled before its turn came
    EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
}

TEST_F(Scheduling, CallbackMayRemoveItsOwnNode) {
    int fired = 0;
    node->schedule(
        [&](float) {
            ++fired;
            node->removeFromParent();
        },
        "leave", 0);
    runFrames(3);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
}

TEST_F(Scheduling, TimersOfANodeStartWhenItsSceneIsEntered) {
    Node* loose = Node::create();
    // No parent holds the node yet, so this reference keeps it alive through the frames before it
    // joins the scene.
    loose->retain();
    int fired = 0;
    loose->scheduleOnce([&](float) { ++fired; }, "enter", 0.1f);
    advance(1);
    EXPECT_EQ(fired, 0);
    scene->addChild(loose);
    advance(0.1f);
    EXPECT_EQ(fired, 1);
    loose->release();
}

TEST_F(Scheduling, PausedTargetKeepsItsRemainingTime) {
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, "story", 1.0f);
    advance(0.5f);
    node->pause();
    advance(3);
    EXPECT_EQ(fired, 0);
    node->resume();
    // Half a second was used up before the pause, so this reaches 0.95 s of running time and the
    // next step 1.05 s; the 3 s paused do not count.
    advance(0.45f);
    EXPECT_EQ(fired, 0);
    advance(0.1f);
    EXPECT_EQ(fired, 1);
}

TEST_F(Scheduling, PerFrameUpdateRunsUntilUnscheduled) {
    Counter* c = Counter::create();
    scene->addChild(c);
    c->scheduleUpdate();
    runFrames(3);
    EXPECT_EQ(c->updates, 3);
    c->unscheduleUpdate();
    runFrames(3);
    EXPECT_EQ(c->updates, 3);
}

TEST_F(Scheduling, RemovedNodeNeverCallsBack) {
    // The reference outlives the removal, so the counter can still be read at the end.
    RefPtr<Counter> c(Counter::create());
    scene->addChild(c.get());
    c->scheduleUpdate();
    int fired = 0;
    c->schedule([&](float) { ++fired; }, "t", 0);
    c->removeFromParent();
    runFrames(3);
    EXPECT_EQ(c->updates + fired, 0);
}

// Both nodes use the key "a", which shows that keys are separate for each node.
TEST_F(Scheduling, UnscheduleAllStopsEveryTimerOfTheNodeOnly) {
    int mine = 0, theirs = 0;
    Node* other = Node::create();
    scene->addChild(other);
    node->schedule([&](float) { ++mine; }, "a", 0);
    node->schedule([&](float) { ++mine; }, "b", 0.5f);
    other->schedule([&](float) { ++theirs; }, "a", 0);
    node->unscheduleAllCallbacks();
    runFrames(60);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 60);
}

TEST_F(Scheduling, DirectorPauseStopsTimersUntilResume) {
    int fired = 0;
    node->schedule([&](float) { ++fired; }, "t", 0);
    director()->pause();
    runFrames(5);
    EXPECT_EQ(fired, 0);
    // The five frames spent paused are not made up for: five runs follow, not ten.
    director()->resume();
    runFrames(5);
    EXPECT_EQ(fired, 5);
}

// Pausing a node that has no timers leaves no mark on it, so a timer given afterwards runs at
// once. The next test shows the other case, where a paused timer already exists and a new one
// shares its pause.
TEST_F(Scheduling, FrozenNodeWithoutTimersRunsTimersGivenLater) {
    node->pause();
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, "later", 0.4f);
    advance(0.4f);
    EXPECT_EQ(fired, 1);
}

TEST_F(Scheduling, TimerAddedBesideFrozenTimersWaitsForResume) {
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, "frozen", 5);
    node->pause();
    node->scheduleOnce([&](float) { ++fired; }, "joins", 0.1f);
    advance(1);
    EXPECT_EQ(fired, 0);
    node->resume();
    advance(0.1f);
    EXPECT_EQ(fired, 1);
}
