/*
 * Checks a bar-shaped progress timer: the quad it draws at given percentages, the clamping of its
 * percentage, and the action that animates it. The fixture resets the shared Director and builds a
 * timer over a 40 × 100 sprite for each test. The fill cases draw it straight into a DrawList with
 * no scene, while the action test puts it in a running scene and steps the main loop.
 */
#include <gtest/gtest.h>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/io/Texture2D.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace stage;

namespace {

class ProgressTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        // The juice in the glass: 40 × 100, drawn from a 40 × 100 image.
        Texture2D* juice =
            Texture2D::createWithPixels("Juice_1_2.png", 40, 100, std::vector<uint8_t>(40 * 100 * 4, 200));
        timer = ProgressTimer::create(Sprite::createWithTexture(juice));
        timer->setType(ProgressTimer::Type::Bar);
        // Midpoint y 0 pins the bar to its bottom edge; the change rate (0, 1) lets only the
        // height follow the percentage.
        timer->setMidpoint(Vec2(0, 0));
        timer->setBarChangeRate(Vec2(0, 1));
        timer->setPosition(100, 200);  // centre, anchor (0.5, 0.5)
    }
    void TearDown() override {
        Director::getInstance()->reset();
        AutoreleasePool::instance().drain();
    }
    DrawList drawn() const {
        DrawList list;
        timer->draw(list, timer->getNodeToWorldTransform(), 255);
        return list;
    }
    ProgressTimer* timer = nullptr;
};

// The sprite covers window y 150 to 250, so 25 percent puts the top at 150 + 25 = 175, and v,
// which runs downwards, at 1 - 0.25 = 0.75. With 0 quads, top and vTop are not looked at.
struct FillCase {
    float percentage;
    size_t quads;
    float top;   // window y of the liquid's top edge
    float vTop;  // texture v at that edge (0 is the image's top row)
};

class ProgressTimerFillTest : public ProgressTimerTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ProgressTimerFillTest, AVerticalBarFillsFromTheBottom) {
    const FillCase& c = GetParam();
    timer->setPercentage(c.percentage);
    DrawList list = drawn();
    ASSERT_EQ(list.size(), c.quads);
    if (c.quads == 0) return;
    const DrawQuad& q = list.quads()[0];
    // The bottom edge and the full width stay; only the top moves.
    EXPECT_EQ(q.corners[0], Vec2(80, 150));
    EXPECT_EQ(q.corners[1], Vec2(120, 150));
    EXPECT_FLOAT_EQ(q.corners[2].y, c.top);
    EXPECT_FLOAT_EQ(q.corners[3].y, c.top);
    EXPECT_EQ(q.uv[0], Vec2(0, 1));
    EXPECT_EQ(q.uv[1], Vec2(1, 1));
    EXPECT_FLOAT_EQ(q.uv[2].y, c.vTop);
    EXPECT_FLOAT_EQ(q.uv[3].x, 1);
}

INSTANTIATE_TEST_SUITE_P(Percentages, ProgressTimerFillTest,
                         ::testing::Values(FillCase{0, 0, 0, 0}, FillCase{50, 1, 200, 0.5f},
                                           FillCase{100, 1, 250, 0}, FillCase{150, 1, 250, 0},
                                           FillCase{25, 1, 175, 0.75f}));

TEST_F(ProgressTimerTest, TakesTheSpritesSizeAndClampsThePercentage) {
    EXPECT_EQ(timer->getContentSize(), Size(40, 100));
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0);
    timer->setPercentage(120);
    EXPECT_EQ(timer->getPercentage(), 100);
    EXPECT_EQ(ProgressTimer::create(nullptr)->getContentSize(), Size(0, 0));
}

TEST_F(ProgressTimerTest, ProgressFromToEmptiesTheGlassOverItsDuration) {
    Scene* scene = Scene::create();
    scene->addChild(timer);
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop();
    timer->runAction(ProgressFromTo::create(1.0f, 100, 0));
    director->mainLoop();
    EXPECT_GE(timer->getPercentage(), 95);
    // At 60 frames a second, 30 frames are half of the action's one second; the next 40 run past
    // its end.
    for (int i = 0; i < 30; ++i) director->mainLoop();
    EXPECT_NEAR(timer->getPercentage(), 50, 2);
    for (int i = 0; i < 40; ++i) director->mainLoop();
    EXPECT_EQ(timer->getPercentage(), 0);  // exactly
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);

    auto* back = ProgressFromTo::create(2, 10, 90)->reverse();
    back->startWithTarget(timer);
    // update takes the fraction of the duration, not seconds: reversed, the action runs from 90 to
    // 10, and 90 - 0.25 × 80 = 70.
    back->update(0.25f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 70);
}

}  // namespace
