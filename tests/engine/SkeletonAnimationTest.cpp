/*
 * Tests the scene node that loads a skeleton and its atlas from files, plays animations on it,
 * measures it and draws it. Most tests get a node from hero() and either move time by hand with
 * update() or put the node in a running scene and call advance(). Three spaces matter when reading
 * the numbers: bounding boxes are in the parent's space, bone positions in the node's own, and
 * quad corners have the node's transform applied. One test covers a node whose files can't be
 * found, which must still act as an ordinary node.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/support/EngineFixture.h"

using namespace stage;

namespace {

// hero.json: bone "body" at (100, 50) with "head" 40 above it. Slot "body"
// shows a 40 × 60 picture stored rotated in the atlas, "hair/Hair_01" a
// 20 × 10 one 5 above the head, "Socks/L_1" (tinted orange) a 12 × 12 one
// trimmed to 10 × 10 at (-10, -30) from the body. "walk" moves the body 10
// to the right over 1 s.
class SkeletonAnimationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // hero() passes bare file names, so they are found through this path.
        FileUtils::instance().setSearchPaths(
            {std::string(NUVELORIMA_SOURCE_DIR) + "/tests/engine/fixtures/skeleton"});
    }
    static SkeletonAnimation* hero(float scale = 1) {
        return SkeletonAnimation::createWithJsonFile("hero.json", "hero.atlas", scale);
    }
    static DrawList drawn(SkeletonAnimation* node) {
        // 255 is the opacity handed down from above. With that at full, the alpha of each quad
        // comes from the node and its slots alone.
        DrawList list;
        node->draw(list, node->getNodeToWorldTransform(), 255);
        return list;
    }
    static size_t errors() {
        size_t n = 0;
        // Other kinds of log line are left out, so they can't upset a test that expects an exact
        // number of errors.
        for (const LogEvent& e : EventLog::instance().events())
            if (e.kind == "error") ++n;
        return n;
    }
};

void expectRect(const Rect& r, float minX, float minY, float maxX, float maxY) {
    EXPECT_NEAR(r.getMinX(), minX, 1e-3);
    EXPECT_NEAR(r.getMinY(), minY, 1e-3);
    EXPECT_NEAR(r.getMaxX(), maxX, 1e-3);
    EXPECT_NEAR(r.getMaxY(), maxY, 1e-3);
}

// Together the three areas listed below span x 80..120 and y 15..100. Moved by (300, 200), that is
// x 380..420 and y 215..300.
TEST_F(SkeletonAnimationTest, BoundingBoxComesFromTheAttachmentsInParentSpace) {
    SkeletonAnimation* node = hero();
    node->setPosition(300, 200);
    // body x 80..120 y 20..80, hair x 90..110 y 90..100, trimmed sock x 85..95 y 15..25.
    expectRect(node->getBoundingBox(), 380, 215, 420, 300);

    node->setScaleX(-1);  // mirrored, as the second curtain is
    // Mirroring turns x 80..120 into -120..-80, so the box is 180..220 with its smaller edge still
    // first.
    expectRect(node->getBoundingBox(), 180, 215, 220, 300);
    node->setScale(-0.5f, 0.5f);
    // At half size and mirrored, x is -60..-40 and y 7.5..50 before the position is added.
    expectRect(node->getBoundingBox(), 240, 207.5f, 260, 250);

    // Hiding a part by alpha or making the node transparent keeps the box.
    node->findSlot("hair/Hair_01")->setAlpha(0);
    node->setOpacity(0);
    node->setVisible(false);
    expectRect(node->getBoundingBox(), 240, 207.5f, 260, 250);
}

TEST_F(SkeletonAnimationTest, LoadScaleSizesTheSkeletonApartFromTheNodeScale) {
    // The load scale is worked into the skeleton's own lengths: the head at 50 + 40 = 90 comes out
    // at 45, while the node's scale still reads 1.
    SkeletonAnimation* node = hero(0.5f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1);
    expectRect(node->getBoundingBox(), 40, 7.5f, 60, 50);
    EXPECT_FLOAT_EQ(node->findBone("head")->getWorldY(), 45);
}

TEST_F(SkeletonAnimationTest, DrawsOneTintedQuadPerVisibleRegion) {
    SkeletonAnimation* node = hero();
    node->setPosition(10, 20);
    node->setOpacity(254);
    EXPECT_EQ(node->getOpacity(), 254);  // read back exactly: the game uses it as a flag
    node->findSlot("hair/Hair_01")->setAlpha(0);

    DrawList list = drawn(node);
    ASSERT_EQ(list.size(), 2u);  // body and sock; the hidden hair draws nothing
    const DrawQuad& body = list.quads()[0];
    ASSERT_NE(body.texture, nullptr);
    EXPECT_EQ(body.texture->getPixelsWide(), 128);
    // The body's area x 80..120, y 20..80 moved by (10, 20). Corner 0 is the bottom-left and
    // corner 3 the top-right.
    EXPECT_NEAR(body.corners[0].x, 90, 1e-3);  // bottom-left of the upright picture
    EXPECT_NEAR(body.corners[0].y, 40, 1e-3);
    EXPECT_NEAR(body.corners[3].x, 130, 1e-3);
    EXPECT_NEAR(body.corners[3].y, 100, 1e-3);
    // Rotated in the page: its bottom-left corner is the area's bottom-right.
    EXPECT_FLOAT_EQ(body.uv[0].x, 60.0f / 128);
    EXPECT_FLOAT_EQ(body.uv[0].y, 40.0f / 64);
    EXPECT_FLOAT_EQ(body.uv[3].x, 0);
    EXPECT_FLOAT_EQ(body.uv[3].y, 0);
    EXPECT_EQ(body.color, (Color4B{255, 255, 255, 254}));

    const DrawQuad& sock = list.quads()[1];
    EXPECT_EQ(sock.color, (Color4B{255, 128, 0, 254}));
    EXPECT_NEAR(sock.corners[0].x, 95, 1e-3);  // trimmed to the packed pixels
    // The trimmed sock starts at (85, 15), which the position moves to (95, 35).
    EXPECT_NEAR(sock.corners[0].y, 35, 1e-3);

    node->getSkeleton().findSlot("Socks/L_1")->setAlpha(0.5f);
    node->setColor(Color3B{0, 255, 255});
    list = drawn(node);
    ASSERT_EQ(list.size(), 2u);
    // Node and slot colours multiply: red 255 × 0, green 128 × 1, blue 0 × 1. Alpha is 254 × 0.5 =
    // 127.
    EXPECT_EQ(list.quads()[1].color, (Color4B{0, 128, 0, 127}));

    // A fully transparent node adds no quads at all, rather than quads with alpha 0.
    node->setOpacity(0);
    EXPECT_EQ(drawn(node).size(), 0u);
}

TEST_F(SkeletonAnimationTest, AnimatesEveryFrameOnceInARunningScene) {
    Scene* scene = runScene(Scene::create());
    SkeletonAnimation* node = hero();
    node->setPosition(500, 500);
    node->setScale(-2);
    scene->addChild(node);
    ASSERT_NE(node->setAnimation(1, "walk", true), nullptr);
    // Half of "walk" takes the body from 100 to 105. The slack of 0.2 equals 0.02 s of movement,
    // so a node updated twice a frame would fail.
    advance(0.5f);
    // Bone positions stay in the node's own space, whatever its transform.
    EXPECT_NEAR(node->findBone("body")->getWorldX(), 105, 0.2f);
    EXPECT_NEAR(node->findBone("head")->getWorldY(), 90, 1e-4);
    EXPECT_NEAR(node->findBone("body")->getX(), 105, 0.2f);

    node->setTimeScale(0.2f);
    EXPECT_FLOAT_EQ(node->getTimeScale(), 0.2f);
    // The track has already run at normal speed, so only the growth from here shows the new scale:
    // 1 s × 0.2 = 0.2 s.
    float before = node->getCurrent(1)->getTrackTime();
    advance(1);
    EXPECT_NEAR(node->getCurrent(1)->getTrackTime() - before, 0.2f, 0.01f);
}

TEST_F(SkeletonAnimationTest, ListsAnimationsWithDurationsAndSlotsByName) {
    SkeletonAnimation* node = hero();
    ASSERT_EQ(node->getAnimations().size(), 3u);
    EXPECT_EQ(node->getAnimations()[0].name, "walk");
    EXPECT_FLOAT_EQ(node->getAnimationDuration("walk"), 1);
    EXPECT_FLOAT_EQ(node->getAnimationDuration("blink"), 0.5f);
    EXPECT_FLOAT_EQ(node->getAnimationDuration("stomp"), 2);
    // Names are case-sensitive, and an unknown one gives 0 instead of failing.
    EXPECT_FLOAT_EQ(node->getAnimationDuration("Walk"), 0);
    ASSERT_EQ(node->getSlots().size(), 3u);
    EXPECT_EQ(node->getSlots()[1].getName(), "hair/Hair_01");
    EXPECT_NE(node->findSlot("Socks/L_1"), nullptr);
    // The whole slot name must match; the part before the slash isn't enough.
    EXPECT_EQ(node->findSlot("Socks"), nullptr);
}

TEST_F(SkeletonAnimationTest, MissingFilesGiveAnEmptyNodeThatStillWorksAsANode) {
    Scene* scene = runScene(Scene::create());
    // Cleared after the scene is up, so the count below covers only the loading of the node.
    EventLog::instance().clear();
    SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile("Nowhere.json", "Nowhere.atlas", 1);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isEmpty());
    EXPECT_EQ(node->getJsonFile(), "Nowhere.json");
    // Both files are missing, yet the failed load is reported once.
    EXPECT_EQ(errors(), 1u);
    EXPECT_EQ(node->findBone("Face"), nullptr);
    EXPECT_EQ(node->findSlot("hair/Hair_01"), nullptr);
    EXPECT_FLOAT_EQ(node->getAnimationDuration("walk"), 0);
    EXPECT_EQ(node->setAnimation(1, "walk", true), nullptr);
    EXPECT_EQ(node->getCurrent(1), nullptr);
    node->setPosition(40, 50);
    // With nothing to measure, the box shrinks to a point at the node's position.
    expectRect(node->getBoundingBox(), 40, 50, 40, 50);
    EXPECT_EQ(drawn(node).size(), 0u);
    scene->addChild(node);
    // Runs frames with the empty node in the scene, to show that updating it does no harm.
    advance(0.2f);
}

TEST_F(SkeletonAnimationTest, SetAnimationPosesAtOnce) {
    SkeletonAnimation* node = hero();
    node->setAnimation(1, "blink", false);
    // The node is in no scene, so nothing else moves its time. 0.25 s is halfway through "blink".
    node->update(0.25f);
    EXPECT_NEAR(node->findSlot("hair/Hair_01")->getAlpha(), 0.5f, 1e-4);
    node->setAnimation(1, "walk", false);
    // No update has run since the call: setAnimation() has already undone what "blink" did to the
    // hair.
    EXPECT_FLOAT_EQ(node->findSlot("hair/Hair_01")->getAlpha(), 1);
    node->clearTracks();
    EXPECT_EQ(node->getCurrent(1), nullptr);
    // The track was just emptied, so the added entry becomes current without waiting.
    EXPECT_NE(node->addAnimation(1, "walk", false), nullptr);
    EXPECT_EQ(node->getCurrent(1)->getAnimationName(), "walk");
}

}  // namespace
