/*
 * Checks the timing, place, scale and visibility of the hint hand and the round marker by starting
 * a hint, advancing simulated time and reading the two sprites. Both sprites belong to one
 * HintAnimation node and are reused by each new hint, so several tests cut one hint short and
 * check that nothing it left behind (zero scale, hidden state, a running action) spoils the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/app/GameFixture.h"
#include "toolkit/HintAnimation.h"

using namespace stage;

namespace {

class Hints : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // sx = 800 / 768, so the glide offset of 50 design units is visible as such.
        director()->getOpenGLView()->setDesignResolutionSize(800, 1024, ResolutionPolicy::ExactFit);
        Scene* scene = runScene(Scene::create());
        hints = HintAnimation::create();
        scene->addChild(hints, 100001);
        hand = hints->getHand();
        marker = hints->getMarker();
    }
    // Horizontal scale 800 / 768, about 1.0417. The design height is 1024, so the vertical scale
    // is 1 and the two axes can be told apart.
    static constexpr float kSx = 800.0f / 768;
    // Mean of both axis scales, about 1.0208, which the sprites carry until a hint sets another
    // scale.
    static constexpr float kMean = (800.0f / 768 + 1) / 2;

    HintAnimation* hints = nullptr;
    Sprite* hand = nullptr;
    Sprite* marker = nullptr;
};

}  // namespace

TEST_F(Hints, StartOffScreenAndTransparent) {
    for (Sprite* s : {hand, marker}) {
        EXPECT_EQ(s->getPosition(), Vec2(1000000, 1000000));
        EXPECT_EQ(s->getOpacity(), 0);
        EXPECT_FLOAT_EQ(s->getScaleX(), kMean);
        EXPECT_EQ(s->getParent(), hints);
    }
    EXPECT_EQ(hand->getFileName(), "Indication_Hand.png");
    EXPECT_EQ(marker->getFileName(), "Indication.png");
}

TEST_F(Hints, BlinkCyclesFadeInWaitFadeOutWait) {
    // A leftover angle, to show that a blink turns the hand upright again.
    hand->setRotation(45);
    hints->BlinkHint(Vec2(300, 400));
    EXPECT_EQ(hand->getPosition(), Vec2(300, 400));
    EXPECT_FLOAT_EQ(hand->getRotation(), 0);
    // One cycle lasts 1.5 s: faded in at 0.5, held to 1.0, gone at 1.3, dark to 1.5. The checks
    // fall at 0.5, 1.0, 1.3, 1.5 and 2.0 s.
    advance(0.5f);
    EXPECT_EQ(hand->getOpacity(), 255);
    advance(0.5f);
    EXPECT_EQ(hand->getOpacity(), 255);
    advance(0.3f);
    EXPECT_EQ(hand->getOpacity(), 0);
    advance(0.2f);
    EXPECT_EQ(hand->getOpacity(), 0);
    advance(0.5f);
    EXPECT_EQ(hand->getOpacity(), 255);  // the second cycle
}

TEST_F(Hints, DelayedBlinkShowsNothingDuringItsDelay) {
    hints->BlinkHint(Vec2(300, 400), 2);
    advance(0.5f);
    EXPECT_EQ(hand->getOpacity(), 255);     // the blink already runs ...
    EXPECT_FLOAT_EQ(hand->getScaleX(), 0);  // ... on a hand of no size
    EXPECT_TRUE(hand->getBoundingBox().size.width == 0);
    // Reaches the end of the 2 s delay, where the hand gets its size back.
    advance(1.5f);
    EXPECT_FLOAT_EQ(hand->getScaleX(), kSx);
    EXPECT_FLOAT_EQ(hand->getScaleY(), 1);
    EXPECT_EQ(hand->getPosition(), Vec2(300, 400));
}

TEST_F(Hints, OneWayGlidesWithTheFingertipOffsetAndCountZeroNeverMoves) {
    hints->OneWayHintAnimation(0.5f, 100, 200, 400, 200, 0, 1);
    // The offset of 50 is scaled with the width: 100 + 50 × 1.0417 is about 152.08.
    const Vec2 start(100 + 50 * kSx, 200);
    EXPECT_EQ(hand->getPosition(), start);
    advance(0.4f);
    EXPECT_EQ(hand->getOpacity(), 0);
    advance(0.2f);
    EXPECT_EQ(hand->getOpacity(), 255);
    EXPECT_TRUE(hand->isVisible());
    // With a count of 0 the hand fades in after its delay but stays put, even after several times
    // the glide's length.
    advance(3);
    EXPECT_EQ(hand->getPosition(), start);

    hints->OneWayHintAnimation(0, 100, 200, 400, 200, 2, 1);
    advance(0.95f);
    // An even glide from 152.08 to 452.08 would be at 437.08 after 0.95 of its second, above this
    // bound of 432.08.
    EXPECT_GT(hand->getPositionX(), 400 + 50 * kSx - 20);
    EXPECT_FLOAT_EQ(hand->getPositionY(), 200);
    advance(0.1f);
    EXPECT_EQ(hand->getPosition(), start);  // hidden and back at the start as the pass ends
    EXPECT_FALSE(hand->isVisible());
    advance(0.2f);
    EXPECT_TRUE(hand->isVisible());
    // Now 2.75 s after the start, so both passes are over. The hand must end up visible, although
    // each pass hides it as it ends.
    advance(1.5f);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hand->getPosition(), start);
    EXPECT_TRUE(hand->isVisible());
}

TEST_F(Hints, TwoWayGoesThereAndBackCountTimesAndEndsAtTheStart) {
    // Turns at 1.5 s (there), 2.5 s (back), 3.5 s (there) and the end at 4.5 s (back).
    auto near = [&](Vec2 p) { return hand->getPosition().distance(p) < 8; };
    hints->TwoWayHintAnimation(0.5f, 100, 200, 300, 600, 2, 1);
    EXPECT_EQ(hand->getPosition(), Vec2(100, 200));
    advance(0.45f);
    EXPECT_EQ(hand->getPosition(), Vec2(100, 200));
    advance(1.05f);
    EXPECT_TRUE(near(Vec2(300, 600)));
    advance(1);
    EXPECT_TRUE(near(Vec2(100, 200)));
    advance(1);
    EXPECT_TRUE(near(Vec2(300, 600)));
    // 0.45 + 1.05 + 1 + 1 + 1.1 = 4.6 s, just past the end, so the position can be compared
    // exactly.
    advance(1.1f);
    EXPECT_EQ(hand->getPosition(), Vec2(100, 200));
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
}

TEST_F(Hints, RoundHintPulsesOnTopAfterItsDelay) {
    hints->RoundHint(Vec2(384, 512), 1);
    EXPECT_EQ(marker->getLocalZOrder(), 100000);
    EXPECT_EQ(marker->getPosition(), Vec2(384, 512));
    advance(0.5f);
    EXPECT_EQ(marker->getOpacity(), 0);
    // During the delay the marker already has the pulse's smallest scale, 0.3 of the mean, but is
    // transparent.
    EXPECT_NEAR(marker->getScaleX(), 0.3f * kMean, 1e-4);
    advance(0.6f);
    EXPECT_EQ(marker->getOpacity(), 255);
    EXPECT_EQ(marker->getNumberOfRunningActions(), 1u);

    // Started while the larger pulse is still running. The small one swings between 0.1 and 0.4 of
    // the mean scale, which would not come out if both pulses scaled the marker.
    hints->RoundHint_small(Vec2(10, 10), 0);
    advance(0.5f);
    EXPECT_NEAR(marker->getScaleX(), 0.1f * kMean, 1e-4);
    advance(0.51f);
    EXPECT_NEAR(marker->getScaleX(), 0.4f * kMean, 1e-4);
}

TEST_F(Hints, HideHintStopsThePulseUntilTheNextRoundHint) {
    hints->RoundHint(Vec2(384, 512), 0);
    hints->BlinkHint(Vec2(100, 100));
    advance(0.6f);
    hints->HideHint();
    for (Sprite* s : {hand, marker}) {
        EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(s->getPosition(), Vec2(10000, 100000));
        EXPECT_EQ(s->getOpacity(), 0);
    }
    // The scale at which the pulse stopped is not fixed, so it is recorded and compared later. A
    // pulse still running would change it within the 2 s.
    const float scale = marker->getScaleX();
    advance(2);
    EXPECT_EQ(marker->getOpacity(), 0);
    EXPECT_FLOAT_EQ(marker->getScaleX(), scale);

    hints->RoundHint(Vec2(1, 2), 0);
    hints->BlinkHint(Vec2(100, 100));
    // Stops the marker alone; the hand's blink must go on.
    hints->HideRoundHint();
    EXPECT_EQ(marker->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1u);
}

TEST_F(Hints, AHandHintAfterADelayedBlinkCutShortInItsDelayIsSeen) {
    struct Case {
        const char* what;
        std::function<void()> show;
    };
    const std::vector<Case> cases = {
        {"blink", [&] { hints->BlinkHint(Vec2(300, 400)); }},
        {"one-way glide", [&] { hints->OneWayHintAnimation(0, 100, 200, 400, 200, 1, 1); }},
        {"two-way glide", [&] { hints->TwoWayHintAnimation(0, 100, 200, 400, 200, 1, 1); }},
    };
    // A delayed blink keeps the hand at scale 0 until its delay is over. Each hint that can follow
    // has to set the scale itself, since the action that would have restored it is gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hints->BlinkHint(Vec2(10, 20), 2);
        advance(0.5f);  // the child acts before the hand has appeared
        c.show();
        // Only 1.1 s after the delayed blink began, so its 2 s delay cannot have given the hand
        // its size.
        advance(0.6f);
        EXPECT_FLOAT_EQ(hand->getScaleX(), kSx);
        EXPECT_FLOAT_EQ(hand->getScaleY(), 1);
        hints->HideHint();
    }
}

TEST_F(Hints, AGlideCutShortWhileItsHandWasHiddenDoesNotHideTheNext) {
    hints->OneWayHintAnimation(0, 100, 200, 400, 200, 3, 1);
    advance(1.1f);  // between two passes: hidden, back at the start
    ASSERT_FALSE(hand->isVisible());
    hints->OneWayHintAnimation(0, 100, 600, 400, 600, 1, 1);
    // Visibility is separate from opacity. The glide that was stopped would have shown the hand
    // again, so the new one must do so at its start.
    EXPECT_TRUE(hand->isVisible());
    advance(0.5f);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getOpacity(), 255);
}

TEST_F(Hints, ACountOfMinusOneGlidesUntilHidden) {
    // Dressing scenes pass −1: an unsigned repeat count, so the glide never ends by itself.
    hints->OneWayHintAnimation(0, 100, 200, 400, 200, -1, 1);
    advance(60);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1u);
    // Replaces the endless glide above instead of running beside it, so the count of actions stays
    // at 1.
    hints->TwoWayHintAnimation(0, 100, 200, 400, 200, -1, 1);
    advance(60);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1u);
    hints->HideHint();
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
}
