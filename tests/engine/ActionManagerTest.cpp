/*
 * Drives actions frame by frame and checks when they start, step, pause, stop and let go of their
 * nodes. Apart from the last test, which updates an ActionManager by hand, the tests run actions
 * on nodes and advance them with runFrames, where thirty frames make half a second. Probes write
 * their start and stop to a journal and counters count call backs, so an action that ends twice,
 * or fires after its node has gone, shows up as an extra entry or call.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Director.h"
#include "tests/engine/ActionTestKit.h"

using namespace stage;

namespace {

using Journal = std::vector<std::string>;

TEST_F(ActionTest, CountsIncludePausedAndForeverActionsAndStopAllEmptiesThemAtOnce) {
    Node* n = addNode();
    n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    n->runAction(DelayTime::create(5));
    runFrames(3);
    n->pause();
    runFrames(3);
    EXPECT_EQ(running(n), 2u);
    n->stopAllActions();
    // No frame runs between the stop and this count, so even paused actions must leave at once;
    // the resume below must not bring them back.
    EXPECT_EQ(running(n), 0u);
    n->resume();
    runFrames(3);
    EXPECT_EQ(running(n), 0u);
}

TEST_F(ActionTest, AFinishedActionIsRemovedAndStoppedOnceAtItsLastFrame) {
    Journal journal;
    Node* n = addNode();
    n->runAction(Probe::create(&journal, "p", 0.5f));
    // Half a second is 30 frames: after 29 the probe still counts, and the next one ends it. The
    // ten frames after that would expose a second stop.
    runFrames(29);
    EXPECT_EQ(running(n), 1u);
    runFrames(1);
    EXPECT_EQ(running(n), 0u);
    runFrames(10);
    EXPECT_EQ(journal, (Journal{"p:start", "p:stop"}));
}

// The stop hook (a sound that stops with its action) runs once, whichever way the action ends.
TEST_F(ActionTest, StopHookRunsExactlyOnceHoweverTheActionEnds) {
    struct Way {
        const char* name;
        std::function<void(Node*, Action*)> end;
    };
    // Each way is tried five frames into a probe of thirty, so in every case but the first the
    // stop comes from the call made here and not from the probe's time running out.
    const std::vector<Way> ways = {
        {"runs out", [this](Node*, Action*) { runFrames(60); }},
        {"stop by pointer", [](Node* n, Action* a) { n->stopAction(a); }},
        {"stop by tag", [](Node* n, Action*) { n->stopActionByTag(77); }},
        {"stop all", [](Node* n, Action*) { n->stopAllActions(); }},
        {"node removed", [](Node* n, Action*) { n->removeFromParent(); }},
        {"parent removed", [this](Node* n, Action*) { n->getParent()->removeFromParent(); }},
        {"scene replaced",
         [this](Node*, Action*) {
             // The new scene gets two frames to take over, still far short of the probe's own end.
             director()->replaceScene(Scene::create());
             runFrames(2);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Journal journal;
        Node* holder = addNode();
        Node* n = Node::create();
        holder->addChild(n);
        // Held here because the pointer is used again after the action has ended and its node may
        // have let go of it.
        RefPtr<Action> probe(Probe::create(&journal, "p", 0.5f));
        probe->setTag(77);
        n->runAction(probe.get());
        runFrames(5);
        RefPtr<Node> keep(n);  // so that the later calls below still have a node to talk to
        way.end(n, probe.get());
        // Long enough for a probe that wrongly survived to run out and write a second stop. The
        // two calls after it then ask to stop an action that has already ended, which must add
        // nothing either.
        runFrames(60);
        n->stopAction(probe.get());
        n->stopAllActions();
        EXPECT_EQ(journal, (Journal{"p:start", "p:stop"}));
        EXPECT_EQ(running(n), 0u);
        // The fixture's pointer would otherwise still name the scene that was just replaced.
        if (way.name == std::string("scene replaced")) scene = director()->getRunningScene();
    }
}

TEST_F(ActionTest, StopByTagStopsTheFirstActionWithThatTagOnly) {
    Node* n = addNode();
    Action* first = n->runAction(RepeatForever::create(ScaleTo::create(0.5f, 1.2f)));
    Action* second = n->runAction(RepeatForever::create(ScaleTo::create(0.5f, 0.8f)));
    first->setTag(5556);
    second->setTag(5556);
    n->stopActionByTag(5556);
    EXPECT_EQ(running(n), 1u);
    // Both tags were set after the actions were run, and the one left is the second, so the match
    // is taken in the order they were run.
    EXPECT_EQ(n->getActionByTag(5556), second);
    EXPECT_EQ(n->getActionByTag(1), nullptr);
}

TEST_F(ActionTest, ACallBackMayRemoveItsOwnNodeAndNothingAfterItRuns) {
    int after = 0;
    int other = 0;
    Node* n = addNode();
    Node* bystander = addNode();
    // The removal happens inside the sequence that is being stepped. It must cut off the counter
    // right behind it and also the node's other sequence, due at 0.2 s, while the bystander's at
    // 0.3 s still fires.
    n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([n] { n->removeFromParent(); }),
                                  counter(&after)));
    n->runAction(Sequence::create(DelayTime::create(0.2f), counter(&after)));
    bystander->runAction(Sequence::create(DelayTime::create(0.3f), counter(&other)));
    runFrames(60);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemoveSelfEndsTheSequenceItIsIn) {
    int after = 0;
    Node* n = addNode();
    // The counter sits directly behind RemoveSelf, so it would run in the same frame if the
    // sequence went on after its node was removed.
    n->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), RemoveSelf::create(), counter(&after)));
    runFrames(30);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTest, ACallBackMayStopOtherActionsAndRunNewOnes) {
    Journal journal;
    Node* a = addNode();
    Node* b = addNode();
    b->runAction(Probe::create(&journal, "b", 5));
    // A count that cannot occur here, so the check for 0 fails if the call back never ran.
    size_t countInside = 99;
    a->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                      b->stopAllActions();
                                      countInside = b->getNumberOfRunningActions();
                                      // Stopping has to come before the new move is run, or the
                                      // move would be stopped along with the sequence.
                                      a->stopAllActions();  // its own sequence, while it runs
                                      a->runAction(MoveBy::create(0.5f, {30, 0}));
                                  })));
    runFrames(6);
    EXPECT_EQ(countInside, 0u);
    EXPECT_EQ(journal, (Journal{"b:start", "b:stop"}));
    EXPECT_EQ(running(a), 1u);
    EXPECT_FLOAT_EQ(a->getPositionX(), 0);  // run during the frame: first step in the next one
    // The move covers 30 units in 30 frames, one a frame, so this frame gives 1 and the 29 after
    // it give exactly 30.
    runFrames(1);
    EXPECT_FLOAT_EQ(a->getPositionX(), 1);
    runFrames(29);
    EXPECT_EQ(a->getPositionX(), 30);
    EXPECT_EQ(running(a), 0u);
}

TEST_F(ActionTest, NodesRunInTheOrderOfTheirFirstActionAndActionsInTheOrderRun) {
    Journal journal;
    Node* x = addNode();
    Node* y = addNode();
    auto note = [&journal](const char* what) {
        return CallFunc::create([&journal, what] { journal.push_back(what); });
    };
    y->runAction(note("y1"));
    x->runAction(note("x1"));
    y->runAction(note("y2"));
    x->runAction(note("x2"));
    runFrames(1);
    // y2 was run after x1 but comes before it: actions are grouped by node, and y got its first
    // action before x did.
    EXPECT_EQ(journal, (Journal{"y1", "y2", "x1", "x2"}));
}

TEST_F(ActionTest, PausedNodeFreezesItsActionsAndResumesWhereTheyStood) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1, {60, 0}));
    runFrames(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
    n->pause();
    n->pause();  // twice is harmless
    runFrames(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
    // One resume undoes both pauses. The move goes at one unit a frame, so it stands at 30 through
    // the pause and needs the 30 frames below to reach 60.
    n->resume();
    runFrames(30);
    EXPECT_EQ(n->getPositionX(), 60);
    EXPECT_EQ(running(n), 0u);
}

TEST_F(ActionTest, PausingANodeWithoutActionsDoesNotFreezeActionsRunLater) {
    Node* n = addNode();
    // The pause finds no actions to hold and leaves no mark on the node, so the move run next
    // finishes in its usual 30 frames.
    n->pause();
    n->runAction(MoveBy::create(0.5f, {30, 0}));
    runFrames(30);
    EXPECT_EQ(n->getPositionX(), 30);
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    RefPtr<Node> n(Node::create());
    n->runAction(MoveBy::create(0.5f, {30, 0}));
    runFrames(10);
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n.get());
    // Exactly the length of the move: the ten frames before the node entered must not have
    // counted, nor may any be lost on entering.
    runFrames(30);
    EXPECT_EQ(n->getPositionX(), 30);
}

TEST_F(ActionTest, AnActionAlreadyRunningIsNotStartedOnASecondNode) {
    Node* a = addNode();
    Node* b = addNode();
    Action* move = MoveBy::create(1, {60, 0});
    a->runAction(move);
    // The move already belongs to a, so this call leaves b without an action and a undisturbed. A
    // clone is an action of its own and can run beside the original.
    b->runAction(move);
    EXPECT_EQ(running(a), 1u);
    EXPECT_EQ(running(b), 0u);
    b->runAction(move->clone());
    runFrames(60);
    EXPECT_EQ(a->getPositionX(), 60);
    EXPECT_EQ(b->getPositionX(), 60);
}

TEST_F(ActionTest, AnActionWhoseNodeWasRemovedNeverFiresAgain) {
    int calls = 0;
    Node* n = addNode();
    n->runAction(Sequence::create(DelayTime::create(0.5f), counter(&calls)));
    n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), counter(&calls))));
    // Three frames are 0.05 s, before either counter is due, so any call counted later would have
    // come after the removal.
    runFrames(3);
    n->removeFromParent();
    runFrames(120);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionTest, ANodeFreedWhileItHasActionsLeavesNothingBehind) {
    int calls = 0;
    {
        // Never added to the scene: its actions wait, and the pool frees it.
        Node* loose = Node::create();
        loose->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), counter(&calls))));
    }
    runFrames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

// The manager on its own, with plain nodes and hand-made frames.
TEST(ActionManagerAlone, RemovingEverythingDuringAnUpdateIsSafeAndImmediate) {
    // The director is shared by the whole process, so it is reset before and after this test.
    Director::getInstance()->reset();
    {
        Journal journal;
        RefPtr<Node> a(Node::create());
        RefPtr<Node> b(Node::create());
        // Empties the pool first, so that the nodes' lives rest on the two RefPtrs and not on a
        // later drain.
        AutoreleasePool::instance().drain();
        // Declared after the journal and the nodes, so it is destroyed before them: the late probe
        // is still running at the end, and stopping it writes to the journal.
        ActionManager manager;
        size_t countInside = 99;
        manager.addAction(Probe::create(&journal, "b", 1), b.get(), false);
        manager.addAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                               manager.removeAllActions();
                                               countInside = manager.getNumberOfRunningActions();
                                               manager.addAction(Probe::create(&journal, "late", 1), a.get(),
                                                                 false);
                                           })),
                          a.get(), false);
        manager.addAction(Probe::create(&journal, "a2", 1), a.get(),
                          true);  // the node is not paused: it has actions
        // Six frames are 0.1 s: enough for the call back at 0.05 s, far too short for the
        // one-second probes. The stops in the journal therefore come from removeAllActions, and
        // the late probe, added after it in the same call back, has only started.
        for (int i = 0; i < 6; ++i) manager.update(1.0f / 60);
        EXPECT_EQ(countInside, 0u);
        EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a.get()), 1u);
        EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(b.get()), 0u);
        EXPECT_EQ(journal, (Journal{"b:start", "a2:start", "b:stop", "a2:stop", "late:start"}));
        EXPECT_FALSE(manager.isTargetPaused(a.get()));
        manager.pauseTarget(a.get());
        EXPECT_TRUE(manager.isTargetPaused(a.get()));
    }
    // The manager's end stops what still ran.
    AutoreleasePool::instance().drain();
    Director::getInstance()->reset();
}

}  // namespace
