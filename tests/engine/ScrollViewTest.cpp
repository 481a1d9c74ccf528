/*
 * Drives a scroll view with queued touches, one main loop step at a time, and checks where its
 * content ends up. The view sits in a layer whose own listener claims and counts what gets past
 * it, so screenTouches tells whether the view swallowed a touch. Offsets are the container's
 * position: with 3790 units of content behind an 804 unit view they range from 804 - 3790 = -2986,
 * the top of the content, up to 0, its bottom. Some tests squash the layer to show that touches
 * and clipping are converted between window and layer units.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"

using namespace stage;

namespace {

// The weekly table's set-up: a 768 × 804 view onto 3790 units of rows, its
// container starting near the top, inside a layer squashed to 0.8.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        view = ScrollView::create(Size(768, 1024 * 3));
        view->setContentSize(Size(768, 3790));
        view->setViewSize(Size(768, 804));
        view->setDirection(ScrollView::Direction::Vertical);
        view->setBounceable(true);
        // This lies 32 units short of the -2986 end, so the tests have room to drag upwards, and
        // those about the ends set their own offset first.
        view->setContentOffset(Vec2(0, -2954));
        view->setPosition(0, 0);
        layer->addChild(view, 5);
        // The screen's own listener claims everything that reaches it.
        auto* screen = EventListenerTouchOneByOne::create();
        screen->onTouchBegan = [this](Touch*, Event*) {
            ++screenTouches;
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(screen, layer);
        Director::getInstance()->runWithScene(scene);
        // The scene has to be running before touches are queued, so one frame is spent here.
        frames(1);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        AutoreleasePool::instance().drain();
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop();
    }
    // A drag in window design units, one move a frame, the finger resting
    // `hold` frames before it lifts (long enough, and there is no flick).
    static void drag(Vec2 from, Vec2 to, int moves, int hold = 10) {
        Director* d = Director::getInstance();
        d->queueTouchBegan(0, from);
        frames(1);
        // The steps are equal and the last lands exactly on `to`: 200 to 300 in 10 moves goes 10
        // units a frame.
        for (int i = 1; i <= moves; ++i) {
            d->queueTouchMoved(0, from + (to - from) * (float(i) / moves));
            frames(1);
        }
        frames(hold);
        d->queueTouchEnded(0, to);
        frames(1);
    }
    Scene* scene = nullptr;
    Layer* layer = nullptr;
    ScrollView* view = nullptr;
    int screenTouches = 0;
};

// addChild hands the row on to the container, so the row moves with the offset while the scroll
// view itself stays put. The content size is that of the container, but the bounding box is that
// of the view.
TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerWhosePositionIsTheOffset) {
    Node* row = Node::create();
    view->addChild(row, 0, 7);
    EXPECT_EQ(row->getParent(), view->getContainer());
    EXPECT_EQ(view->getContainer()->getChildByTag(7), row);
    EXPECT_EQ(view->getContentSize(), Size(768, 3790));
    EXPECT_EQ(view->getContainer()->getPosition(), Vec2(0, -2954));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, 804 - 3790));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    // Seen as a plain node, the scroll view is as big as its view.
    EXPECT_EQ(view->getBoundingBox(), Rect(0, 0, 768, 804));
}

TEST_F(ScrollViewTest, ADragInsideTheViewScrollsVerticallyInTheSquashedLayer) {
    // The layer shrinks about y 512: 512 - 512 × 0.8 = 102.4 and 512 + (804 - 512) × 0.8 = 745.6.
    // A drag of 100 window units is 100 / 0.8 = 125 inside it.
    layer->setScaleY(0.8f);
    // The view spans window y 102.4 … 745.6 once the layer is squashed about its centre.
    drag(Vec2(300, 200), Vec2(400, 300), 10);
    // 100 window units are 125 units of the unsquashed layer; sideways does nothing.
    EXPECT_NEAR(view->getContentOffset().y, -2954 + 125, 1e-2);
    EXPECT_EQ(view->getContentOffset().x, 0);
    EXPECT_EQ(screenTouches, 0);  // the scroll view swallowed it

    drag(Vec2(300, 80), Vec2(300, 180), 10);   // begins below the view
    drag(Vec2(300, 760), Vec2(300, 660), 10);  // begins above it
    EXPECT_EQ(screenTouches, 2);
    frames(30);
    EXPECT_NEAR(view->getContentOffset().y, -2954 + 125, 1);
}

// The first 10 units of the drag are in range and followed fully; the other 90 move the content by
// less than 90, but by more than 20. After release it must land exactly on the end, not merely
// near it. The second half repeats this at the other end, offset 0.
TEST_F(ScrollViewTest, PullingPastAnEndLagsBehindTheFingerAndSpringsBackOnRelease) {
    view->setContentOffset(view->minContainerOffset() + Vec2(0, 10));
    drag(Vec2(300, 400), Vec2(300, 300), 10);  // 100 down, 90 of them past the end
    float pulled = view->getContentOffset().y;
    EXPECT_LT(pulled, view->minContainerOffset().y - 20);
    EXPECT_GT(pulled, view->minContainerOffset().y - 90);
    EXPECT_FALSE(view->isSettled());

    frames(120);
    EXPECT_EQ(view->getContentOffset().y, view->minContainerOffset().y);
    EXPECT_TRUE(view->isSettled());

    view->setContentOffset(Vec2(0, -10));
    drag(Vec2(300, 300), Vec2(300, 400), 10);
    EXPECT_GT(view->getContentOffset().y, 20);
    frames(120);
    EXPECT_EQ(view->getContentOffset().y, 0);
}

TEST_F(ScrollViewTest, WithoutBounceTheContentStopsAtTheEnds) {
    view->setBounceable(false);
    view->setContentOffset(view->minContainerOffset() + Vec2(0, 10));
    drag(Vec2(300, 400), Vec2(300, 300), 10);
    EXPECT_EQ(view->getContentOffset().y, view->minContainerOffset().y);
    frames(60);
    EXPECT_EQ(view->getContentOffset().y, view->minContainerOffset().y);
}

// With no hold, the finger lifts right after its last 20 unit move, so the content keeps that
// speed. The long run gives it time to settle, and the last ten frames show that it has really
// stopped.
TEST_F(ScrollViewTest, AFlickCarriesOnAfterReleaseAndComesToRestInRange) {
    drag(Vec2(300, 200), Vec2(300, 260), 3, 0);  // 20 units a frame, released while moving
    float released = view->getContentOffset().y;
    frames(1);
    EXPECT_GT(view->getContentOffset().y, released);
    frames(600);
    float rest = view->getContentOffset().y;
    EXPECT_TRUE(view->isSettled());
    EXPECT_GE(rest, view->minContainerOffset().y);
    EXPECT_LE(rest, view->maxContainerOffset().y);
    frames(10);
    EXPECT_EQ(view->getContentOffset().y, rest);
}

// Each of the two drags must reach the screen's listener, and neither may move the content.
// Visibility is restored in between, so the second drag depends on the disabled touch alone.
TEST_F(ScrollViewTest, AHiddenOrDisabledViewLetsTouchesThrough) {
    view->setVisible(false);
    drag(Vec2(300, 200), Vec2(300, 300), 5);
    view->setVisible(true);
    view->setTouchEnabled(false);
    drag(Vec2(300, 200), Vec2(300, 300), 5);
    EXPECT_EQ(view->getContentOffset().y, -2954);
    EXPECT_EQ(screenTouches, 2);
}

TEST_F(ScrollViewTest, AnAnimatedOffsetGlidesThere) {
    view->setContentOffset(Vec2(0, -1000), true);
    // Four frames in, the glide must be under way but unfinished; by frame 14 it must sit exactly
    // on the target.
    frames(4);
    float midway = view->getContentOffset().y;
    EXPECT_LT(midway, -1000);
    EXPECT_GT(midway, -2954);
    frames(10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -1000));
}

TEST_F(ScrollViewTest, ItsContentIsClippedToTheViewInWindowSpace) {
    layer->setScaleY(0.8f);
    auto* row = LayerColor::create(Color4B{255, 0, 0, 255}, 768, 85);
    // With the offset of -2954 the row covers 756 to 841 in the view, so it straddles the top edge
    // at 804 and really needs the clip. The blue square is a sibling of the view, not its content,
    // and must stay unclipped.
    row->setPosition(0, 3710);
    view->addChild(row);
    auto* outside = LayerColor::create(Color4B{0, 0, 255, 255}, 10, 10);
    layer->addChild(outside, 6);

    Rect clip;
    ASSERT_TRUE(view->clipsChildren(&clip));
    EXPECT_NEAR(clip.getMinY(), 102.4, 1e-3);
    EXPECT_NEAR(clip.getMaxY(), 745.6, 1e-3);
    EXPECT_NEAR(clip.size.width, 768, 1e-3);

    // The draw list is filled by a frame, so one has to run after the nodes are added. Quads are
    // then told apart by colour alone.
    frames(1);
    const DrawList& list = Director::getInstance()->getDrawList();
    int rows = 0, others = 0;
    for (const DrawQuad& q : list.quads()) {
        if (q.color == (Color4B{255, 0, 0, 255})) {
            ++rows;
            EXPECT_TRUE(q.clipped);
            EXPECT_NEAR(q.clip.getMinY(), 102.4, 1e-3);
            EXPECT_NEAR(q.clip.getMaxY(), 745.6, 1e-3);
        } else if (q.color == (Color4B{0, 0, 255, 255})) {
            ++others;
            EXPECT_FALSE(q.clipped);
        }
    }
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(others, 1);
}

TEST_F(ScrollViewTest, TakenOutAndPutBackItStillScrolls) {
    // Without this reference the view could be destroyed on leaving its parent; it is given up
    // once the layer holds the view again.
    view->retain();
    view->removeFromParent();  // cleanup takes its listener away
    drag(Vec2(300, 200), Vec2(300, 300), 5);
    EXPECT_EQ(screenTouches, 1);
    layer->addChild(view, 5);
    view->release();
    drag(Vec2(300, 200), Vec2(300, 300), 5);
    // The count stays at 1, so the view is swallowing touches again, and the offset moved by one
    // drag only: the one made while it was out left no trace.
    EXPECT_EQ(screenTouches, 1);
    EXPECT_NEAR(view->getContentOffset().y, -2954 + 100, 1e-3);
}

}  // namespace
