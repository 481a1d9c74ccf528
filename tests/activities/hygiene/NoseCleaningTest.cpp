/*
 * Checks the nose cleaning activity from the first wipe to the popup: the mucus fades with each
 * wipe, the dustbin comes in once the nose is clean, and the next release throws the tissue away.
 * Releasing earlier only gives the tissue back and keeps the progress. Other tests cover the
 * pacing of the wiping sound and a run in which the mucus picture cannot be found.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "activities/hygiene/Hand_wash_view.h"
#include "activities/hygiene/Hand_wash_view_nose.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/activities/hygiene/WashroomFixture.h"
#include "tests/support/PlaceholderArt.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SkeletonSprite.h"

using namespace stage;

namespace {

class NoseCleaning : public WashroomFixture {
protected:
    void SetUp() override {
        WashroomFixture::SetUp();
        v = open(6);
        ASSERT_NE(v, nullptr);
        r = rules<Hand_wash_view_nose>();
        ASSERT_NE(r, nullptr);
        pastInputLock();
    }

    // The tissue is taken from its box, which is hidden while the tissue is held.
    void pickTissue() { downAt(centreOf(r->tissueBox)); }
    // The finger under the mucus: the tissue is held 80 above it.
    Vec2 onMucus() const { return r->mucusInScene() - Vec2(0, 80); }
    void wipe(int count) { strokes(onMucus(), count); }
    // Compares with the resting place in design coordinates and allows less than one unit of
    // difference, so rounding does not matter.
    bool dustbinIn() const { return r->dustbinBack->getPosition().distance(designPosition(706, 388)) < 1; }

    Hand_wash_view* v = nullptr;
    Hand_wash_view_nose* r = nullptr;
};

}  // namespace

TEST_F(NoseCleaning, EachWipeTakesTenOffUntilTheMoveThatFindsItBelowElevenCleansTheNose) {
    pickTissue();
    EXPECT_EQ(countPlayed("Use the tissue to wipe the mucus.mp3"), 1u);
    // Each wipe takes 10 off: 255 - 25 * 10 = 5. The 25th finds 15 and still only fades; the 26th
    // finds 5, which is below 11, and cleans the nose.
    wipe(25);
    EXPECT_EQ(r->mucus->getOpacity(), 5);
    EXPECT_EQ(r->noseClean, 0);
    EXPECT_EQ(r->movingTissue->getFileName(), "HVM_move_tissue_2.png");
    runFrames(1);
    // Nearly invisible mucus is not enough: the dustbin stays away until the cleaning move has
    // happened.
    EXPECT_FALSE(dustbinIn());
    wipe(1);
    EXPECT_EQ(r->noseClean, 1);
    EXPECT_EQ(r->mucus->getScale(), 0.0f);
    EXPECT_EQ(countPlayed("Throw the dirty tissue into dustbin.mp3"), 1u);
    EXPECT_EQ(v->character->getCurrent(1)->getAnimationName(), "002_WB_nose_Cleanup_Step_3");
    // The dustbin is there at once, the lid opening.
    runFrames(1);
    EXPECT_TRUE(dustbinIn());
    advance(0.3f);
    EXPECT_FLOAT_EQ(r->dustbinLid->getRotation(), 70.0f);
}

TEST_F(NoseCleaning, MovesAwayFromTheNoseChangeNothing) {
    pickTissue();
    // Forty moves would be more than enough to clean the nose, so the untouched opacity shows that
    // the distance alone rules them out.
    strokes(onMucus() + Vec2(250, -150), 40);
    EXPECT_EQ(r->mucus->getOpacity(), 255);
    EXPECT_EQ(countPlayed("nose clean.mp3"), 0u);
    EXPECT_EQ(r->noseClean, 0);
}

TEST_F(NoseCleaning, ALetGoBeforeTheNoseIsCleanKeepsTheWipedMucusAndGivesTheTissueBack) {
    pickTissue();
    EXPECT_FALSE(r->tissueBox->isVisible());
    wipe(10);
    upAt(onMucus());
    EXPECT_EQ(v->dragState, 0);
    // 255 - 10 * 10 = 155. After the new pick 15 wipes bring it to 5 and the 16th cleans, so the
    // 26 wipes are simply split over two picks.
    EXPECT_EQ(r->mucus->getOpacity(), 155);
    EXPECT_TRUE(r->tissueBox->isVisible());
    EXPECT_TRUE(r->tissueBoxShadow->isVisible());
    EXPECT_EQ(r->movingTissue->getPositionX(), Hand_wash_view::kParked);
    pickTissue();
    EXPECT_EQ(r->movingTissue->getFileName(), "HVM_move_tissue.png");
    wipe(16);
    EXPECT_EQ(r->noseClean, 1);
    EXPECT_EQ(countPlayed("Use the tissue to wipe the mucus.mp3"), 1u);
}

TEST_F(NoseCleaning, ALetGoAnywhereOnceCleanThrowsTheTissueAndThePopupComesFourSecondsLater) {
    pickTissue();
    wipe(26);
    ASSERT_EQ(r->noseClean, 1);
    upAt(Vec2(600, 300));
    // Times are measured from the release. The 2.75 seconds advanced below are part of the 4.0
    // expected for the popup.
    markStart();
    EXPECT_TRUE(r->tissueBox->isVisible());
    advance(0.55f);
    EXPECT_EQ(r->movingTissue->getPositionX(), Hand_wash_view::kParked);
    advance(0.7f);
    EXPECT_EQ(countPlayed("dustbin close.mp3"), 1u);
    advance(1.5f);
    EXPECT_EQ(countPlayed("OBJECT OUT.mp3"), 1u);
    // Beyond 1000 in design units, so the dustbin has moved far from its place at 706.
    EXPECT_GT(r->dustbinBack->getPositionX(), designScaleX() * 1000);
    // No touch counts any more.
    pickTissue();
    EXPECT_EQ(v->dragState, 0);
    const float popupAt = runUntilPopup(3);
    EXPECT_NEAR(popupAt, 4.0f, 0.1f);
}

TEST_F(NoseCleaning, TheWipingSoundIsPacedByTheToiletAndTheWipingFaceByTheScene) {
    pickTissue();
    // One wipe every 0.1 s for 2 s: the sound at most every 0.8 s.
    for (int i = 0; i < 20; ++i) {
        wipe(1);
        advance(0.1f);
    }
    // Starts at 0, 0.8 and 1.6 seconds make three; the next would be due at 2.4, after the wiping
    // ends. Twenty wipes leave the opacity at 55, so the nose is not cleaned meanwhile.
    EXPECT_EQ(countPlayed("nose clean.mp3"), 3u);
    // A match at position 0 accepts any of the numbered steps, as the exact one depends on the
    // timing.
    EXPECT_EQ(v->character->getCurrent(1)->getAnimationName().rfind("002_WB_nose_Cleanup_Step_", 0), 0u);
}

TEST_F(NoseCleaning, SheLooksSadWhereTheOthersLookAround) {
    // Compares the characters of the two C strings, not their addresses.
    EXPECT_STREQ(r->idleLookAnimation(), "Sad");
}

// Without the mucus picture the nose still has its (empty) mucus, and cleaning plays to the end.
class NoseCleaningWithoutMucusPicture : public WashroomFixture {
protected:
    void SetUp() override {
        WashroomFixture::SetUp();
        picture = placeholderArt("hygiene") / "BrushCleaning_Nose_Liquid.png";
        // The picture is moved away before the test opens the activity. A failed rename throws, so
        // the test cannot pass with the picture still there.
        std::filesystem::rename(picture, stashed());
    }
    void TearDown() override {
        // The picture is shared with other tests and has to be put back, whatever the result of
        // this one.
        std::filesystem::rename(stashed(), picture);
        WashroomFixture::TearDown();
    }
    // Built from picture, so it is meaningful only after SetUp has set that path.
    std::filesystem::path stashed() const { return picture.string() + ".away"; }
    std::filesystem::path picture;
};

TEST_F(NoseCleaningWithoutMucusPicture, TheNoseIsCleanedAndTheActivityEnds) {
    Hand_wash_view* v = open(6);
    ASSERT_NE(v, nullptr);
    auto* r = rules<Hand_wash_view_nose>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->mucus, nullptr);
    pastInputLock();
    downAt(centreOf(r->tissueBox));
    strokes(r->mucusInScene() - Vec2(0, 80), 26);
    EXPECT_EQ(r->noseClean, 1);
    upAt(Vec2(600, 300));
    // Only the popup's arrival matters here; its exact time is checked with the picture present.
    EXPECT_GT(runUntilPopup(5), 0.0f);
}
