/*
 * Checks the nail cutting activity: which blades cut which nail, when the clipper is ready again,
 * and how picks, releases and finished hands change the drag, the markers and the zoom. A test
 * picks the clipper, waits for the zoom, then moves the finger to points worked out from the
 * nail's place in the scene. The clipper's cutting frames block further cuts, so the helpers let
 * time pass between them. The activity is over only after five cuts on each hand.
 */
#include <gtest/gtest.h>

#include "activities/hygiene/Hand_wash_view.h"
#include "activities/hygiene/Hand_wash_view_nails.h"
#include "app/Globals.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/ActivityScene.h"
#include "tests/activities/hygiene/WashroomFixture.h"
#include "toolkit/HintAnimation.h"

using namespace stage;

namespace {

// Reopening the activity replaces both pointers, so sprites fetched before a call to start() must
// not be used after it.
class NailCutting : public WashroomFixture {
protected:
    void SetUp() override {
        WashroomFixture::SetUp();
        start();
    }
    // Kept apart from SetUp so that a test can reopen the activity and get uncut nails for each of
    // its cases.
    void start() {
        v = open(3);
        ASSERT_NE(v, nullptr);
        n = rules<Hand_wash_view_nails>();
        ASSERT_NE(n, nullptr);
        pastInputLock();
    }

    // Nails are numbered 1 to 5 here while the arrays count from 0, so k must stay within 1 to 5.
    Sprite* nail(bool right, int k) const { return (right ? n->rightNails : n->leftNails)[k - 1]; }
    // Picks the clipper and lets the zoom settle.
    void pick() {
        downAt(centreOf(n->clipperIcon));
        advance(0.5f);
    }
    // The finger that puts the blades meant for `bladesHand` on nail k of `hand`.
    Vec2 fingerOn(bool hand, int k, bool bladesHand) const {
        // The hand chooses the nail and bladesHand the side of the clipper. With different values
        // the finger is placed for the other hand's blades, which gives the cases where no cut may
        // happen.
        return Hand_wash_view_nails::fingerFor(n->nailInScene(nail(hand, k)), bladesHand);
    }
    // One cut: the finger onto the nail, then the clipper's frames play out.
    void cut(bool right, int k) {
        moveTo(fingerOn(right, k, right));
        // 0.7 seconds outlasts the cutting frames; a shorter wait would leave the clipper busy and
        // the next cut would be ignored.
        advance(0.7f);
    }
    void cutHand(bool right) {
        // One pick is enough for all five nails, because the drag ends only with the fifth.
        pick();
        for (int k = 1; k <= 5; ++k) cut(right, k);
    }

    // A nail's marker pulses while it is shown; hidden, it runs nothing.
    static bool marked(HintAnimation* hint) { return hint->getMarker()->getNumberOfRunningActions() > 0; }

    Hand_wash_view* v = nullptr;
    Hand_wash_view_nails* n = nullptr;
};

}  // namespace

TEST_F(NailCutting, ANailIsCutOnlyUnderTheBladesOfItsOwnHandsSideAndTheClipperFacesThatHand) {
    struct Case {
        bool rightHand;
        int nail;
        // The finger either brings the nail's own blades or the other hand's blades to the nail,
        // or rests on the nail itself, which cuts nothing.
        enum { OwnBlades, OtherBlades, Fingertip } touch;
        bool cut;
    };
    const Case cases[] = {
        {true, 1, Case::OwnBlades, true},    {true, 2, Case::OwnBlades, true},
        {true, 5, Case::OwnBlades, true},    {false, 1, Case::OwnBlades, true},
        {false, 3, Case::OwnBlades, true},   {false, 5, Case::OwnBlades, true},
        {true, 3, Case::OtherBlades, false}, {false, 3, Case::OtherBlades, false},
        {true, 1, Case::Fingertip, false},   {false, 2, Case::Fingertip, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.rightHand ? "right" : "left") << " nail " << c.nail << " touch " << int(c.touch));
        start();
        // The count is taken for each case and subtracted below, so cuts from earlier cases do not
        // disturb the comparison.
        const size_t cutsBefore = countPlayed("nail cut.mp3");
        pick();
        const Vec2 at = c.touch == Case::Fingertip   ? n->nailInScene(nail(c.rightHand, c.nail))
                        : c.touch == Case::OwnBlades ? fingerOn(c.rightHand, c.nail, c.rightHand)
                                                     : fingerOn(c.rightHand, c.nail, !c.rightHand);
        moveTo(at);
        EXPECT_EQ(!nail(c.rightHand, c.nail)->isVisible(), c.cut);
        EXPECT_EQ(c.rightHand ? n->rightCut : n->leftCut, c.cut ? 1 : 0);
        EXPECT_EQ(countPlayed("nail cut.mp3") - cutsBefore, c.cut ? 1u : 0u);
        // The clipper is mirrored over the right half of the screen.
        EXPECT_EQ(n->movingClipper->getScaleX() < 0, at.x > 384);
    }
}

TEST_F(NailCutting, NoSecondNailIsCutWhileTheClipperPlaysItsCuttingFrames) {
    pick();
    moveTo(fingerOn(true, 1, true));
    ASSERT_EQ(n->rightCut, 1);
    // 0.3 seconds is still inside the cutting frames. The 0.35 added later makes 0.65, after which
    // the clipper cuts again.
    advance(0.3f);
    moveTo(fingerOn(true, 3, true));
    EXPECT_TRUE(nail(true, 3)->isVisible());
    EXPECT_EQ(n->rightCut, 1);
    advance(0.35f);
    // The finger already rests on this nail from the refused attempt; the cut comes from a new
    // move, here one unit to the side.
    moveTo(fingerOn(true, 3, true) + Vec2(1, 0));
    EXPECT_FALSE(nail(true, 3)->isVisible());
    EXPECT_EQ(n->rightCut, 2);
}

TEST_F(NailCutting, TheFifthCutOfAHandEndsTheDragSoTheOtherHandNeedsANewPick) {
    cutHand(true);
    EXPECT_EQ(n->rightCut, Hand_wash_view_nails::kHandFinished);
    // The drag ends on the cut itself, with the finger still down, and the clipper returns to its
    // icon without a release.
    EXPECT_EQ(v->dragState, 0);
    EXPECT_TRUE(n->clipperIcon->isVisible());
    EXPECT_EQ(n->movingClipper->getPositionX(), Hand_wash_view::kParked);
    EXPECT_EQ(countPlayed("particleSound.mp3"), 1u);
    advance(0.5f);
    EXPECT_FLOAT_EQ(v->getScaleX(), 1.0f);
    // The same finger goes on to the left hand: nothing is cut until the clipper is picked again.
    moveTo(fingerOn(false, 1, false));
    EXPECT_TRUE(nail(false, 1)->isVisible());
    upAt(fingerOn(false, 1, false));
    pick();
    cut(false, 1);
    EXPECT_FALSE(nail(false, 1)->isVisible());
    EXPECT_EQ(n->leftCut, 1);
    EXPECT_FALSE(hasPopup());
}

TEST_F(NailCutting, ALetGoKeepsTheNailsCutAndHidesTheMarkers) {
    pick();
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(marked(n->nailHints[k - 1])) << "right nail " << k;
    cut(true, 1);
    // One pick serves both hands as long as neither has its five cuts.
    cut(false, 2);
    EXPECT_FALSE(marked(n->nailHints[0]));
    upAt(Vec2(384, 600));
    EXPECT_EQ(v->dragState, 0);
    EXPECT_EQ(n->rightCut, 1);
    EXPECT_EQ(n->leftCut, 1);
    EXPECT_FALSE(nail(true, 1)->isVisible());
    for (HintAnimation* hint : n->nailHints) EXPECT_FALSE(marked(hint));
    // Input rests for 0.3 s after the release.
    downAt(centreOf(n->clipperIcon));
    EXPECT_EQ(v->dragState, 0);
    upAt(centreOf(n->clipperIcon));
    // Just past the 0.3 second rest, so this pick is accepted where the one above was not.
    advance(0.35f);
    pick();
    EXPECT_EQ(v->dragState, Hand_wash_view_nails::kClipperDrag);
    // Only the nails still long are marked.
    EXPECT_FALSE(marked(n->nailHints[0]));
    EXPECT_TRUE(marked(n->nailHints[1]));
}

TEST_F(NailCutting, APickLetGoAtOnceLeavesTheWashroomUnzoomed) {
    downAt(centreOf(n->clipperIcon));
    // The finger is lifted after a single frame, while the zoom has barely begun. Scale and anchor
    // must still end at their resting values and not be left part way.
    runFrames(1);
    upAt(centreOf(n->clipperIcon));
    advance(0.6f);
    EXPECT_FLOAT_EQ(v->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(v->getScaleY(), BtnScaleY);
    EXPECT_FLOAT_EQ(v->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(v->getAnchorPoint().y, 0.5f);
}

TEST_F(NailCutting, TheActivityEndsOnlyWhenBothHandsAreFinished) {
    cutHand(true);
    pick();
    for (int k = 1; k <= 4; ++k) cut(false, k);
    EXPECT_EQ(n->leftCut, 4);
    // Three seconds is longer than the two the popup needs, so four cuts on the second hand would
    // have shown a premature ending.
    advance(3);
    EXPECT_FALSE(hasPopup());
    moveTo(fingerOn(false, 5, false));
    // The clock starts right after the last cut, so the popup time measured below is the delay
    // from that cut.
    markStart();
    EXPECT_EQ(n->leftCut, Hand_wash_view_nails::kHandFinished);
    EXPECT_EQ(v->character->getCurrent(1)->getAnimationName(), "Laugh_2");
    const float popupAt = runUntilPopup(3);
    EXPECT_NEAR(popupAt, 2.0f, 0.1f);
}
