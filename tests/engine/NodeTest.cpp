/*
 * Covers the node tree from three sides: stored fields and child order, lifetime, and geometry.
 * The fixture supplies a running scene to hang nodes on. Lifetime tests use a node that logs its
 * own call-backs and run single frames, because autoreleased objects are freed when a frame ends.
 * Geometry tests compare boxes and converted points with values worked out by hand, within a small
 * tolerance where rounding is expected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace stage;

namespace {

class SceneGraph : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The scene is already running, so a node added to it enters at once, without waiting for
        // a frame.
        scene = runScene(Scene::create());
    }
    Scene* scene = nullptr;
};

// With the default anchor the position is the centre of the box, which the numbers in the box
// tests rely on.
Node* sized(float w, float h, Vec2 anchor = {0.5f, 0.5f}) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    n->setAnchorPoint(anchor);
    return n;
}

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

// Writes its life to a log owned by the test. The log must outlive the node, since the destructor
// writes to it too; the tests therefore declare the log first and run a frame to free the node
// before they end.
struct Lifecycle : Node {
    std::vector<std::string>* log = nullptr;
    std::string name;
    static Lifecycle* create(std::vector<std::string>* log, std::string name) {
        auto* n = new Lifecycle();
        n->log = log;
        n->name = std::move(name);
        // After this the pool holds the only reference. Unless a parent takes one of its own, the
        // node dies with the frame.
        n->autorelease();
        return n;
    }
    // This body runs before the base destructor lets go of the children, so a parent's line comes
    // before its child's.
    ~Lifecycle() override { log->push_back(name + ":destroyed"); }
    void onEnter() override {
        // The base runs first and passes the event on to the children, so their lines appear
        // before this node's own. The expected logs depend on that order, here and in the two
        // methods below.
        Node::onEnter();
        log->push_back(name + ":enter");
    }
    void onExit() override {
        Node::onExit();
        log->push_back(name + ":exit");
    }
    void cleanup() override {
        Node::cleanup();
        log->push_back(name + ":cleanup");
    }
};

}  // namespace

TEST_F(SceneGraph, FieldsReadBackExactlyAsSet) {
    Node* n = Node::create();
    EXPECT_EQ(n->getTag(), -1);
    EXPECT_EQ(n->getOpacity(), 255);
    n->setOpacity(254);
    n->setTag(5689);
    // Sets both axes; the next call then changes y alone, and getScale is expected to go on
    // answering with x.
    n->setScale(0.9f);
    n->setScaleY(0.91f);
    n->setColor({100, 100, 100});
    n->setLocalZOrder(-100);
    n->setGlobalZOrder(500);
    n->setRotation(-57.29578f);
    EXPECT_EQ(n->getOpacity(), 254);
    EXPECT_EQ(n->getTag(), 5689);
    // The floats are compared without tolerance on purpose: a setter must store its value, not a
    // converted one.
    EXPECT_EQ(n->getScaleX(), 0.9f);
    EXPECT_EQ(n->getScale(), 0.9f);
    EXPECT_EQ(n->getScaleY(), 0.91f);
    EXPECT_EQ(n->getColor(), (Color3B{100, 100, 100}));
    EXPECT_EQ(n->getLocalZOrder(), -100);
    EXPECT_EQ(n->getGlobalZOrder(), 500);
    EXPECT_EQ(n->getRotation(), -57.29578f);
    n->setVisible(false);
    EXPECT_EQ(n->getOpacity(), 254);  // visibility and opacity are independent
}

// The steps: b(0), a(1), c(1) is the sorted start. Moving b to z 1 puts it behind a and c, which
// were there before. Moving c to -1 brings it to the front and leaves a before b.
TEST_F(SceneGraph, ChildrenSortByZThenInsertionAndReorderMovesToTheBackOfItsZ) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    scene->addChild(a, 1);
    scene->addChild(b, 0);
    scene->addChild(c, 1);
    EXPECT_EQ(scene->getChildren(), (std::vector<Node*>{b, a, c}));
    a->setLocalZOrder(1);  // unchanged z keeps its place
    EXPECT_EQ(scene->getChildren(), (std::vector<Node*>{b, a, c}));
    scene->reorderChild(b, 1);
    EXPECT_EQ(scene->getChildren(), (std::vector<Node*>{a, c, b}));
    c->setLocalZOrder(-1);
    EXPECT_EQ(scene->getChildren(), (std::vector<Node*>{c, a, b}));
    EXPECT_EQ(scene->getChildrenCount(), 3u);
}

// Both children carry tag 1000, and the one earlier in child order wins. An unknown tag gives
// null, so callers have to check.
TEST_F(SceneGraph, ChildByTagFindsTheFirstMatch) {
    Node* first = Node::create();
    Node* second = Node::create();
    scene->addChild(first, 0, 1000);
    scene->addChild(second, 0, 1000);
    EXPECT_EQ(scene->getChildByTag(1000), first);
    EXPECT_EQ(scene->getChildByTag(5689), nullptr);
    second->setName("plate");
    EXPECT_EQ(scene->getChildByName("plate"), second);
}

// The second addChild has no effect: the child stays with its first parent and the other one gains
// nothing. To move a node, remove it first.
TEST_F(SceneGraph, AddingANodeWithAParentIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->addChild(child);
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(SceneGraph, RemovalRunsExitAndCleanupAndFreesTheSubtree) {
    std::vector<std::string> log;
    Lifecycle* parent = Lifecycle::create(&log, "parent");
    Lifecycle* child = Lifecycle::create(&log, "child");
    parent->addChild(child);
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    // This frame ends the pool's hold on both nodes, so from here the tree alone keeps them alive.
    // Clearing the log then drops the enter lines.
    runFrames(1);
    log.clear();
    parent->removeFromParent();
    // Leaving is finished for the whole subtree before any clean-up starts, and within each step
    // the child comes first. Nothing is destroyed yet.
    EXPECT_EQ(log,
              (std::vector<std::string>{"child:exit", "parent:exit", "child:cleanup", "parent:cleanup"}));
    // Freed when the frame ends, so a call-back that removed its own node can finish.
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"child:exit", "parent:exit", "child:cleanup", "parent:cleanup",
                                             "parent:destroyed", "child:destroyed"}));
}

TEST_F(SceneGraph, ActionThatRemovesItsNodeFinishesItsCallBackSafely) {
    std::vector<std::string> log;
    Lifecycle* drop = Lifecycle::create(&log, "drop");
    scene->addChild(drop);
    runFrames(1);
    std::string seen;
    // A delay of 0 makes the timer fire in the next frame. The call-back reads the node's name
    // after removing it, which works only because the memory lasts until that frame ends.
    drop->scheduleOnce(
        [&](float) {
            drop->removeFromParent();
            seen = drop->name;  // still alive until the frame ends
        },
        "fall", 0);
    runFrames(1);
    EXPECT_EQ(seen, "drop");
    EXPECT_EQ(log.back(), "drop:destroyed");
}

TEST_F(SceneGraph, RemoveAllChildrenEmptiesTheNode) {
    Node* holder = Node::create();
    scene->addChild(holder);
    for (int i = 0; i < 3; ++i) holder->addChild(Node::create());
    holder->removeAllChildren();
    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

// No parent took a reference, so the pool's was the last one. The log has no enter or exit line
// because the node never joined a running scene.
TEST_F(SceneGraph, AutoreleasedNodeNotAddedIsFreedAtTheEndOfTheFrame) {
    std::vector<std::string> log;
    Lifecycle::create(&log, "orphan");
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"orphan:destroyed"}));
}

// --- bounding boxes -----------------------------------------------------------------

TEST_F(SceneGraph, BoundingBoxIsTheContentRectInParentSpace) {
    Node* n = sized(40, 20);
    n->setPosition(100, 200);
    // The anchor is the middle: 100 - 20 = 80 and 200 - 10 = 190. At scale 2 the half sizes
    // double, giving 60 and 180.
    expectRect(n->getBoundingBox(), 80, 190, 40, 20);
    n->setScale(2);
    expectRect(n->getBoundingBox(), 60, 180, 80, 40);
}

TEST_F(SceneGraph, BoundingBoxIgnoresVisibilityAndOpacity) {
    Node* n = sized(40, 20);
    Rect before = n->getBoundingBox();
    n->setVisible(false);
    n->setOpacity(0);
    EXPECT_EQ(n->getBoundingBox(), before);
}

TEST_F(SceneGraph, EmptyNodeAndScaleZeroGiveEmptyBoxes) {
    Node* empty = sized(0, 0);
    empty->setPosition(50, 60);
    Rect r = empty->getBoundingBox();
    EXPECT_EQ(r.size, Size(0, 0));
    Node* shrunk = sized(40, 20);
    shrunk->setPosition(50, 60);
    // Scale 0 shrinks the box to a single point at (50, 60), so a touch near it, such as (55, 65),
    // must miss.
    shrunk->setScale(0);
    r = shrunk->getBoundingBox();
    EXPECT_EQ(r.size, Size(0, 0));
    EXPECT_FALSE(r.containsPoint({55, 65}));
}

TEST_F(SceneGraph, RotatedAndMirroredBoxIsTheAxisAlignedHull) {
    Node* probe = sized(40, 20);
    probe->setPosition(100, 100);
    probe->setScaleX(-1);
    probe->setRotation(90);
    // A quarter turn swaps the sides to 20 x 40, so the corner is at 100 - 10 and 100 - 20.
    // Mirroring changes nothing, because the anchor sits in the middle.
    expectRect(probe->getBoundingBox(), 90, 80, 20, 40);
    probe->setRotation(45);
    // At 45 degrees each half extent is (20 + 10) / sqrt(2), about 21.2, the same on both axes.
    float half = (40 + 20) / 2 / std::sqrt(2.0f);
    expectRect(probe->getBoundingBox(), 100 - half, 100 - half, 2 * half, 2 * half);
}

TEST_F(SceneGraph, BoundingBoxStaysInParentSpaceWhenTheParentShrinks) {
    Node* overlay = sized(768, 1024, {0, 0});
    scene->addChild(overlay);
    Node* clock = sized(100, 100);
    clock->setPosition(300, 300);
    overlay->addChild(clock);
    Rect before = clock->getBoundingBox();
    // The box is made from the node's own transform only. In world space it would now have no
    // size.
    overlay->setScale(0);
    EXPECT_EQ(clock->getBoundingBox(), before);
}

// --- transforms and conversions ------------------------------------------------------

TEST_F(SceneGraph, AnchorOutsideTheContentMovesTheImageAroundThePosition) {
    // An anchor of -0.2 on a height of 10 lies 2 below the content, so the box starts 2 above the
    // position, at y 102.
    Node* arrow = sized(20, 10, {0.5f, -0.2f});
    arrow->setPosition(100, 100);
    expectRect(arrow->getBoundingBox(), 90, 102, 20, 10);
}

// A layer has its lower left corner at its position although its anchor is the middle; the anchor
// only serves as pivot. The centre therefore stays at 512 while the top edge comes down from 1024
// to 921.6.
TEST_F(SceneGraph, LayerSitsAtTheOriginAndScalesAboutTheWindowCentre) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    EXPECT_EQ(layer->getContentSize(), Size(768, 1024));
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    layer->setScaleY(0.8f);
    Vec2 centre = layer->convertToWorldSpace({384, 512});
    EXPECT_NEAR(centre.x, 384, 1e-3);
    EXPECT_NEAR(centre.y, 512, 1e-3);
    Vec2 top = layer->convertToWorldSpace({384, 1024});
    EXPECT_NEAR(top.y, 512 + 0.8f * 512, 1e-3);
}

TEST_F(SceneGraph, ChangingALayersAnchorMovesThePivotNotTheLayer) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    // At scale 1 a new anchor must not shift anything. At scale 2 the one point that stays put is
    // the pivot, (192, 768).
    layer->setAnchorPoint({0.25f, 0.75f});
    Vec2 p = layer->convertToWorldSpace({100, 100});
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 100, 1e-3);
    layer->setScale(2);
    Vec2 pivot{768 * 0.25f, 1024 * 0.75f};
    Vec2 q = layer->convertToWorldSpace(pivot);
    EXPECT_NEAR(q.x, pivot.x, 1e-3);
    EXPECT_NEAR(q.y, pivot.y, 1e-3);
}

// A mirrored, unevenly scaled and turned node inside a squeezed layer slants the axes, so a
// conversion that handled scale and rotation apart from each other would not return to the start.
TEST_F(SceneGraph, NodeAndWorldSpaceConvertBothWaysThroughNestedTransforms) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    layer->setScaleY(0.8f);
    Node* trolley = sized(200, 100);
    trolley->setPosition(300, 400);
    trolley->setRotation(30);
    trolley->setScale(-1.5f, 1.2f);
    layer->addChild(trolley);
    Vec2 local{17, 33};
    Vec2 world = trolley->convertToWorldSpace(local);
    Vec2 back = trolley->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, local.x, 1e-3);
    EXPECT_NEAR(back.y, local.y, 1e-3);
    Vec2 ar = trolley->convertToNodeSpaceAR(trolley->convertToWorldSpaceAR({5, -7}));
    EXPECT_NEAR(ar.x, 5, 1e-3);
    EXPECT_NEAR(ar.y, -7, 1e-3);
    // The node's anchor lands on its position in the parent.
    Vec2 anchorWorld = trolley->convertToWorldSpaceAR({0, 0});
    // A round trip would also succeed if both directions were wrong in the same way, so the anchor
    // is compared with a point converted through the layer alone.
    Vec2 expected = layer->convertToWorldSpace({300, 400});
    EXPECT_NEAR(anchorWorld.x, expected.x, 1e-3);
    EXPECT_NEAR(anchorWorld.y, expected.y, 1e-3);
}

// The y axis points up here, so a tip on the right swinging clockwise by 90 degrees ends below the
// origin.
TEST_F(SceneGraph, RotationIsClockwise) {
    Node* hand = sized(0, 0, {0, 0});
    hand->setRotation(90);
    Vec2 tip = hand->getNodeToParentTransform().apply(Vec2{10, 0});
    EXPECT_EQ(tip, Vec2(0, -10));
}

TEST_F(SceneGraph, LayerColorKeepsItsColourAlphaAndChangedWidth) {
    LayerColor* tray = LayerColor::create(Color4B{255, 0, 0, 0}, 0, 300);
    scene->addChild(tray);
    EXPECT_EQ(tray->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(tray->getOpacity(), 0);
    // 0 + 260 gives the new width; the height of 300 must be left alone.
    tray->changeWidth(tray->getContentSize().width + 260);
    EXPECT_EQ(tray->getContentSize(), Size(260, 300));
}
