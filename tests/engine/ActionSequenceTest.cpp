/*
 * Runs composed actions (sequences, spawns, repeats, endless loops and eases around them) on nodes
 * of a live scene and checks when their steps start, stop and fire. A test starts an action on a
 * fresh node, steps the engine a set number of frames, then compares call counters, journal
 * entries and the node's state. Frame counts assume 60 frames a second, so 0.1 s is 6 frames, and
 * many checks sit one frame before and one frame after a step is due. Counters and journals are
 * locals that the actions write to through pointers or references, so they must outlive the frames
 * being run.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "tests/engine/ActionTestKit.h"

using namespace stage;

namespace {

using Journal = std::vector<std::string>;

// --- zero-duration and instant steps ---------------------------------------------------

TEST_F(ActionTest, ZeroDurationStepsTakeNoTimeAndTheNextStepStartsInTheSameFrame) {
    Journal journal;
    int calls = 0;
    Node* n = addNode();
    // The four zero-length steps must use up none of the frame's 1/60 s, so the move gets it
    // whole: 60 units over 1 s puts x at 1 after one frame. If each step cost a frame, x would
    // still be 0.
    n->runAction(Sequence::create(Probe::create(&journal, "setAnimation"), DelayTime::create(0),
                                  Probe::create(&journal, "addAnimation"), counter(&calls),
                                  MoveBy::create(1, {60, 0})));
    runFrames(1);
    EXPECT_EQ(journal, (Journal{"setAnimation:start", "setAnimation:stop", "addAnimation:start",
                                "addAnimation:stop"}));
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 1);  // the move already took its first step
}

TEST_F(ActionTest, AZeroLengthEasedMoveArrivesAtItsFirstStep) {
    Node* n = addNode({10, 10});
    n->runAction(EaseBackInOut::create(MoveTo::create(0, {200, 300})));
    runFrames(1);
    // The comparison is exact: with no duration to spread the curve over, the first step has to
    // count as the end, where the back curve gives the target itself and not an overshoot.
    EXPECT_EQ(n->getPosition(), (Vec2{200, 300}));
    EXPECT_EQ(running(n), 0u);
}

TEST_F(ActionTest, InstantStepsInASequenceFireExactlyOnce) {
    int first = 0, middle = 0, last = 0;
    Node* n = addNode();
    n->runAction(Sequence::create(counter(&first), DelayTime::create(0.1f), counter(&middle), Show::create(),
                                  DelayTime::create(0.1f), counter(&last), nullptr));
    // The steps are done after 12 frames (0.2 s). The other 48 would expose a call-back that fires
    // again later.
    runFrames(60);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(middle, 1);
    EXPECT_EQ(last, 1);
}

TEST_F(ActionTest, AnEmptyOrNullPaddedSequenceIsHarmless) {
    int calls = 0;
    Node* n = addNode();
    n->runAction(Sequence::create());
    // Nulls before and after the call-back must be skipped, not taken as the end of the list; if
    // the leading null ended it, the count would stay 0.
    n->runAction(Sequence::create(nullptr, counter(&calls), nullptr));
    runFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(running(n), 0u);
}

TEST_F(ActionTest, TimersMadeOfDelaysKeepTime) {
    int ticks = 0;
    Node* n = addNode();
    n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.2f), counter(&ticks))));
    // 12 s at 0.2 s a pass is 60 ticks over 720 frames. A timer that dropped the small remainder
    // at each pass end would drift and miss ticks.
    advance(12);
    EXPECT_EQ(ticks, 60);
    int once = 0;
    n->runAction(Sequence::create(DelayTime::create(1), counter(&once)));
    // Frame 59 is just short of 1 s and frame 60 reaches it, so the two checks catch firing one
    // frame early as well as one frame late.
    runFrames(59);
    EXPECT_EQ(once, 0);
    runFrames(1);
    EXPECT_EQ(once, 1);
}

// --- eases over sequences ---------------------------------------------------------------

struct EaseCase {
    const char* name;
    // A plain function pointer, which lambdas without captures convert to. Their return type is
    // spelled out because a deduced one would be the concrete ease class, and that pointer type
    // would not match.
    ActionInterval* (*wrap)(ActionInterval*);
};

// With these curves progress can fall back or leave the range 0 to 1 before the end. Over a
// sequence, that could re-enter a finished step or reach the last one too soon, which the tests
// below rule out.
const std::vector<EaseCase> kBackwardsCurves = {
    {"bounce in-out", [](ActionInterval* a) -> ActionInterval* { return EaseBounceInOut::create(a); }},
    {"bounce in", [](ActionInterval* a) -> ActionInterval* { return EaseBounceIn::create(a); }},
    {"bounce out", [](ActionInterval* a) -> ActionInterval* { return EaseBounceOut::create(a); }},
    {"back in-out", [](ActionInterval* a) -> ActionInterval* { return EaseBackInOut::create(a); }},
    {"back in", [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); }},
    {"back out", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); }},
    {"elastic out", [](ActionInterval* a) -> ActionInterval* { return EaseElasticOut::create(a); }},
    {"elastic in-out", [](ActionInterval* a) -> ActionInterval* { return EaseElasticInOut::create(a); }},
};

// A press bounce: squash, grow back, wait, then replace the scene (once, at the very end).
TEST_F(ActionTest, EasedSequencesFireTheirTrailingCallBackOnceAtTheEnd) {
    for (const EaseCase& ease : kBackwardsCurves) {
        SCOPED_TRACE(ease.name);
        int calls = 0;
        unsigned long firedAt = 0;
        Node* n = addNode();
        // Read before the action starts, so the difference taken later counts the frames the
        // action needed.
        const unsigned long start = director()->getTotalFrames();
        n->runAction(ease.wrap(Sequence::create(ScaleTo::create(0.3f, 0.8f), ScaleTo::create(0.3f, 1.0f),
                                                DelayTime::create(0.3f), CallFunc::create([&] {
                                                    ++calls;
                                                    firedAt = director()->getTotalFrames();
                                                }))));
        // Three steps of 0.3 s end at frame 54. Running on to 80 shows that the call does not
        // repeat, and it also ends the action before the locals captured by reference go out of
        // scope.
        runFrames(80);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(firedAt - start, 54u);  // 0.9 s
        EXPECT_EQ(n->getScale(), 1.0f);
        EXPECT_EQ(running(n), 0u);
    }
}

TEST_F(ActionTest, EasedWaitThenCallBackFiresOnceAfterTheWholeWait) {
    for (const EaseCase& ease : kBackwardsCurves) {
        SCOPED_TRACE(ease.name);
        int calls = 0;
        int middle = 0;
        Node* n = addNode();
        n->runAction(
            ease.wrap(Sequence::create(ScaleTo::create(0.1f, 1.2f), counter(&middle),
                                       ScaleTo::create(0.1f, 1.0f), DelayTime::create(3), counter(&calls))));
        // 0.1 + 0.1 + 3 s is 192 frames. A curve that passes 1 early must not set off the last
        // call-back, so nothing may have fired at frame 191.
        runFrames(191);
        EXPECT_EQ(calls, 0);
        runFrames(1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(middle, 1);
        runFrames(30);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(ActionTest, EasedSequenceNeverGoesBackToAnEarlierStep) {
    for (const EaseCase& ease : kBackwardsCurves) {
        SCOPED_TRACE(ease.name);
        Journal journal;
        Node* n = addNode();
        // The outer probes cover just the first and last 5% of the 1 s total. A curve that rises
        // past 0.05 and dips again, or falls back below 0.95 near the end, would therefore show up
        // as a second start in the journal.
        n->runAction(ease.wrap(Sequence::create(Probe::create(&journal, "a", 0.05f),
                                                Probe::create(&journal, "b", 0.9f),
                                                Probe::create(&journal, "c", 0.05f))));
        runFrames(70);
        EXPECT_EQ(journal, (Journal{"a:start", "a:stop", "b:start", "b:stop", "c:start", "c:stop"}));
    }
}

TEST_F(ActionTest, EasedSpawnEndsEveryMemberExactly) {
    Node* n = addNode({0, 0});
    // The spawn lasts as long as its longest member, 0.5 s or 30 frames; the others are due
    // earlier, yet all three have to hold their exact end values when the curve finishes.
    n->runAction(EaseBounceInOut::create(Spawn::create(
        MoveTo::create(0.5f, {384, 512}), ScaleTo::create(0.3f, 0.25f), RotateBy::create(0.4f, 90))));
    runFrames(30);
    EXPECT_EQ(n->getPosition(), (Vec2{384, 512}));
    EXPECT_EQ(n->getScale(), 0.25f);
    EXPECT_EQ(n->getRotation(), 90.0f);
    EXPECT_EQ(running(n), 0u);
}

TEST_F(ActionTest, EasedRepeatForeverOfASequenceKeepsPulsing) {
    int passes = 0;
    Node* n = addNode();
    n->runAction(RepeatForever::create(EaseBounceInOut::create(
        Sequence::create(ScaleTo::create(0.5f, 0.8f), ScaleTo::create(0.5f, 1.0f), counter(&passes)))));
    // Each pass lasts 1 s, so three are complete. The call-back closes the eased sequence and must
    // count once per pass even though the bounce curve goes back on itself.
    advance(3);
    EXPECT_EQ(passes, 3);
    EXPECT_FLOAT_EQ(n->getScale(), 1.0f);  // the fourth pass has just begun
    EXPECT_EQ(running(n), 1u);
}

// --- spawn ------------------------------------------------------------------------------

TEST_F(ActionTest, SpawnRunsMembersOfDifferentDurationsTogether) {
    int calls = 0;
    Node* n = addNode({100, 100});
    n->runAction(
        Spawn::create(JumpBy::create(0.5f, {0, 0}, 100, 1), RotateBy::create(0.3f, 360), counter(&calls)));
    runFrames(1);
    EXPECT_EQ(calls, 1);
    // This makes 18 frames, or 0.3 s: the rotation is done while the jump is 60% through and still
    // more than half its height up.
    runFrames(17);
    EXPECT_EQ(n->getRotation(), 360.0f);
    EXPECT_GT(n->getPositionY(), 150);
    runFrames(12);
    EXPECT_EQ(n->getPosition(), (Vec2{100, 100}));
    EXPECT_EQ(running(n), 0u);
    EXPECT_EQ(calls, 1);
}

// --- repeat -----------------------------------------------------------------------------

TEST_F(ActionTest, RepeatRunsItsPassesInARow) {
    Journal journal;
    int calls = 0;
    Node* n = addNode();
    n->runAction(Repeat::create(Sequence::create(Probe::create(&journal, "p", 0.1f), counter(&calls)), 3));
    // A pass takes 6 frames, so three take 18, and at frame 17 the third is still open. The same
    // probe is started afresh for each pass, hence the three start and stop pairs.
    runFrames(17);
    EXPECT_EQ(calls, 2);
    runFrames(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(running(n), 0u);
    EXPECT_EQ(journal, (Journal{"p:start", "p:stop", "p:start", "p:stop", "p:start", "p:stop"}));
}

TEST_F(ActionTest, RepeatCountZeroDoesNothing) {
    int calls = 0;
    Node* hand = addNode({50, 50});
    hand->runAction(Repeat::create(Sequence::create(MoveBy::create(0.5f, {100, 0}), counter(&calls)), 0));
    runFrames(60);
    EXPECT_EQ(hand->getPosition(), (Vec2{50, 50}));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(running(hand), 0u);
}

TEST_F(ActionTest, RepeatCountMinusOneIsPracticallyForever) {
    int passes = 0;
    Node* hand = addNode({50, 50});
    // The cast wraps -1 to the largest unsigned value, 4294967295 with 32 bits. At 1 s a pass that
    // is about 136 years, so after 30 s the action must still be running.
    hand->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {-100, 0}), counter(&passes)),
        static_cast<unsigned>(-1)));
    advance(30);
    EXPECT_EQ(running(hand), 1u);
    EXPECT_EQ(passes, 30);
    EXPECT_NEAR(hand->getPositionX(), 50, 0.01f);
}

TEST_F(ActionTest, RepeatOfAnInstantActionRunsEveryPassInOneStep) {
    int calls = 0;
    Node* n = addNode();
    // Each pass has zero length, so none waits for the next frame and the five calls come in one
    // step.
    n->runAction(Repeat::create(counter(&calls), 5));
    runFrames(1);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(running(n), 0u);
}

// --- forever ----------------------------------------------------------------------------

TEST_F(ActionTest, AForeverActionCanBeTheLastStepOfASequence) {
    Node* arrow = addNode({100, 100});
    arrow->runAction(Sequence::create(Hide::create(), DelayTime::create(2), Show::create(),
                                      RepeatForever::create(Sequence::create(MoveBy::create(0.5f, {0, 20}),
                                                                             MoveBy::create(0.5f, {0, -20}))),
                                      nullptr));
    runFrames(1);
    EXPECT_FALSE(arrow->isVisible());
    // Frame 120 ends the 2 s wait: the arrow is shown and the loop begins with no time left over,
    // so y is still 100. Fifteen more frames are half of the 0.5 s rise, +10.
    runFrames(119);
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_FLOAT_EQ(arrow->getPositionY(), 100);
    runFrames(15);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), 110);
    // Ten whole 1 s loops bring the arrow back to the same point of its rise, y 110.
    advance(10);
    EXPECT_EQ(running(arrow), 1u);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), 110);
}

TEST_F(ActionTest, ASequenceEndingInAForeverSequenceNestsAndStepsAfterForeverAreDropped) {
    int never = 0;
    int passes = 0;
    Node* n = addNode();
    n->runAction(Sequence::create(
        DelayTime::create(0.5f),
        Sequence::create(DelayTime::create(0.5f),
                         RepeatForever::create(Sequence::create(DelayTime::create(0.25f), counter(&passes)))),
        counter(&never)));
    // The two nested waits take 1 s, which leaves 1 s for passes of 0.25 s: four. The endless step
    // never finishes, so the outer call-back behind it is not reached.
    advance(2);
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(never, 0);
    EXPECT_EQ(running(n), 1u);
}

TEST_F(ActionTest, RepeatForeverCarriesLeftOverTimeIntoTheNextPass) {
    Node* n = addNode();
    n->runAction(RepeatForever::create(RotateBy::create(0.25f, 90)));
    // 10 s holds 40 passes of 90 degrees, 3600 in total or ten full turns. Time lost between
    // passes would leave the angle short.
    advance(10);
    EXPECT_NEAR(std::fmod(n->getRotation(), 360.0f), 0, 1e-3);
    int calls = 0;
    Node* m = addNode();
    // An endless instant action must give up the frame after one pass, unlike a counted repeat, or
    // the frame would never end.
    m->runAction(RepeatForever::create(counter(&calls)));
    runFrames(10);
    EXPECT_EQ(calls, 10);  // an instant pass once a frame
}

// Anything nested stops once with its outer action, wherever the stop comes from.
TEST_F(ActionTest, NestedStopHooksRunOnceWhenTheOuterActionIsStopped) {
    struct Wrapper {
        const char* name;
        Action* (*wrap)(Probe*);
    };
    const std::vector<Wrapper> wrappers = {
        {"sequence", [](Probe* p) -> Action* { return Sequence::create(DelayTime::create(0.05f), p); }},
        {"spawn", [](Probe* p) -> Action* { return Spawn::create(p, DelayTime::create(0.5f)); }},
        {"repeat", [](Probe* p) -> Action* { return Repeat::create(p, 3); }},
        {"ease", [](Probe* p) -> Action* { return EaseBounceInOut::create(p); }},
        {"forever", [](Probe* p) -> Action* { return RepeatForever::create(p); }},
        {"forever tail",
         [](Probe* p) -> Action* {
             return Sequence::create(DelayTime::create(0.05f), RepeatForever::create(p));
         }},
    };
    for (const Wrapper& w : wrappers) {
        SCOPED_TRACE(w.name);
        Journal journal;
        Node* n = addNode();
        n->runAction(w.wrap(Probe::create(&journal, "sound", 1)));
        // Twenty frames get past the 3-frame wait that some wrappers put first, but not to the end
        // of the 1 s probe. The stop in the journal must therefore come from the call below,
        // passed down through the wrapper.
        runFrames(20);
        n->stopAllActions();
        runFrames(5);
        EXPECT_EQ(journal, (Journal{"sound:start", "sound:stop"}));
    }
}

}  // namespace
