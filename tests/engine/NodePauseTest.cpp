/*
 * Pins down what pausing a node covers: the timers, actions and listeners it holds at that moment,
 * not those given to it later and not its children. The fixture puts a layer into a running scene;
 * the tests then drive time with advance and touches with tap. A counter shows whether a timer or
 * listener ran, a position how far an action got.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace stage;

namespace {

class Freezing : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene(Scene::create());
        layer = Layer::create();
        scene->addChild(layer);
    }
    // Ties the listener to the node, so pausing that node silences it. Returning false counts the
    // touch without claiming it. The counter must outlive the listener, which keeps the pointer.
    EventListenerTouchOneByOne* listen(Node* node, int* heard) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [heard](Touch*, Event*) {
            ++*heard;
            return false;
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    Scene* scene = nullptr;
    Layer* layer = nullptr;
};

}  // namespace

// The exit popup freezes the scene as it is: its timers, actions and
// listeners stop, and resume exactly where they were.
TEST_F(Freezing, PauseFreezesTimersActionsAndListenersThatExist) {
    Node* hand = Node::create();
    layer->addChild(hand);
    hand->runAction(MoveBy::create(1, {100, 0}));
    int fired = 0, heard = 0;
    layer->scheduleOnce([&](float) { ++fired; }, "EnableTouch", 1.0f);
    listen(layer, &heard);
    // Half of the one-second move and half of the one-second timer are used up when the freeze
    // begins.
    advance(0.5f);
    float x = hand->getPositionX();

    layer->pause();
    hand->pause();
    hand->pause();  // twice is harmless
    advance(2);
    tap({10, 10});
    EXPECT_EQ(hand->getPositionX(), x);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1u);  // a frozen action still counts

    layer->resume();
    hand->resume();
    // 0.5 + 0.45 = 0.95 s of running time, still short of one second; the 0.1 s below goes past
    // it. Had the 2 s of the freeze counted, both would already be over here.
    advance(0.45f);
    EXPECT_EQ(fired, 0);
    EXPECT_LT(hand->getPositionX(), 100);
    advance(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(hand->getPositionX(), 100);
    tap({10, 10});
    EXPECT_EQ(heard, 1);
}

TEST_F(Freezing, NodesThatHeldNothingRunWhatTheyAreGivenAfterTheFreeze) {
    Node* popup = Node::create();
    layer->addChild(popup);
    Node* yes = Node::create();
    Node* dimmer = Node::create();
    popup->addChild(yes);
    popup->addChild(dimmer);
    // The cast is needed because a braced list in a loop must hold a single type.
    for (Node* n : {static_cast<Node*>(layer), popup, yes, dimmer}) n->pause();

    yes->runAction(ScaleTo::create(0.1f, 0.9f));
    bool waited = false;
    dimmer->runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([&] { waited = true; })));
    int heard = 0;
    listen(popup, &heard);
    advance(0.5f);
    EXPECT_FLOAT_EQ(yes->getScale(), 0.9f);
    EXPECT_TRUE(waited);
    tap({1, 1});
    EXPECT_EQ(heard, 1);
}

// Whoever wants a whole subtree frozen has to pause each node, as the first test does with layer
// and hand.
TEST_F(Freezing, ChildrenAreNotFrozenWithTheirParent) {
    Node* child = Node::create();
    layer->addChild(child);
    child->runAction(MoveBy::create(0.5f, {10, 0}));
    layer->pause();
    advance(1);
    EXPECT_FLOAT_EQ(child->getPositionX(), 10);
}
