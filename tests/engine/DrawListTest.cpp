/*
 * Builds small scenes from coloured squares, clipping nodes and debug shapes, and checks the flat
 * list of quads the director makes of them: order, visibility, corner positions and clip
 * rectangles. A square carries its id in the red channel, so a draw order reads as a list of ints.
 * The fixture puts a scene on stage before each test, and the tests hang nodes on it. The list is
 * a snapshot: buildDrawList() has to run after the last change to the tree and before the quads
 * are read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace stage;

namespace {

// A colour square whose red channel names it in the draw list.
LayerColor* patch(uint8_t id) {
    return LayerColor::create(Color4B{id, 0, 0, 255}, 10, 10);
}

class Drawing : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene(Scene::create());
    }
    // Rebuilds the list on every call, so a test can change a node and call this again to see the
    // new order.
    std::vector<int> order() {
        director()->buildDrawList();
        std::vector<int> ids;
        for (const DrawQuad& q : director()->getDrawList().quads()) ids.push_back(q.color.r);
        return ids;
    }
    Scene* scene = nullptr;
};

// A node that clips its children to a world rectangle.
struct Clipper : Node {
    Rect area;
    bool clipsChildren(Rect* worldClip) const override {
        *worldClip = area;
        return true;
    }
    static Clipper* create(Rect r) {
        auto* c = new Clipper();
        c->area = r;
        c->autorelease();
        return c;
    }
};

}  // namespace

TEST_F(Drawing, EqualZDrawsInInsertionOrderAndNegativeZUnderTheParent) {
    LayerColor* background = patch(1);
    scene->addChild(background, 0);
    background->addChild(patch(2), -1);  // shadow under the background
    background->addChild(patch(3), 0);
    background->addChild(patch(4), 0);
    background->addChild(patch(5), -100);  // probe further under
    scene->addChild(patch(6), 0);
    // Children with negative z come before their parent, lowest first (5 at -100, then 2 at -1),
    // then 1 itself, then its z 0 children as added. 6 follows the whole subtree of 1, its earlier
    // sibling.
    EXPECT_EQ(order(), (std::vector<int>{5, 2, 1, 3, 4, 6}));
}

TEST_F(Drawing, GlobalZOrderOverridesTheTree) {
    LayerColor* popupPart = patch(1);
    scene->addChild(popupPart, -10);
    LayerColor* lid = patch(2);
    scene->addChild(lid, 0);
    scene->addChild(patch(3), 5);
    popupPart->setGlobalZOrder(500);
    lid->setGlobalZOrder(1);
    // 3 still has global z 0 and goes first; lid at 1 and popupPart at 500 follow, whatever their
    // local z.
    EXPECT_EQ(order(), (std::vector<int>{3, 2, 1}));
    lid->setGlobalZOrder(0);
    // Back at 0, lid is ranked by the tree again, where its local z 0 comes before the 5 of patch
    // 3.
    EXPECT_EQ(order(), (std::vector<int>{2, 3, 1}));
}

TEST_F(Drawing, HiddenSubtreesAreNotDrawn) {
    LayerColor* parent = patch(1);
    parent->addChild(patch(2));
    scene->addChild(parent);
    scene->addChild(patch(3));
    parent->setVisible(false);
    // Patch 2 is itself still visible; it drops out because its parent is hidden.
    EXPECT_EQ(order(), (std::vector<int>{3}));
}

TEST_F(Drawing, QuadCornersAreInWindowSpaceThroughTheSceneTransform) {
    LayerColor* p = patch(1);
    p->setPosition(100, 100);
    scene->addChild(p);
    scene->setScaleY(0.5f);  // about the window centre
    director()->buildDrawList();
    const DrawQuad& q = director()->getDrawList().quads().at(0);
    // The bottom edge at y 100 lands on 512 - 206 = 306 and the top edge at 110 on 311. Only y is
    // scaled, so the right edge stays at 100 + 10.
    EXPECT_NEAR(q.corners[0].y, 512 + (100 - 512) * 0.5f, 1e-3);
    EXPECT_NEAR(q.corners[3].y, 512 + (110 - 512) * 0.5f, 1e-3);
    EXPECT_NEAR(q.corners[3].x, 110, 1e-3);
}

TEST_F(Drawing, ClippingNodeScissorsItsChildrenOnly) {
    Clipper* view = Clipper::create(Rect{0, 0, 100, 200});
    scene->addChild(view);
    view->addChild(patch(1));
    Clipper* inner = Clipper::create(Rect{50, 50, 200, 200});
    view->addChild(inner);
    inner->addChild(patch(2));
    scene->addChild(patch(3));
    director()->buildDrawList();
    const auto& quads = director()->getDrawList().quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_TRUE(quads[0].clipped);
    EXPECT_EQ(quads[0].clip, Rect(0, 0, 100, 200));
    // Nested clips intersect: inner spans 50 to 250 both ways, view ends at x 100 and y 200, which
    // leaves 50 wide and 150 high.
    EXPECT_EQ(quads[1].clip, Rect(50, 50, 50, 150));
    EXPECT_FALSE(quads[2].clipped);
}

TEST_F(Drawing, FullyTransparentColourLayerAddsNothing) {
    LayerColor* tray = LayerColor::create(Color4B{255, 0, 0, 0}, 300, 300);
    scene->addChild(tray);
    EXPECT_TRUE(order().empty());
}

TEST_F(Drawing, DrawNodeTurnsShapesIntoTriangles) {
    DrawNode* debug = DrawNode::create();
    scene->addChild(debug);
    Vec2 box[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    debug->drawSolidPoly(box, 4, Color4F{1, 0, 0, 1});
    // Four corners make 4 - 2 = 2 triangles.
    EXPECT_EQ(debug->triangleCount(), 2u);
    debug->drawSegment({0, 0}, {10, 0}, 1, Color4F{0, 1, 0, 1});
    debug->drawCircle({5, 5}, 5, 0, 12, true, Color4F{0, 0, 1, 1});
    size_t triangles = debug->triangleCount();
    director()->buildDrawList();
    EXPECT_EQ(director()->getDrawList().size(), triangles);
    const DrawQuad& q = director()->getDrawList().quads()[0];
    EXPECT_EQ(q.texture, nullptr);
    // A triangle fills a four-corner quad by repeating its last corner.
    EXPECT_EQ(q.corners[2], q.corners[3]);
    debug->clear();
    EXPECT_EQ(debug->triangleCount(), 0u);
}
