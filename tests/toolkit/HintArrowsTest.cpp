/*
 * Checks a row of hint arrows that are created once, wait parked, and bob when placed at a point.
 * The fixture adds the arrows to a layer of a running scene; the tests place and park them by
 * number and read the sprites after advancing the time.
 */
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/app/GameFixture.h"
#include "tests/support/PlaceholderArt.h"
#include "toolkit/HintArrows.h"

using namespace stage;

namespace {

class HintArrowsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        FileUtils::instance().setSearchPaths({placeholderArt("dressing").string()});
        Scene* scene = runScene(Scene::create());
        layer = Layer::create();
        scene->addChild(layer);
        arrows.addTo(layer);
    }
    Layer* layer = nullptr;
    HintArrows arrows;
};

}  // namespace

TEST_F(HintArrowsTest, TenArrowsStandParkedAboveTheirPointInTheLayer) {
    for (int k = 0; k < HintArrows::kCount; ++k) {
        Sprite* a = arrows.arrow(k);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getParent(), layer);
        EXPECT_EQ(a->getLocalZOrder(), 10);
        EXPECT_EQ(a->getFileName(), "Arrow.png");
        // A negative y puts the anchor a fifth of the arrow's height below its lower edge, so the
        // arrow floats above the point it marks instead of covering it.
        EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5f, -0.2f));
        EXPECT_TRUE(arrows.isParked(k));
    }
}

TEST_F(HintArrowsTest, APlacedArrowBobsTenUpAndBackEverySecond) {
    arrows.place(3, Vec2(200, 300));
    EXPECT_FALSE(arrows.isParked(3));
    advance(0.5f);
    EXPECT_NEAR(arrows.arrow(3)->getPosition().y, 310, 0.01);
    advance(0.5f);
    EXPECT_NEAR(arrows.arrow(3)->getPosition().y, 300, 0.01);
    // Placed again in the middle of a bob, it keeps bobbing around the new point.
    advance(0.25f);
    arrows.place(3, Vec2(400, 500));
    advance(0.25f);
    // The rise of 10 takes 0.5 s, so 0.25 s after being placed the arrow is about halfway: 500 +
    // 5.
    EXPECT_NEAR(arrows.arrow(3)->getPosition().y, 505, 0.5);
    EXPECT_FLOAT_EQ(arrows.arrow(3)->getPosition().x, 400);
}

TEST_F(HintArrowsTest, ParkingOneOrAllAndNumbersOutsideTheRowAreIgnored) {
    for (int k : {0, 4, 9}) arrows.place(k, Vec2(100.0f * k, 100));
    arrows.park(4);
    EXPECT_TRUE(arrows.isParked(4));
    EXPECT_FALSE(arrows.isParked(9));
    // Valid numbers run from 0 to 9, so −1 and 10 are the nearest ones outside at either end.
    arrows.place(-1, Vec2(1, 1));
    arrows.place(10, Vec2(1, 1));
    arrows.park(10);
    EXPECT_EQ(arrows.arrow(10), nullptr);
    arrows.parkAll();
    for (int k = 0; k < HintArrows::kCount; ++k) EXPECT_TRUE(arrows.isParked(k)) << k;
}
