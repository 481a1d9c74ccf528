/*
 * Plays the putting away of a two-piece pajama set by touch and checks what the scene shows, plays
 * and accepts. The fixture opens activity 19 and keeps a pointer to its scene; the tests send
 * finger events, let scene time pass, then read skeleton slots, sprites and sounds. A piece exists
 * twice, as a slot on her and as a loose sprite, and lifting or returning it swaps one for the
 * other. Expected states depend on the advance() calls before them, so changing one wait shifts
 * the checks that follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "activities/dressing/PajamasAway.h"
#include "app/Globals.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "tests/activities/dressing/DressingFixture.h"
#include "toolkit/HintAnimation.h"

using stage::Vec2;

namespace {

// On her: the top is lifted inside (251, 321)-(367, 449), the bottom inside
// (253, 149)-(363, 325); the two overlap between y 321 and 325.
const Vec2 kTop{309, 400};
// y 220 lies below the strip the two rectangles share (321 to 325) and the y 400 of kTop lies
// above it, so each of these points picks one piece.
const Vec2 kBottom{308, 220};
const Vec2 kBoth{300, 323};
// The finger that puts a piece (50 above it) onto the basket's back.
const Vec2 kOverBasket{690, 60};

class PajamasAwayTest : public DressingFixture {
protected:
    void SetUp() override {
        DressingFixture::SetUp();
        open(19);
        // The base is named because the member scene declared below hides the base's function
        // template of the same name.
        scene = this->ActivityFixture::scene<PajamasAway>();
        ASSERT_NE(scene, nullptr);
    }
    float slot(const std::string& name) const { return alpha(scene->character, name); }
    // Index 0 is the top and 1 the bottom, the same numbers that carry.index() reports.
    stage::Sprite* top() const { return scene->pieces[0].sprite; }
    stage::Sprite* bottom() const { return scene->pieces[1].sprite; }

    PajamasAway* scene = nullptr;
};

TEST_F(PajamasAwayTest, SheStandsInHerPajamas) {
    EXPECT_EQ(LevelSelection, 19);
    EXPECT_TRUE(sentScreen("Nuvelorima : PajamasAway"));
    EXPECT_EQ(slot("T_Shirt"), 1.0f);
    EXPECT_EQ(slot("Pent"), 1.0f);
    for (const char* off : {"iron_Dress", "Bubble1", "L_Shoes", "03", "Bath_T_Shirt"})
        EXPECT_EQ(slot(off), 0.0f) << off;
    advance(1.1f);
    EXPECT_GT(firstPlayed("soundchange1.mp3"), 0.95f);
}

TEST_F(PajamasAwayTest, LiftingAPieceTakesItOffHer) {
    downAt(kTop);
    EXPECT_TRUE(scene->carry.carrying());
    EXPECT_EQ(scene->carry.index(), 0);
    EXPECT_EQ(slot("T_Shirt"), 0.0f);
    // The piece rides 50 above the finger, so a touch at (309, 400) puts it at (309, 450).
    EXPECT_EQ(top()->getPosition(), kTop + Vec2(0, 50));
    EXPECT_FALSE(scene->levelButton->isVisible());
    moveTo({400, 500});
    EXPECT_EQ(top()->getPosition(), Vec2(400, 550));
}

struct Order {
    const char* name;
    Vec2 first;
    Vec2 second;
};

class PajamasAwayOrder : public PajamasAwayTest, public ::testing::WithParamInterface<Order> {};

TEST_P(PajamasAwayOrder, BothPiecesInTheBasketFinishTheActivity) {
    carry(GetParam().first, kOverBasket);
    EXPECT_EQ(countPlayed("common put.mp3"), 1u);
    EXPECT_TRUE(scene->levelButton->isVisible());
    advance(0.35f);
    carry(GetParam().second, kOverBasket);
    const float second = elapsed();
    for (stage::Sprite* piece : {top(), bottom()}) {
        EXPECT_EQ(piece->getLocalZOrder(), 9);  // under the basket's front
    }
    advance(0.35f);
    for (stage::Sprite* piece : {top(), bottom()}) {
        EXPECT_FLOAT_EQ(piece->getScale(), 0.6f);
        EXPECT_GE(piece->getPositionX(), 563);
        EXPECT_LE(piece->getPositionX(), 645);
        EXPECT_EQ(piece->getPositionY(), 93);
    }
    EXPECT_EQ(slot("T_Shirt"), 0.0f);
    EXPECT_EQ(slot("Pent"), 0.0f);

    const float popup = runUntilPopup(4);
    ASSERT_GT(popup, 0);
    // The compliment comes 0.7 seconds after the second drop and the popup 2.3 seconds after that,
    // 3.0 in all.
    EXPECT_NEAR(popup - second, 0.7f + 2.3f, 0.05f);
    // One of four lines may be spoken, so the counts are summed and the time is checked for
    // whichever was played.
    size_t compliments = 0;
    for (const char* line : {"Good job.mp3", "Well-done.mp3", "Awesome.mp3", "Doing good.mp3"}) {
        compliments += countPlayed(line);
        if (countPlayed(line) > 0) {
            EXPECT_NEAR(firstPlayed(line) - second, 0.7f, 0.05f) << line;
        }
    }
    EXPECT_EQ(compliments, 1u);
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, PajamasAwayOrder,
                         ::testing::Values(Order{"TopFirst", kTop, kBottom},
                                           Order{"BottomFirst", kBottom, kTop}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PajamasAwayTest, ATouchOnBothRectanglesLiftsTheTopUntilItIsInTheBasket) {
    downAt(kBoth);
    EXPECT_EQ(scene->carry.index(), 0);
    moveTo(kOverBasket);
    upAt(kOverBasket);
    advance(0.4f);
    // With the top in the basket, the same point now reaches the bottom's rectangle.
    downAt(kBoth);
    ASSERT_TRUE(scene->carry.carrying());
    EXPECT_EQ(scene->carry.index(), 1);
}

TEST_F(PajamasAwayTest, APieceInTheBasketCannotBeLiftedAgain) {
    carry(kTop, kOverBasket);
    advance(0.4f);
    downAt(kTop);
    EXPECT_FALSE(scene->carry.carrying());
    upAt(kTop);
    EXPECT_EQ(top()->getTag(), 0);
}

TEST_F(PajamasAwayTest, LetGoAwayFromTheBasketThePieceGoesBackOnHer) {
    downAt(kBottom);
    moveTo({450, 600});
    upAt({450, 600});
    EXPECT_FALSE(scene->carry.carrying());
    EXPECT_TRUE(scene->levelButton->isVisible());
    // Touch rests after the release: her slot is back by 0.2 seconds, and the listener is on again
    // by 0.35.
    EXPECT_FALSE(scene->touchListener->isEnabled());
    EXPECT_EQ(slot("Pent"), 0.0f);
    advance(0.2f);
    EXPECT_EQ(slot("Pent"), 1.0f);
    EXPECT_EQ(bottom()->getPosition(), kParkedPiece);
    EXPECT_FLOAT_EQ(bottom()->getScale(), 1.0f);
    advance(0.15f);
    EXPECT_TRUE(scene->touchListener->isEnabled());
    // Let go over the basket without a move: back on her too.
    downAt(kTop);
    upAt(kOverBasket);
    advance(0.2f);
    EXPECT_EQ(countPlayed("common put.mp3"), 0u);
    EXPECT_EQ(slot("T_Shirt"), 1.0f);
}

}  // namespace
