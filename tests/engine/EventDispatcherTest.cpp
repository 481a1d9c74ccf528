/*
 * Sends simulated taps, drags and key presses into a running scene and checks which listeners hear
 * them and in what order. Listeners are attached to nodes, and the order follows the scene graph,
 * front to back. A listener that returns true from onTouchBegan claims the touch and gets its
 * later phases; if it also swallows, the listeners behind it are left out. Most handlers append a
 * name and phase to one shared vector, which a test compares with the expected sequence and clears
 * before its next stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace stage;

namespace {

class TouchDelivery : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene(Scene::create());
    }

    // A node at z with a listener that writes "<name>:<phase>" into `heard`.
    EventListenerTouchOneByOne* listen(Node* parent, const std::string& name, int z, bool claims,
                                       bool swallows, Node** out = nullptr) {
        Node* node = Node::create();
        parent->addChild(node, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // name and claims are captured by value because the handlers run after listen() has
        // returned; `this` gives them access to `heard`.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            heard.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + ":ended"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        // Handed out only to tests that go on to move, pause, resize or remove the node.
        if (out) *out = node;
        return l;
    }
    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    Scene* scene = nullptr;
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

}  // namespace

TEST_F(TouchDelivery, FrontMostNodeHearsFirst) {
    Node* back = Node::create();
    scene->addChild(back, 0);
    listen(back, "child", 0, false, false);  // drawn after its parent
    listen(scene, "front", 5, false, false);
    listen(scene, "behind", -1, false, false);
    listen(scene, "late", 0, false, false);  // same z as `back`, added after it
    tap({10, 10});
    // Delivery runs opposite to drawing: z 5 first, then the z 0 siblings with the later one
    // ahead, then z -1. `child` sits in the subtree of `back`, so `late` covers it and hears
    // first.
    EXPECT_EQ(heard, (Heard{"front:began", "late:began", "child:began", "behind:began"}));
}

TEST_F(TouchDelivery, GlobalZOrderRanksBeforeTheTree) {
    Node* popupPart = nullptr;
    listen(scene, "scene", 10, false, false);
    listen(scene, "popup", -5, false, false, &popupPart);
    popupPart->setGlobalZOrder(500);
    tap({10, 10});
    // Global z 500 puts popup ahead of scene, although its local z is -5 against 10.
    EXPECT_EQ(heard, (Heard{"popup:began", "scene:began"}));
}

TEST_F(TouchDelivery, SwallowingClaimStopsTheRestButARefusalDoesNot) {
    listen(scene, "popup", 10, true, true);
    listen(scene, "scene", 0, true, false);
    tap({1, 1});
    // scene would claim the touch too, but popup both claims and swallows it, so scene never sees
    // it begin.
    EXPECT_EQ(heard, (Heard{"popup:began", "popup:ended"}));

    heard.clear();
    Node* refusing = nullptr;
    auto* l = listen(scene, "refuser", 20, false, true, &refusing);
    (void)l;
    tap({1, 1});
    // Swallowing takes effect only together with a claim. refuser has the flag set but returns
    // false, so the touch goes on to popup, which is still in place and stops it there.
    EXPECT_EQ(heard, (Heard{"refuser:began", "popup:began", "popup:ended"}));
}

TEST_F(TouchDelivery, NonSwallowingClaimLetsLowerListenersSeeTheTouch) {
    listen(scene, "popup", 10, true, false);
    listen(scene, "scene", 0, true, false);
    drag({0, 0}, {5, 5}, 1);
    // Each phase passes through all claimants, front to back, before the next phase starts.
    EXPECT_EQ(heard, (Heard{"popup:began", "scene:began", "popup:moved", "scene:moved", "popup:ended",
                            "scene:ended"}));
}

TEST_F(TouchDelivery, OnlyClaimedTouchesGetMovedAndEnded) {
    listen(scene, "claims", 1, true, false);
    listen(scene, "refuses", 0, false, false);
    drag({0, 0}, {9, 9}, 2);
    // The two steps of the drag give two moves, and both go to the claimant alone.
    EXPECT_EQ(heard,
              (Heard{"claims:began", "refuses:began", "claims:moved", "claims:moved", "claims:ended"}));
}

TEST_F(TouchDelivery, ListenersHearTouchesFarOutsideTheirNode) {
    Node* small = nullptr;
    listen(scene, "small", 0, true, false, &small);
    small->setContentSize({10, 10});
    // The dispatcher does not test the touch against the node's 10 x 10 size, so a handler that
    // cares about its bounds has to check them itself.
    tap({700, 1000});
    EXPECT_EQ(heard, (Heard{"small:began", "small:ended"}));
}

TEST_F(TouchDelivery, GlobalSwitchOffLosesEventsButKeepsTheClaim) {
    listen(scene, "scene", 0, true, false);
    touchDown({1, 1});
    dispatcher()->setEnabled(false);
    // This move is dropped for good, but the claim made at touchDown stays. That is why the move
    // and release sent after switching back on still arrive.
    touchMove({2, 2});
    EXPECT_EQ(heard, (Heard{"scene:began"}));
    dispatcher()->setEnabled(true);
    touchMove({3, 3});
    touchUp({3, 3});
    EXPECT_EQ(heard, (Heard{"scene:began", "scene:moved", "scene:ended"}));

    heard.clear();
    dispatcher()->setEnabled(false);
    tap({4, 4});
    dispatcher()->setEnabled(true);
    // The extra frames would give a queued event the chance to show up late.
    runFrames(2);
    EXPECT_TRUE(heard.empty());  // nothing was queued while off
}

TEST_F(TouchDelivery, GlobalSwitchSurvivesSceneChanges) {
    dispatcher()->setEnabled(false);
    director()->replaceScene(Scene::create());
    // Lets the scene change go through before the switch is read.
    runFrames(2);
    EXPECT_FALSE(dispatcher()->isEnabled());
}

TEST_F(TouchDelivery, DisabledListenerAndPausedNodeHearNothing) {
    Node* pausedNode = nullptr;
    auto* off = listen(scene, "off", 2, true, false);
    listen(scene, "paused", 1, true, false, &pausedNode);
    listen(scene, "on", 0, true, false);
    // Two separate ways to silence a listener: its own flag, and pausing the node it is attached
    // to. Neither affects `on`, which is behind both.
    off->setEnabled(false);
    pausedNode->pause();
    tap({1, 1});
    EXPECT_EQ(heard, (Heard{"on:began", "on:ended"}));

    heard.clear();
    off->setEnabled(true);
    pausedNode->resume();
    tap({1, 1});
    // Three listeners that claim without swallowing hear two phases each, 3 x 2 = 6.
    EXPECT_EQ(heard.size(), 6u);
}

TEST_F(TouchDelivery, ListenerAddedToAPausedNodeAfterTheFreezeHears) {
    Node* node = Node::create();
    scene->addChild(node);
    // Pausing silences the listeners a node has at that moment. The one below is attached
    // afterwards and is live at once, so the order of pause and attach decides whether it hears.
    node->pause();
    node->pause();  // twice is harmless
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("new:began");
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    tap({1, 1});
    EXPECT_EQ(heard, (Heard{"new:began"}));
}

TEST_F(TouchDelivery, SwallowAndEnabledMayChangeInsideHandlers) {
    auto* popup = listen(scene, "popup", 10, true, true);
    listen(scene, "scene", 0, true, false);
    // "No" on the exit popup: it stops swallowing while handling the touch.
    popup->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("popup:began");
        // The flag takes effect in the same delivery: although this handler claims the touch,
        // scene still hears it begin. A dispatcher that read the flag before calling the handler
        // would fail here.
        popup->setSwallowTouches(false);
        return true;
    };
    touchDown({1, 1});
    EXPECT_EQ(heard, (Heard{"popup:began", "scene:began"}));

    heard.clear();
    popup->onTouchEnded = [&](Touch*, Event*) {
        heard.push_back("popup:ended");
        popup->setEnabled(false);
    };
    touchUp({1, 1});
    tap({1, 1});
    // Both listeners claimed the first touch, so both hear its release. popup disables itself
    // during that release, which leaves the following tap to scene alone.
    EXPECT_EQ(heard, (Heard{"popup:ended", "scene:ended", "scene:began", "scene:ended"}));
}

TEST_F(TouchDelivery, HandlerThatRemovesItsNodeEndsDeliveryToIt) {
    Node* node = nullptr;
    auto* l = listen(scene, "gone", 1, true, false, &node);
    listen(scene, "stays", 0, true, false);
    l->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("gone:began");
        // The node goes away while its own handler is running. Returning true afterwards earns no
        // ended phase, and delivery still continues to `stays`.
        node->removeFromParent();
        return true;
    };
    tap({1, 1});
    EXPECT_EQ(heard, (Heard{"gone:began", "stays:began", "stays:ended"}));
    EXPECT_EQ(dispatcher()->listenerCount(node), 0u);
}

TEST_F(TouchDelivery, TouchLocationsAreDesignPointsWithTheViewFlippedInY) {
    Node* node = nullptr;
    auto* l = listen(scene, "n", 0, true, false, &node);
    Vec2 began, moved, start, previous, inView;
    l->onTouchBegan = [&](Touch* t, Event*) {
        began = t->getLocation();
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) {
        moved = t->getLocation();
        previous = t->getPreviousLocation();
        start = t->getStartLocation();
        inView = t->getLocationInView();
    };
    touchDown({100, 200});
    touchMove({110, 230});
    EXPECT_EQ(began, Vec2(100, 200));
    EXPECT_EQ(moved, Vec2(110, 230));
    EXPECT_EQ(previous, Vec2(100, 200));
    EXPECT_EQ(start, Vec2(100, 200));
    // Design points count y upwards and view points downwards in a window 1024 high, so 230
    // becomes 794; convertToGL turns it back.
    EXPECT_EQ(inView, Vec2(110, 1024 - 230));
    EXPECT_EQ(director()->convertToGL(inView), moved);
}

TEST_F(TouchDelivery, TouchIntoASquashedLayerInvertsItsTransform) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    layer->setScaleY(0.8f);
    // The layer squashes towards the window centre (y 512).
    Vec2 local = layer->convertToNodeSpace({384, 512 + 0.8f * 100});
    EXPECT_NEAR(local.x, 384, 1e-3);
    // World y 592 is 80 above the centre; undoing the 0.8 scale gives 100, hence 512 + 100 = 612.
    // x is not scaled.
    EXPECT_NEAR(local.y, 612, 1e-3);
    Vec2 world = layer->convertToWorldSpace({50, 1000});
    // Local y 1000 is 488 above the centre, which shrinks to 390.4 and gives 902.4.
    EXPECT_NEAR(world.y, 512 + 0.8f * (1000 - 512), 1e-3);
    Vec2 back = layer->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 50, 1e-3);
    EXPECT_NEAR(back.y, 1000, 1e-3);
}

TEST_F(TouchDelivery, BackKeyReachesEnabledKeyListenersFrontFirst) {
    std::vector<std::string> keys;
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a, 0);
    scene->addChild(b, 1);
    auto* la = EventListenerKeyboard::create();
    la->onKeyReleased = [&](KeyCode k, Event*) { keys.push_back(std::string("a:") + keyCodeName(k)); };
    auto* lb = EventListenerKeyboard::create();
    lb->onKeyReleased = [&](KeyCode k, Event*) { keys.push_back(std::string("b:") + keyCodeName(k)); };
    dispatcher()->addEventListenerWithSceneGraphPriority(la, a);
    dispatcher()->addEventListenerWithSceneGraphPriority(lb, b);
    pressKey(KeyCode::Back);
    // b has the higher z and hears first, and hearing the key does not keep it from a.
    EXPECT_EQ(keys, (Heard{"b:back", "a:back"}));

    keys.clear();
    lb->setEnabled(false);
    pressKey(KeyCode::Back);
    EXPECT_EQ(keys, (Heard{"a:back"}));

    keys.clear();
    // lb is still disabled from the step above, so pausing a leaves nobody to hear this press. The
    // second press has a resumed and tests the global switch instead.
    a->pause();
    pressKey(KeyCode::Back);
    a->resume();
    dispatcher()->setEnabled(false);
    pressKey(KeyCode::Back);
    EXPECT_TRUE(keys.empty());
}

TEST_F(TouchDelivery, CleanupRemovesTheNodesListeners) {
    Node* node = nullptr;
    listen(scene, "n", 0, true, false, &node);
    Node* child = nullptr;
    listen(node, "child", 0, true, false, &child);
    EXPECT_EQ(dispatcher()->listenerCount(child), 1u);
    // Only the parent is removed, yet the child's listener has to go as well, so the cleanup must
    // reach the whole subtree.
    node->removeFromParent();
    tap({1, 1});
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(dispatcher()->listenerCount(child), 0u);
}

TEST_F(TouchDelivery, ListenersOfOneNodeHearInTheOrderTheyWereAdded) {
    Node* layer = nullptr;
    auto* first = listen(scene, "first", 0, false, false, &layer);
    (void)first;
    auto* second = EventListenerTouchOneByOne::create();
    second->onTouchBegan = [this](Touch*, Event*) {
        heard.push_back("second:began");
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(second, layer);
    tap({1, 1});
    // On one node the earlier listener goes first, the reverse of siblings with equal z, where the
    // later one does.
    EXPECT_EQ(heard, (Heard{"first:began", "second:began"}));
}
