/*
 * Drives the hand washing activity with simulated touches and checks the order it enforces: soap
 * both hands, open the tap for the rinse, then dry both hands with the towel. The fixture opens a
 * new view for each test, and its helpers build on one another, so a towel test has to soap and
 * rinse first. Progress is read from the sprites: opacity shows how much dirt or wetness is left,
 * an opacity of 254 instead of 255 marks an open tap or an unlocked towel, and tags hold the step
 * reached. Whether a sound was stopped is worked out from the event log.
 */
#include <gtest/gtest.h>

#include "activities/hygiene/Hand_wash_view.h"
#include "activities/hygiene/Hand_wash_view_handwash.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/activities/hygiene/WashroomFixture.h"
#include "toolkit/ParticleSetup.h"

using namespace stage;

namespace {

// The view and its rules object are only looked up here, never deleted, so both pointers are good
// only while the opened scene lives.
class HandWashing : public WashroomFixture {
protected:
    void SetUp() override {
        WashroomFixture::SetUp();
        // The files are put in place before the view opens, because tests below follow the starts
        // and stops of the water and rubbing sounds.
        for (const char* sound : {"water pour.mp3", "soap rub.mp3", "towel.mp3"}) provideFile(sound);
        v = open(1);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use both
        // pointers unchecked.
        ASSERT_NE(v, nullptr);
        h = rules<Hand_wash_view_handwash>();
        ASSERT_NE(h, nullptr);
        pastInputLock();
    }

    // Where the finger goes so that the soap (held 80 above it) covers a hand's dirt.
    Vec2 soapOn(Sprite* hand, Sprite* dirt) const {
        // The dirt's position is relative to its hand, so it goes through world space into the
        // view's space. The 80 is taken off last, in the view's units, so the hand's own scale or
        // rotation does not distort it.
        return v->convertToNodeSpace(hand->convertToWorldSpace(dirt->getPosition())) - Vec2(0, 80);
    }
    Vec2 rightHandSoap() const { return soapOn(v->rightHand, h->rightDirt); }
    Vec2 leftHandSoap() const { return soapOn(v->leftHand, h->leftDirt); }

    void pickSoap() { downAt(centreOf(h->soapIcon)); }
    // Picks the soap, rubs each hand `count` times and lets go.
    void soap(const Vec2& at, int count) {
        pickSoap();
        strokes(at, count);
        upAt(at);
    }
    // 48 strokes are exactly what one hand needs, so this leaves the activity waiting for the tap.
    void soapBothHands() {
        soap(rightHandSoap(), 48);
        soap(leftHandSoap(), 48);
    }
    // The rinse locks input for four seconds; 4.1 passes its end by a small margin, so touches
    // count again on return.
    void rinseAndWait() {
        tapAt(centreOf(v->tap));
        advance(4.1f);
    }
    void towel(Sprite* spot, int count) {
        downAt(centreOf(h->towelIcon));
        strokes(spot->getPosition(), count);
        upAt(spot->getPosition());
    }
    size_t bursts() const { return countPlayed("particleSound.mp3"); }
    // Whether the last start of `file` was stopped since.
    static bool stoppedAfterPlay(const std::string& file) {
        // Stays empty until the file's first start, so earlier stops are ignored and a file that
        // never played gives false.
        std::string id;
        bool stopped = false;
        for (const LogEvent& e : EventLog::instance().events()) {
            if (e.kind != "sound") continue;
            if (e.name == file && e.detail.rfind("play ", 0) == 0) {
                // The id is the word after "play ". For "play 7 x" the next space is at 6, so one
                // character, "7", is taken; with no further space the rest of the string is taken.
                id = e.detail.substr(5, e.detail.find(' ', 5) - 5);
                // A new start replaces the id and clears the result, so only the latest start
                // counts and a stop of an older one no longer matches.
                stopped = false;
            } else if (!id.empty() && e.detail == "stop " + id) {
                stopped = true;
            }
        }
        return stopped;
    }

    Hand_wash_view* v = nullptr;
    Hand_wash_view_handwash* h = nullptr;
};

}  // namespace

TEST_F(HandWashing, FortyEightSoapStrokesClearOneHandWithABurstAndLeaveTheStepOpen) {
    pickSoap();
    EXPECT_EQ(countPlayed("Use the soap to wash the hands.mp3"), 1u);
    // Each stroke takes 5 off the opacity: 255 - 47 * 5 = 20. The 48th does not leave 15 but
    // clears the dirt to 0.
    strokes(rightHandSoap(), 47);
    EXPECT_EQ(h->rightDirt->getOpacity(), 20);
    EXPECT_EQ(bursts(), 0u);
    strokes(rightHandSoap(), 1);
    EXPECT_EQ(h->rightDirt->getOpacity(), 0);
    // The burst's sound is looked for one frame after the last stroke, while the opacity is
    // already 0 before it.
    runFrames(1);
    EXPECT_EQ(bursts(), 1u);
    EXPECT_EQ(h->leftDirt->getOpacity(), 255);
    EXPECT_EQ(h->movingSoap->getTag(), Hand_wash_view_handwash::kSoaping);
    // One clean hand does not end the drag, so the same soap can go straight on to the other hand.
    EXPECT_EQ(v->dragState, Hand_wash_view_handwash::kSoapDrag);
    for (Sprite* blob : v->rightFoam) EXPECT_GT(blob->getScale(), 0.9f);
    for (Sprite* blob : v->leftFoam) EXPECT_EQ(blob->getScale(), 0.0f);
    EXPECT_EQ(countPlayed("Well-done.mp3"), 0u);
}

TEST_F(HandWashing, TheSecondCleanHandEndsSoapingOnceAndAsksForTheTap) {
    soap(rightHandSoap(), 48);
    pickSoap();
    strokes(leftHandSoap(), 48);
    EXPECT_EQ(h->movingSoap->getTag(), Hand_wash_view_handwash::kSoaped);
    // The drag ends with the last stroke, while the finger is still down; that is why the further
    // strokes below must have no effect.
    EXPECT_EQ(v->dragState, 0);
    EXPECT_EQ(v->character->getCurrent(1)->getAnimationName(), "Laugh_2");
    // The finger keeps moving over the hands: nothing repeats.
    strokes(leftHandSoap(), 20);
    upAt(leftHandSoap());
    runFrames(1);
    EXPECT_EQ(countPlayed("Well-done.mp3"), 1u);
    // One burst for each hand, and none added by the 20 extra strokes.
    EXPECT_EQ(bursts(), 2u);
    advance(1.5f);
    EXPECT_EQ(countPlayed("Turn on the tap.mp3"), 1u);
    // Soaped hands: the soap cannot be picked again.
    pickSoap();
    EXPECT_EQ(v->dragState, 0);
}

TEST_F(HandWashing, ReleasingTheSoapKeepsDirtAndFoamAndPickingItAgainGoesOn) {
    soap(rightHandSoap(), 10);
    // 255 - 10 * 5 = 205. The 38 strokes after the second pick complete the same 48, which shows
    // that nothing is reset by letting go.
    EXPECT_EQ(h->rightDirt->getOpacity(), 205);
    const float foam = v->rightFoam[0]->getScale();
    EXPECT_EQ(v->dragState, 0);
    EXPECT_EQ(h->movingSoap->getPositionX(), Hand_wash_view::kParked);
    EXPECT_EQ(h->soapIcon->getFileName(), "HWV_Shop.png");
    soap(rightHandSoap(), 38);
    EXPECT_EQ(h->rightDirt->getOpacity(), 0);
    EXPECT_GE(v->rightFoam[0]->getScale(), foam);
    // The instruction of the first pick is not repeated.
    EXPECT_EQ(countPlayed("Use the soap to wash the hands.mp3"), 1u);
}

TEST_F(HandWashing, TheTapBeforeBothHandsAreSoapedOnlyTogglesTheWater) {
    soap(rightHandSoap(), 48);
    tapAt(centreOf(v->tap));
    // 254 stands for an open tap and 255 for a closed one; the difference is invisible on screen
    // but tells the two states apart.
    EXPECT_EQ(v->tap->getOpacity(), 254);
    EXPECT_TRUE(v->tapWater->isVisible());
    EXPECT_TRUE(dispatcherOn());
    EXPECT_EQ(h->movingSoap->getTag(), Hand_wash_view_handwash::kSoaping);
    tapAt(centreOf(v->tap));
    EXPECT_EQ(v->tap->getOpacity(), 255);
    EXPECT_FALSE(v->tapWater->isVisible());
    // Longer than the four seconds of a rinse, so a rinse started by mistake would have unlocked
    // the towel by now.
    advance(4.5f);
    EXPECT_EQ(h->towelIcon->getOpacity(), 255);
    EXPECT_EQ(countPlayed("Use the towel to wipe the hands properly.mp3"), 0u);
}

TEST_F(HandWashing, ClosingTheTapStopsItsWaterEvenAfterTheSoapWasRubbed) {
    tapAt(centreOf(v->tap));
    // The sound's handle is kept before the soap is rubbed, so the check at the end is about this
    // very water sound and not about one started later.
    const unsigned water = v->tapSound;
    ASSERT_TRUE(AudioEngine::instance().isEffectPlaying(water));
    soap(rightHandSoap(), 3);
    ASSERT_EQ(countPlayed("soap rub.mp3"), 1u);
    EXPECT_TRUE(AudioEngine::instance().isEffectPlaying(water));
    tapAt(centreOf(v->tap));
    EXPECT_FALSE(AudioEngine::instance().isEffectPlaying(water));
}

TEST_F(HandWashing, TouchingTheTapSilencesTheSoapStillRubbing) {
    soap(rightHandSoap(), 3);
    ASSERT_EQ(countPlayed("soap rub.mp3"), 1u);
    // Makes sure the rubbing sound is still unstopped after the soap is released; otherwise the
    // check after the tap would prove nothing.
    ASSERT_FALSE(stoppedAfterPlay("soap rub.mp3"));
    tapAt(centreOf(v->tap));
    EXPECT_TRUE(stoppedAfterPlay("soap rub.mp3"));
    EXPECT_EQ(v->tap->getOpacity(), 254);
}

TEST_F(HandWashing, TheRinseLocksAllInputForFourSecondsThenUnlocksTheTowel) {
    soapBothHands();
    tapAt(centreOf(v->tap));
    EXPECT_EQ(h->movingSoap->getTag(), Hand_wash_view_handwash::kRinsed);
    EXPECT_FALSE(dispatcherOn());
    EXPECT_EQ(v->tap->getOpacity(), 254);
    EXPECT_EQ(v->character->getCurrent(1)->getAnimationName(), "002_WB_Hand_Wash_Step_1");
    EXPECT_EQ(countPlayed("water pour.mp3"), 1u);
    // 3.8 seconds is just short of the rinse's end and the 0.3 added below is just past it, which
    // pins the unlocking between 3.8 and 4.1 seconds.
    advance(3.8f);
    EXPECT_FALSE(dispatcherOn());
    // A touch during the lock must neither start a drag nor be remembered for later.
    downAt(centreOf(h->towelIcon));
    upAt(centreOf(h->towelIcon));
    EXPECT_EQ(v->dragState, 0);
    EXPECT_EQ(h->towelIcon->getOpacity(), 255);
    advance(0.3f);
    EXPECT_TRUE(dispatcherOn());
    EXPECT_EQ(h->towelIcon->getOpacity(), 254);
    EXPECT_EQ(countPlayed("Use the towel to wipe the hands properly.mp3"), 1u);
    EXPECT_FALSE(v->tapWater->isVisible());
    // The tap keeps its open picture while its water stops.
    EXPECT_EQ(v->tap->getOpacity(), 254);
    EXPECT_EQ(countPlayed("water pour.mp3"), 1u);
    EXPECT_TRUE(stoppedAfterPlay("water pour.mp3"));
    for (Sprite* blob : v->rightFoam) EXPECT_EQ(blob->getScale(), 0.0f);
    // The wet spots are fully visible a second after the rinse, which is why the towel tests wait
    // that long before wiping.
    advance(1.0f);
    EXPECT_EQ(v->rightWetSpot->getOpacity(), 255);
    EXPECT_EQ(v->leftWetSpot->getOpacity(), 255);
}

TEST_F(HandWashing, AWetSpotNeedsOneHundredAndTwentySixTowelStrokes) {
    soapBothHands();
    rinseAndWait();
    advance(1.0f);
    downAt(centreOf(h->towelIcon));
    EXPECT_EQ(v->dragState, Hand_wash_view_handwash::kTowelDrag);
    // Each towel stroke takes 2 off: 255 - 125 * 2 = 5, and the 126th clears the spot to 0.
    strokes(v->rightWetSpot->getPosition(), 125);
    EXPECT_EQ(v->rightWetSpot->getOpacity(), 5);
    EXPECT_EQ(h->movingTowel->getTag(), 0);
    strokes(v->rightWetSpot->getPosition(), 1);
    EXPECT_EQ(v->rightWetSpot->getOpacity(), 0);
    // The towel's tag counts the dried spots: 0, 1, then 2 when the activity is done.
    EXPECT_EQ(h->movingTowel->getTag(), 1);
    // Released half way: the dried hand stays dry and the towel goes back to the panel.
    upAt(v->rightWetSpot->getPosition());
    EXPECT_EQ(v->dragState, 0);
    EXPECT_TRUE(h->towelIcon->isVisible());
    EXPECT_FALSE(hasPopup());
}

TEST_F(HandWashing, TheSecondDrySpotCompletesTheActivityOnceEvenIfTheTowelIsPickedAgain) {
    soapBothHands();
    rinseAndWait();
    advance(1.0f);
    towel(v->rightWetSpot, 126);
    downAt(centreOf(h->towelIcon));
    strokes(v->leftWetSpot->getPosition(), 126);
    EXPECT_EQ(h->movingTowel->getTag(), 2);
    EXPECT_EQ(v->dragState, 0);
    upAt(v->leftWetSpot->getPosition());
    // A fresh pick within the half second before the celebration.
    towel(v->leftWetSpot, 10);
    towel(v->rightWetSpot, 10);
    // Wiping spots that are already dry must not raise the count beyond 2, or the ending could be
    // started again.
    EXPECT_EQ(h->movingTowel->getTag(), 2);
    advance(0.5f);
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
    EXPECT_FALSE(hasPopup());
    // Together with the half second above, the popup is expected within 2.6 seconds of the last
    // spot drying.
    advance(2.1f);
    EXPECT_TRUE(hasPopup());
    size_t popups = 0;
    // hasPopup() alone would not tell one popup from two, so the children carrying the popup's tag
    // are counted.
    for (Node* child : v->getChildren())
        if (child->getTag() == kAppreciationPopupTag) ++popups;
    EXPECT_EQ(popups, 1u);
}

TEST_F(HandWashing, ATapOpenedDuringSoapingStillRinsesAndTheActivityCanBeFinished) {
    tapAt(centreOf(v->tap));
    ASSERT_EQ(v->tap->getOpacity(), 254);
    const unsigned water = v->tapSound;
    soapBothHands();
    ASSERT_EQ(h->movingSoap->getTag(), Hand_wash_view_handwash::kSoaped);
    tapAt(centreOf(v->tap));
    EXPECT_EQ(h->movingSoap->getTag(), Hand_wash_view_handwash::kRinsed);
    // The rinse runs; the tap keeps its picture and its running water.
    EXPECT_FALSE(dispatcherOn());
    EXPECT_EQ(v->tap->getOpacity(), 254);
    EXPECT_TRUE(v->tapWater->isVisible());
    // The same handle and a single start show that the rinse takes over the running water instead
    // of starting a second sound on top of it.
    EXPECT_EQ(v->tapSound, water);
    EXPECT_EQ(countPlayed("water pour.mp3"), 1u);
    advance(4.1f);
    EXPECT_EQ(h->towelIcon->getOpacity(), 254);
    advance(1.0f);
    towel(v->rightWetSpot, 126);
    towel(v->leftWetSpot, 126);
    advance(3.0f);
    EXPECT_TRUE(hasPopup());
}

TEST_F(HandWashing, TheTowelCannotBePickedBeforeTheRinse) {
    downAt(centreOf(h->towelIcon));
    EXPECT_EQ(v->dragState, 0);
    EXPECT_TRUE(h->towelIcon->isVisible());
    upAt(centreOf(h->towelIcon));
}

TEST_F(HandWashing, ASceneReplacedDuringTheRinseGivesInputBack) {
    soapBothHands();
    tapAt(centreOf(v->tap));
    ASSERT_FALSE(dispatcherOn());
    // The scene is replaced in the middle of the lock. Only two frames run afterwards, so input
    // has to come back with the replacement and not when the four seconds are over.
    runScene(Scene::create());
    runFrames(2);
    EXPECT_TRUE(dispatcherOn());
}
