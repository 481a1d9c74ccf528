/*
 * Runs, pauses, stops and orphans actions on a node in a scene, then checks the node's action
 * count or the effect the actions had. Time moves only through advance, so a count read straight
 * after a stop shows that the stop needs no further frame.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace stage;

namespace {

using BusyFlags = NodeInSceneFixture;

}  // namespace

// A node that runs no action is "free"; the count is the game's busy flag.
TEST_F(BusyFlags, CountIncludesForeverAndPausedActionsAndDropsWhenOneEnds) {
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    node->runAction(DelayTime::create(0.6f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->pause();
    // A second is longer than the 0.6 s delay, so the delay would have ended here if paused time
    // counted towards it.
    advance(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->resume();
    advance(0.7f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // exactly one: the swing
}

TEST_F(BusyFlags, StopAllTakesEffectAtOnceAndLeavesChildrenAlone) {
    Node* child = Node::create();
    node->addChild(child);
    node->runAction(RepeatForever::create(MoveBy::create(0.5f, {0, 10})));
    node->runAction(FadeOut::create(0.5f));
    child->runAction(DelayTime::create(5));
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
}

TEST_F(BusyFlags, StopByTagStopsOneOfTwoWithTheSameTag) {
    for (int i = 0; i < 2; ++i) {
        Action* pulse = RepeatForever::create(ScaleTo::create(0.5f, 1.1f));
        pulse->setTag(5556);
        node->runAction(pulse);
    }
    node->stopActionByTag(5556);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The tag still finds the other pulse, so one call takes away a single match.
    EXPECT_NE(node->getActionByTag(5556), nullptr);
}

TEST_F(BusyFlags, RemovedNodeLosesItsActionsAndTheirCallBacksNeverRun) {
    bool called = false;
    node->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { called = true; })));
    node->removeFromParent();
    // The call back was due after 0.2 s, well inside this second.
    advance(1);
    EXPECT_FALSE(called);
}

TEST_F(BusyFlags, ActionsOfANodeStartWhenItsSceneIsEntered) {
    RefPtr<Node> loose(Node::create());
    loose->runAction(MoveBy::create(0.5f, {50, 0}));
    advance(1);
    EXPECT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose.get());
    // The second spent outside the scene used up none of the move, and its whole 0.5 s passes
    // here.
    advance(1);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 50);
}
