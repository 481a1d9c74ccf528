/*
 * Plays the face washing scene with simulated touches through wetting, soaping, rinsing and
 * drying, and checks the picks, move counts, slots, sounds, hints and ending. The fixture opens
 * the scene, keeps a pointer to the view and one to its face rules, and waits until input is
 * unlocked. A test that begins at a later step gets there by playing the earlier ones with the
 * same touches, so a change in one step's move count can fail tests of later steps too.
 */
#include <gtest/gtest.h>

#include <string>

#include "activities/hygiene/Hand_wash_view.h"
#include "activities/hygiene/Hand_wash_view_face.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Slot.h"
#include "tests/activities/hygiene/WashroomFixture.h"
#include "toolkit/DesignScale.h"
#include "toolkit/HintAnimation.h"

using namespace stage;

namespace {

using Face = Hand_wash_view_face;

class FaceWashing : public WashroomFixture {
protected:
    // A fatal failure inside start() only leaves start(), but gtest then skips the test body, so
    // the tests can use v and f without checking them.
    void SetUp() override {
        WashroomFixture::SetUp();
        start();
    }
    // Opens the scene anew and replaces both v and f. A test may call it again for a fresh state,
    // but sprites fetched through the old f must then be fetched again.
    void start() {
        v = open(5);
        ASSERT_NE(v, nullptr);
        f = rules<Face>();
        ASSERT_NE(f, nullptr);
        pastInputLock();
    }

    // Leaves the finger up at the end. With 101 moves the step changes on the last one, so the
    // release comes after the drag is already over.
    void spray(int moves) {
        downAt(centreOf(f->showerHead));
        strokes(Face::sprayOnFace(), moves);
        upAt(Face::sprayOnFace());
    }
    // The finger under bubble spot k (1 to 10): the soap is held 80 above it.
    Vec2 underSpot(int k) const { return v->facePoints[k - 1] - Vec2(0, 80); }
    // The soap is moved straight from spot to spot in one drag, and the finger lifts under the
    // last spot, where the step has already changed.
    void soapAll() {
        downAt(centreOf(f->soapIcon));
        for (int k = 1; k <= Face::kBubbles; ++k) moveTo(underSpot(k));
        upAt(underSpot(Face::kBubbles));
    }
    void dry(int moves) {
        downAt(centreOf(f->napkinIcon));
        strokes(Face::napkinOnFace(), moves);
        upAt(Face::napkinOnFace());
    }
    // Works from a freshly opened scene only, because it plays from the wetting on. For kRinse it
    // sprays and soaps but leaves out the second spray; for kWet it does nothing.
    void toStep(int step) {
        if (step > Face::kWet) spray(101);
        if (step > Face::kSoap) soapAll();
        if (step > Face::kRinse) spray(101);
        ASSERT_EQ(f->step, step);
    }
    // The slot is used without a null check, so the name must be one the skeleton has.
    float slotAlpha(const std::string& name) const { return v->character->findSlot(name)->getAlpha(); }
    // Where hint B's hand sets out from (its fingertip), in the washroom's coordinates.
    Vec2 hintFrom() const { return v->hintB->getHand()->getPosition() - Vec2(50 * designScaleX(), 0); }

    Hand_wash_view* v = nullptr;
    Face* f = nullptr;
};

}  // namespace

TEST_F(FaceWashing, EachToolCanBePickedOnlyInItsSteps) {
    enum Tool { Spray, Soap, Napkin };
    struct Case {
        int step;
        Tool tool;
        bool picked;
    };
    const Case cases[] = {
        {Face::kWet, Spray, true},   {Face::kWet, Soap, false},   {Face::kWet, Napkin, false},
        {Face::kSoap, Spray, false}, {Face::kSoap, Soap, true},   {Face::kSoap, Napkin, false},
        {Face::kRinse, Spray, true}, {Face::kRinse, Soap, false}, {Face::kRinse, Napkin, false},
        {Face::kDry, Spray, false},  {Face::kDry, Soap, false},   {Face::kDry, Napkin, true},
    };
    // Indexed by Tool, so the order must stay that of the enum: spray, soap, napkin.
    const int drag[] = {Face::kSprayDrag, Face::kSoapDrag, Face::kNapkinDrag};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " tool " << int(c.tool));
        // A new scene for each case, since toStep counts from the wetting and the case before has
        // moved on.
        start();
        toStep(c.step);
        Sprite* icon = c.tool == Spray ? f->showerHead : c.tool == Soap ? f->soapIcon : f->napkinIcon;
        downAt(centreOf(icon));
        EXPECT_EQ(v->dragState, c.picked ? drag[c.tool] : 0);
        upAt(centreOf(icon));
        // Picking a tool up and putting it down without a move must not advance the step, whether
        // the pick was accepted or not.
        EXPECT_EQ(f->step, c.step);
    }
}

TEST_F(FaceWashing, WettingTakesOneHundredAndOneSprayMovesOverTheFace) {
    downAt(centreOf(f->showerHead));
    EXPECT_EQ(countPlayed("Take the shower.mp3"), 1u);
    strokes(Face::sprayOnFace(), 100);
    EXPECT_EQ(f->step, Face::kWet);
    // At about 0.01 a move, 100 moves bring the drops close to 1. The tolerance allows for one
    // move more or less.
    EXPECT_NEAR(slotAlpha("Face_Drop"), 1.0f, 0.011f);
    EXPECT_EQ(f->napkinIcon->getOpacity(), 255);
    strokes(Face::sprayOnFace(), 1);
    EXPECT_EQ(f->step, Face::kSoap);
    EXPECT_EQ(v->dragState, 0);
    // Compared exactly, unlike before the step's end: the finished step leaves the drops at 1 with
    // no rounding rest.
    EXPECT_EQ(slotAlpha("Face_Drop"), 1.0f);
    // The napkin is marked usable after every spray step, though it waits for the drying.
    EXPECT_EQ(f->napkinIcon->getOpacity(), 254);
    EXPECT_TRUE(f->showerHead->isVisible());
    // Moves of the same finger after the step do nothing more.
    strokes(Face::sprayOnFace(), 30);
    upAt(Face::sprayOnFace());
    EXPECT_EQ(f->step, Face::kSoap);
    // Off the face the spray wets nothing.
    start();
    // The icon is looked up after start(), which has replaced f.
    downAt(centreOf(f->showerHead));
    strokes(designPosition(650, 250), 30);
    EXPECT_EQ(v->faceDropAlpha, 0.0f);
}

TEST_F(FaceWashing, ABubbleCountsOnceHoweverOftenTheSoapPasses) {
    toStep(Face::kSoap);
    downAt(centreOf(f->soapIcon));
    EXPECT_EQ(countPlayed("Use the soap.mp3"), 1u);
    // Spot 3 stands alone: the soap on it covers no other spot.
    for (int pass = 0; pass < 6; ++pass) moveTo(underSpot(3) + Vec2(pass % 2 == 0 ? 3.0f : -3.0f, 0));
    // The six passes alternate between 3 units right and 3 units left of the spot, so they are
    // real moves that all cover it, yet the count stays at 1.
    EXPECT_EQ(f->bubbleCount, 1);
    EXPECT_EQ(slotAlpha("Bubble3"), 1.0f);
    EXPECT_EQ(slotAlpha("Bubble1"), 0.0f);
    // Letting go and picking the soap up again keeps the bubbles already made; the count neither
    // resets nor grows at spot 3.
    upAt(underSpot(3));
    downAt(centreOf(f->soapIcon));
    moveTo(underSpot(3));
    EXPECT_EQ(f->bubbleCount, 1);
    for (int k = 1; k <= Face::kBubbles; ++k) moveTo(underSpot(k));
    EXPECT_EQ(f->step, Face::kRinse);
    EXPECT_EQ(v->dragState, 0);
    // The drops go back to 0 here so that the rinse can build them up again from nothing.
    EXPECT_EQ(v->faceDropAlpha, 0.0f);
    EXPECT_EQ(f->soapIcon->getFileName(), "HWV_Shop.png");
}

TEST_F(FaceWashing, TheTenthBubbleEndsTheSoapingOnceEvenWhenTheSoapAlsoCoversACountedSpot) {
    toStep(Face::kSoap);
    downAt(centreOf(f->soapIcon));
    // Spots 7 and 10 lie close together. Every spot but 7 first (spot 10 from
    // its far side, so the soap misses 7), then one move whose soap covers
    // spot 7 (new, the tenth) and spot 10 (counted, later in the list).
    for (int k : {1, 2, 3, 4, 5, 6, 8, 9}) moveTo(underSpot(k));
    moveTo(underSpot(10) + Vec2(45 * designScaleX(), -30 * designScaleY()));
    // Both preconditions matter: without nine counted spots and spot 7 still free, the next move
    // would not test the tenth bubble. The array is zero-based, so spot 7 is index 6.
    ASSERT_EQ(f->bubbleCount, 9);
    ASSERT_FALSE(f->bubbleDone[6]);
    moveTo(underSpot(7));
    ASSERT_EQ(f->bubbleCount, 10);
    // Had the counted spot 10 ended the soaping a second time in the same move, the step would
    // have gone past kRinse to kDry.
    EXPECT_EQ(f->step, Face::kRinse);
    // The rinse is still to come: the napkin cannot be picked, the spray can.
    upAt(underSpot(7));
    downAt(centreOf(f->napkinIcon));
    EXPECT_EQ(v->dragState, 0);
    upAt(centreOf(f->napkinIcon));
    downAt(centreOf(f->showerHead));
    EXPECT_EQ(v->dragState, Face::kSprayDrag);
    // One play comes from the wetting in toStep, the other from the pick just made.
    EXPECT_EQ(countPlayed("Take the shower.mp3"), 2u);
}

TEST_F(FaceWashing, TheRinseWashesTheBubblesAwayAsTheWaterComes) {
    toStep(Face::kRinse);
    for (int k = 1; k <= Face::kBubbles; ++k) EXPECT_EQ(slotAlpha("Bubble" + std::to_string(k)), 1.0f);
    downAt(centreOf(f->showerHead));
    strokes(Face::sprayOnFace(), 50);
    // Fifty moves at 0.01 take the bubbles from 1 down to 0.5 while the drops rise from 0 to 0.5.
    EXPECT_NEAR(slotAlpha("Bubble10"), 0.5f, 0.011f);
    EXPECT_NEAR(slotAlpha("Face_Drop"), 0.5f, 0.011f);
    strokes(Face::sprayOnFace(), 51);
    EXPECT_EQ(f->step, Face::kDry);
    EXPECT_EQ(slotAlpha("Bubble1"), 0.0f);
}

TEST_F(FaceWashing, HintBPointsAtTheNextToolAfterEachStep) {
    EXPECT_EQ(hintFrom(), designPosition(82, 290));
    spray(101);
    // The 50 is taken off after scaling. At a scale of 2 this gives 135 × 2 - 50 = 220, where
    // scaling 85 would give 170.
    EXPECT_EQ(hintFrom(), Vec2(135 * designScaleX() - 50, 43 * designScaleY()));
    soapAll();
    EXPECT_EQ(hintFrom(), designPosition(82, 290));
    spray(101);
    EXPECT_EQ(hintFrom(), Vec2(705 * designScaleX() - 50, 44 * designScaleY()));
    EXPECT_TRUE(v->hintB->isVisible());
}

TEST_F(FaceWashing, DryingTakesOneHundredAndTwoNapkinMovesAndTheEndingComesOnce) {
    toStep(Face::kDry);
    downAt(centreOf(f->napkinIcon));
    EXPECT_EQ(countPlayed("Use the napkin to wipe her face.mp3"), 1u);
    strokes(Face::napkinOnFace(), 101);
    // After 101 moves the drops are still slightly visible and no ending is planned; the 102nd
    // move does both.
    EXPECT_FALSE(f->endingScheduled);
    EXPECT_GT(slotAlpha("Face_Drop"), 0.0f);
    strokes(Face::napkinOnFace(), 1);
    markStart();
    EXPECT_TRUE(f->endingScheduled);
    EXPECT_EQ(slotAlpha("Face_Drop"), 0.0f);
    EXPECT_EQ(countPlayed("Face should be neat and clean.mp3"), 1u);
    // The napkin stays on the dry face and goes on wiping.
    strokes(Face::napkinOnFace(), 40);
    upAt(Face::napkinOnFace());
    advance(3.6f);
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
    // The 5.5 seconds expected exceed the 3 allowed for this wait, so they are not counted from
    // this call but include the 3.6 just advanced.
    const float popupAt = runUntilPopup(3);
    EXPECT_NEAR(popupAt, 5.5f, 0.1f);
    EXPECT_EQ(countPlayed("Face should be neat and clean.mp3"), 1u);
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
}
