/*
 * Plays a bath scene by touch: pouring colours into the water, soaping, showering, shampooing,
 * drying with a towel and using the tap. The fixture opens activity 18 and lets its first three
 * seconds pass; helpers then perform whole gestures, and tests read the scene's task flags, slot
 * alphas, sprites and sounds. The tools depend on each other: the shower rinses off what the soap
 * lit, and the towel has work only after the shower has wet her. Once every task flag is set, the
 * scene finishes and the popup follows. Start() may be called again within a test to get a fresh
 * scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "activities/hygiene/BathView.h"
#include "app/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Slot.h"
#include "tests/support/ActivityFixture.h"
#include "tests/support/PlaceholderArt.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SkeletonSprite.h"

using namespace stage;

namespace {

class Bath : public ActivityFixture {
protected:
    Bath() : ActivityFixture({"hygiene"}) {}
    void SetUp() override {
        ActivityFixture::SetUp();
        // The files are put in place before start() opens the scene, since tests later count the
        // pour sound and ask the audio engine whether effects are still playing.
        for (const char* sound : {"water pour in bath tub.mp3", "bubble bath pour.mp3", "soap rub.mp3"})
            provideFile(sound);
        start();
    }
    // Kept apart from SetUp() so that a test can reopen the scene and a derived fixture can
    // prepare files first. A failed ASSERT here returns from start() alone; called from SetUp(),
    // it also keeps the test body from running.
    void start() {
        ASSERT_NE(open(18), nullptr);
        b = scene<BathView>();
        ASSERT_NE(b, nullptr);
        advance(3.0f);
    }

    static Vec2 inTub() { return designPosition(380, 320); }
    // Bottles are numbered from 1, as in pour() and waterColour, while the array starts at 0.
    void dragBottle(int bottle, const Vec2& to) {
        downAt(centreOf(b->bottles[bottle - 1]));
        moveTo(to);
        upAt(to);
    }
    float alpha(const char* slot) const { return b->slotAlpha(slot); }
    float bubbleAlpha(int k) const {
        return b->bubbleLayer->findSlot("Bubble" + std::to_string(k))->getAlpha();
    }
    // One move of the soap onto bubble k's bone (the soap lights bubbles near the finger).
    void soapOnto(int k) { moveTo(b->bubbleInScene(k)); }
    // Leaves the finger down after the last bubble, so the caller has to send upAt() before
    // starting another gesture.
    void soapAll() {
        downAt(centreOf(b->soap));
        for (int k = 1; k <= BathView::kBubbles; ++k) soapOnto(k);
    }
    Vec2 head() const { return designPosition(430, 590); }
    // The wait at the end lets the blob grow fully; rubbing before that has no effect.
    void applyShampoo() {
        downAt(centreOf(b->shampoo));
        moveTo(designPosition(470, 560));
        upAt(designPosition(470, 560));
        advance(1.5f);
    }
    // The shower held over her body for `seconds`: its drops fall from 130 below the finger.
    void showerBody(float seconds) {
        downAt(centreOf(b->shower));
        moveTo(designPosition(415, 560));
        advance(seconds);
        upAt(designPosition(415, 560));
    }

    // Replaced by each start(), so pointers taken from the earlier scene, such as a bottle, must
    // be fetched again.
    BathView* b = nullptr;
};

}  // namespace

TEST_F(Bath, ABottleReleasedInTheTubAwayFromItsPickPoursOtherwiseItGoesHome) {
    struct Case {
        const char* what;
        Vec2 to;  // offset from the pick point, or an absolute point when `absolute`
        bool absolute;
        bool pours;
    };
    // The last offset, (6, 6), is about 8.5 long and so inside the limit of 10: the bottle counts
    // as not moved, though it is let go in the tub.
    const Case cases[] = {
        {"in the tub", designPosition(380, 320), true, true},
        {"outside the tub", designPosition(380, 700), true, false},
        {"within 10 of the pick", Vec2(6, 6), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new scene, because a task set by an earlier pour would spoil the check
        // of the next.
        start();
        Sprite* bottle = b->bottles[0];
        // Read before the bottle may be moved below, so that it is the true home and not the pick
        // point.
        const Vec2 home = bottle->getPosition();
        const Vec2 pick = c.absolute ? centreOf(bottle) : designPosition(380, 320);
        if (!c.absolute) bottle->setPosition(pick);  // a bottle picked inside the tub (after an earlier pour)
        // The sound count may include earlier cases, so only the difference is compared.
        const size_t pours = countPlayed("bubble bath pour.mp3");
        downAt(pick);
        moveTo(c.absolute ? c.to : pick + c.to);
        upAt(c.absolute ? c.to : pick + c.to);
        EXPECT_EQ(countPlayed("bubble bath pour.mp3") - pours, c.pours ? 1u : 0u);
        advance(2.1f);
        EXPECT_EQ(b->tasks[BathView::kBathYellow], c.pours);
        if (!c.pours) {
            EXPECT_EQ(bottle->getPosition(), home);
            EXPECT_TRUE(b->bottleShadows[0]->isVisible());
        }
    }
}

TEST_F(Bath, APourFadesTheOldColourOutAndTheBottlesColourInThenTheBottleGoesHome) {
    dragBottle(1, inTub());
    EXPECT_EQ(b->waterColour, 1);
    advance(1.0f);
    EXPECT_GT(alpha("Yellow"), 0.0f);
    EXPECT_LT(alpha("water blue"), 1.0f);
    advance(3.0f);
    // The fade moves 0.95 in each direction: yellow rises from 0 to 0.95 and blue falls from 1 to
    // 0.05.
    EXPECT_NEAR(alpha("Yellow"), 0.95f, 0.001f);
    EXPECT_NEAR(alpha("water blue"), 0.05f, 0.001f);
    EXPECT_FALSE(AudioEngine::instance().isEffectPlaying(b->pourSound));
    EXPECT_EQ(b->bottles[0]->getPosition(), designPosition(80, 250));
    EXPECT_TRUE(b->tasks[BathView::kBathBlue]);
}

TEST_F(Bath, ASecondPourFadesFromTheColourTheWaterHasAndEndsLikeTheFirst) {
    dragBottle(1, inTub());
    advance(6.0f);
    // Another bottle: the water goes from yellow to pink, and the pour ends again.
    dragBottle(2, inTub());
    advance(4.0f);
    EXPECT_NEAR(alpha("Pink-water"), 0.95f, 0.001f);
    // Yellow stood at 0.95 after the first pour, so losing 0.95 takes it to 0.
    EXPECT_NEAR(alpha("Yellow"), 0.0f, 0.001f);
    EXPECT_FALSE(AudioEngine::instance().isEffectPlaying(b->pourSound));
    EXPECT_FALSE(b->isScheduled("changeWaterEffect"));
    EXPECT_EQ(b->bottles[1]->getPosition(), designPosition(175, 250));
}

TEST_F(Bath, APourGivenWhileAnotherRunsTakesOverAndBothBottlesGoHome) {
    // pour() is called directly instead of dragging, so the second can begin one second into the
    // first.
    b->pour(1, inTub());
    advance(1.0f);
    const float yellowSoFar = alpha("Yellow");
    b->pour(3, inTub() + Vec2(100, 0));
    advance(4.0f);
    // Yellow fades from wherever the first pour had brought it. From 0.4, say, 0.4 - 0.95 would be
    // negative, and the alpha is expected to stop at 0.
    EXPECT_NEAR(alpha("Yellow"), std::max(0.0f, yellowSoFar - 0.95f), 0.001f);
    EXPECT_FALSE(AudioEngine::instance().isEffectPlaying(b->pourSound));
    EXPECT_FALSE(b->isScheduled("changeWaterEffect"));
    // The first bottle must get home too, although its pour was cut short by the other.
    EXPECT_EQ(b->bottles[0]->getPosition(), designPosition(80, 250));
    EXPECT_EQ(b->bottles[2]->getPosition(), designPosition(270, 250));
}

TEST_F(Bath, TheSoapLightsOneBubbleAMoveAndFiftySevenFinishItOnce) {
    downAt(centreOf(b->soap));
    EXPECT_EQ(b->tool, BathView::kSoap);
    // One spot, many moves: bubbles near the finger light one a move.
    const int before = b->litBubbles();
    soapOnto(1);
    EXPECT_EQ(b->litBubbles(), before + 1);
    for (int k = 2; k < BathView::kBubbles; ++k) soapOnto(k);
    // One bubble per move: the first move and those for 2 up to kBubbles - 1 leave exactly one
    // unlit, so the task must still be open.
    EXPECT_EQ(b->litBubbles(), BathView::kBubbles - 1);
    EXPECT_FALSE(b->tasks[BathView::kSoapTask]);
    soapOnto(BathView::kBubbles);
    EXPECT_TRUE(b->tasks[BathView::kSoapTask]);
    // The last bubble takes the soap out of the hand while the finger is still down, which is why
    // the moves below light nothing more.
    EXPECT_EQ(b->tool, BathView::kNoTool);
    EXPECT_EQ(alpha("Dirt_1"), 0.0f);
    // Two frames pass before the count is taken, so that sounds from the finish itself are not
    // mistaken for repeats.
    runFrames(2);
    const size_t bursts = countPlayed("particleSound.mp3");
    // The finger goes on: nothing repeats, the soap stays home.
    for (int k = 1; k <= 10; ++k) soapOnto(k);
    runFrames(2);
    EXPECT_EQ(countPlayed("particleSound.mp3"), bursts);
    advance(0.3f);
    EXPECT_EQ(b->soap->getPosition(), designPosition(495, 210));
}

TEST_F(Bath, TheShowerRinsesBubblesOffAndTheSoapLightsThemAgain) {
    soapAll();
    upAt(b->bubbleInScene(BathView::kBubbles));
    advance(0.5f);
    ASSERT_EQ(b->litBubbles(), BathView::kBubbles);
    showerBody(3.0f);
    EXPECT_LT(b->litBubbles(), BathView::kBubbles);
    // Counts the slots at full alpha independently, to check that litBubbles() agrees with what is
    // drawn after the rinsing.
    int lit = 0;
    for (int k = 1; k <= BathView::kBubbles; ++k) lit += bubbleAlpha(k) == 1.0f;
    EXPECT_EQ(lit, b->litBubbles());
    // The task stays done.
    EXPECT_TRUE(b->tasks[BathView::kSoapTask]);
}

TEST_F(Bath, ALongShowerNeverTouchesADropThatHasFallenAndItsReleaseResetsTheDropTags) {
    downAt(centreOf(b->shower));
    EXPECT_EQ(countPlayed("Take the shower.mp3"), 1u);
    moveTo(designPosition(415, 560));
    // Drops fall for 2.5 s: after 6 s most of those made have removed themselves.
    advance(6.0f);
    // Tags show how many drops were made, the batch how many are left. More than 300 in 6 seconds
    // is over 50 a second; at 50, a fall of 2.5 seconds would leave about 125 in the batch, under
    // the limit of 200.
    EXPECT_GT(b->lastDropTag, BathView::kFirstDropTag + 300);
    EXPECT_LE(b->dropBatch->getChildrenCount(), 200u);
    EXPECT_TRUE(b->tasks[BathView::kWetBody]);
    EXPECT_EQ(alpha("drops_body"), 1.0f);
    upAt(designPosition(415, 560));
    // The numbering restarts on release although the last drops are still falling; they need the 3
    // seconds below to remove themselves.
    EXPECT_EQ(b->lastDropTag, BathView::kFirstDropTag);
    EXPECT_EQ(b->shower->getOpacity(), 255);
    advance(3.0f);
    EXPECT_EQ(b->dropBatch->getChildrenCount(), 0u);
}

TEST_F(Bath, TheShampooMustBeFullyGrownBeforeRubbingFoamsTheHairOnce) {
    // The steps of applyShampoo() are written out here because this test has to rub during the
    // growing time that the helper waits through.
    downAt(centreOf(b->shampoo));
    moveTo(designPosition(470, 560));
    upAt(designPosition(470, 560));
    EXPECT_EQ(b->shampooBlob->getOpacity(), 255);
    // Still growing: rubbing counts nothing.
    advance(0.5f);
    strokes(head(), 10);
    EXPECT_EQ(alpha("Head_Bubble"), 0.0f);
    upAt(head());
    advance(1.0f);
    downAt(head());
    strokes(head(), 48);
    EXPECT_FALSE(b->tasks[BathView::kShampooTask]);
    // 48 strokes give 0.96, or 0.02 a stroke, so the 10 strokes made during growth were not
    // counted.
    EXPECT_NEAR(alpha("Head_Bubble"), 0.96f, 0.001f);
    // The 49th stroke completes the task. By steps alone the foam would be at 0.98, yet finishing
    // brings it to the full 1.
    strokes(head(), 1);
    EXPECT_TRUE(b->tasks[BathView::kShampooTask]);
    EXPECT_EQ(alpha("Head_Bubble"), 1.0f);
    EXPECT_EQ(b->shampooBlob->getOpacity(), 0);
    // Off the head the rub sound stops.
    moveTo(designPosition(650, 200));
    EXPECT_FALSE(AudioEngine::instance().isEffectPlaying(b->headRubSound));
}

TEST_F(Bath, TheTowelDriesNothingBeforeTheShowerAndFinishesWhenAllIsDry) {
    downAt(centreOf(b->towelRail));
    EXPECT_EQ(b->tool, BathView::kTowel);
    // Nothing is wet yet, so these strokes must not complete the task merely because every drop
    // slot is already at 0.
    strokes(designPosition(430, 320), 30);
    EXPECT_FALSE(b->tasks[BathView::kTowelTask]);
    upAt(designPosition(430, 320));
    advance(0.5f);
    showerBody(3.0f);
    advance(1.0f);
    // Without wet slots the final checks for 0 would prove nothing, so the test stops here if the
    // shower missed her body.
    ASSERT_GT(alpha("drops_body"), 0.0f);
    downAt(centreOf(b->towelRail));
    // Wherever the first drops fell (the shower's place is above her head), the towel dries it
    // all, the first wet part under it first.
    for (const Vec2& at : {designPosition(430, 320), designPosition(430, 560), designPosition(430, 430),
                           designPosition(250, 300), designPosition(560, 300)})
        strokes(at, 110);
    EXPECT_TRUE(b->tasks[BathView::kTowelTask]);
    EXPECT_EQ(b->tool, BathView::kNoTool);
    for (const char* slot : {"L_Hand_Drop", "R_Hand_Drop", "drops_body", "Head_Drop", "Face_Drop"})
        EXPECT_EQ(alpha(slot), 0.0f) << slot;
}

TEST_F(Bath, TheTapTogglesOnlyForTouchesBelowIt) {
    const Vec2 below = b->tap->getPosition() - Vec2(0, 20);
    const Vec2 above = b->tap->getPosition() + Vec2(0, 20);
    tapAt(above);
    EXPECT_EQ(b->tap->getOpacity(), 255);
    tapAt(below);
    // The tap's opacity doubles as its state: 254 means running and 255 shut, a difference too
    // small to see.
    EXPECT_EQ(b->tap->getOpacity(), 254);
    EXPECT_TRUE(AudioEngine::instance().isEffectPlaying(b->tapSound));
    tapAt(below);
    EXPECT_EQ(b->tap->getOpacity(), 255);
    EXPECT_FALSE(AudioEngine::instance().isEffectPlaying(b->tapSound));
}

TEST_F(Bath, AllNineTasksFinishTheBathOnceWithThePopupTwoSecondsLater) {
    // These two flags are set from the start, so no gesture is needed to earn them.
    EXPECT_TRUE(b->tasks[BathView::kSpare1]);
    EXPECT_TRUE(b->tasks[BathView::kSpare2]);
    // The loop takes references and so writes the scene's own flags. This tests the ending without
    // playing every task.
    for (bool& t : b->tasks) t = true;
    // One frame is enough for the scene to notice that all flags are set.
    runFrames(1);
    EXPECT_TRUE(b->finished);
    // Restarts the clock, so the popup time below is measured from the finish.
    markStart();
    EXPECT_NEAR(runUntilPopup(3), 2.0f, 0.1f);
    EXPECT_EQ(countPlayed("particle.mp3"), 1u);
}

TEST_F(Bath, TheParticleLayerIsSharedWhileTheBathRunsAndForgottenWhenItGoes) {
    EXPECT_EQ(Prtcl_Class_Obj, b->particleLayer);
    // An empty scene replaces the bath, and the frames after it let the old one go. The global
    // must then be null, or it would point to a layer that is gone.
    runScene(Scene::create());
    runFrames(2);
    EXPECT_EQ(Prtcl_Class_Obj, nullptr);
}

// Without the face picture the follower is blank, and the shampoo task still finishes.
class BathWithoutFacePicture : public Bath {
protected:
    void SetUp() override {
        // Calls the grandparent's SetUp() and not Bath's, because Bath's would open the scene
        // before the picture is moved away.
        ActivityFixture::SetUp();
        picture = placeholderArt("hygiene") / "BathFace.png";
        std::filesystem::rename(picture, picture.string() + ".away");
        start();
    }
    void TearDown() override {
        // The picture goes back under its name before the base tears down, so that later tests
        // find it again. GoogleTest runs TearDown() even when an ASSERT in SetUp() has failed.
        std::filesystem::rename(picture.string() + ".away", picture);
        Bath::TearDown();
    }
    std::filesystem::path picture;
};

TEST_F(BathWithoutFacePicture, TheShampooStillFoamsTheHair) {
    ASSERT_NE(b->faceFollower, nullptr);
    applyShampoo();
    downAt(head());
    // 60 strokes is comfortably more than the 49 that complete the task in the test of the shampoo
    // itself.
    strokes(head(), 60);
    EXPECT_TRUE(b->tasks[BathView::kShampooTask]);
}
