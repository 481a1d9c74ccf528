/*
 * Drags the comb over the hair and checks how the messy hair fades out while the neat hair fades
 * in, with the slots, animations and sounds that go with it. Progress lives in two alpha values of
 * the hair rules, which a release keeps and the tests compare with the skeleton's slots. Once the
 * messy hair is used up, a special end value marks the work as finished and the popup follows.
 */
#include <gtest/gtest.h>

#include "activities/hygiene/Hand_wash_view.h"
#include "activities/hygiene/Hand_wash_view_hair.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Slot.h"
#include "tests/activities/hygiene/WashroomFixture.h"
#include "toolkit/DesignScale.h"

using namespace stage;

namespace {

class HairCombing : public WashroomFixture {
protected:
    void SetUp() override {
        WashroomFixture::SetUp();
        v = open(4);
        ASSERT_NE(v, nullptr);
        h = rules<Hand_wash_view_hair>();
        ASSERT_NE(h, nullptr);
        pastInputLock();
    }

    void pickComb() { downAt(centreOf(h->combIcon)); }
    // A point inside the combing area, in design coordinates that are scaled to the screen.
    static Vec2 onHair() { return designPosition(360, 610); }
    float slotAlpha(const char* name) const { return v->character->findSlot(name)->getAlpha(); }

    Hand_wash_view* v = nullptr;
    Hand_wash_view_hair* h = nullptr;
};

}  // namespace

TEST_F(HairCombing, EachMoveOverTheHairCombsEightPasses) {
    pickComb();
    EXPECT_EQ(countPlayed("combhairsound.mp3"), 1u);
    strokes(onHair(), 10);
    // Ten moves take 10 × 0.004 from 1 and leave 0.96. With eight passes a move, one pass takes
    // 0.0005.
    EXPECT_NEAR(h->messyAlpha, 1.0f - 10 * 0.004f, 1e-4f);
    EXPECT_NEAR(h->neatAlpha, 10 * 0.02f, 1e-4f);
    // This slot shows the messy value of five passes earlier, here 0.96 + 0.0025 = 0.9625.
    EXPECT_NEAR(slotAlpha("hair/Hair_03"), h->messyAlpha + 0.0005f * 5, 1e-4f);
    EXPECT_NEAR(slotAlpha("Up_Hair"), h->messyAlpha, 1e-4f);
    EXPECT_NEAR(slotAlpha("Hair2"), h->neatAlpha, 1e-4f);
    EXPECT_EQ(v->character->getCurrent(1)->getAnimationName(), "002_WB_Hair_Comb_Step_1");
    // One play for ten moves: the sound is not started again by every move.
    EXPECT_EQ(countPlayed("comb.mp3"), 1u);
    // The neat hair is fully shown after 50 moves.
    strokes(onHair(), 40);
    EXPECT_NEAR(slotAlpha("Hair2"), 1.0f, 0.003f);
}

TEST_F(HairCombing, MovesOutsideTheHairChangeNothing) {
    pickComb();
    strokes(designPosition(650, 250), 30);
    EXPECT_EQ(h->messyAlpha, 1.0f);
    EXPECT_EQ(h->neatAlpha, 0.0f);
    EXPECT_EQ(slotAlpha("Hair2"), 0.0f);
    EXPECT_EQ(countPlayed("comb.mp3"), 0u);
}

TEST_F(HairCombing, ALetGoKeepsTheCombingAndPutsTheCombBack) {
    pickComb();
    strokes(onHair(), 20);
    upAt(onHair());
    EXPECT_EQ(v->dragState, 0);
    EXPECT_EQ(h->combing, 0);
    EXPECT_TRUE(h->combIcon->isVisible());
    EXPECT_EQ(h->movingComb->getPositionX(), Hand_wash_view::kParked);
    // The release changes the animation on track 1, which showed the first combing step during the
    // drag.
    EXPECT_EQ(v->character->getCurrent(1)->getAnimationName(), "002_WB_Hair_Comb_Step_3");
    const float messy = h->messyAlpha;
    pickComb();
    strokes(onHair(), 1);
    // Combing goes on from the saved value, from about 0.92 after 20 moves to 0.916, instead of
    // starting again at 1.
    EXPECT_NEAR(h->messyAlpha, messy - 0.004f, 1e-4f);
    EXPECT_EQ(countPlayed("combhairsound.mp3"), 1u);
}

TEST_F(HairCombing, TheHairIsFinishedOnceAndNoSlotEverLeavesZeroToOne) {
    pickComb();
    strokes(onHair(), 250);
    // 250 × 0.004 uses up the whole messy value, but the end mark is set only by the move after
    // that.
    EXPECT_NE(h->messyAlpha, Hand_wash_view_hair::kFinished);
    strokes(onHair(), 1);
    markStart();
    EXPECT_EQ(h->messyAlpha, Hand_wash_view_hair::kFinished);
    EXPECT_EQ(v->dragState, 0);
    EXPECT_EQ(countPlayed("Hair should be combed daily.mp3"), 1u);
    // At 0.02 a move the neat hair would add up to about 5 over these moves, so the slots rely on
    // a limit at 1.
    for (Slot& slot : v->character->getSlots())
        EXPECT_TRUE(slot.getAlpha() >= 0.0f && slot.getAlpha() <= 1.0f)
            << slot.getName() << " " << slot.getAlpha();
    EXPECT_EQ(slotAlpha("Hair2"), 1.0f);
    EXPECT_EQ(slotAlpha("Up_Hair"), 0.0f);
    // The finger goes on combing and lets go: nothing repeats.
    strokes(onHair(), 20);
    upAt(onHair());
    EXPECT_EQ(countPlayed("Hair should be combed daily.mp3"), 1u);
    const float popupAt = runUntilPopup(4);
    // The three seconds run from the finishing move; the further strokes and the release must not
    // put the popup off.
    EXPECT_NEAR(popupAt, 3.0f, 0.1f);
}
