/*
 * Walks through the tooth brushing activity in its fixed order: take brush and paste off the
 * stand, load the brush, brush, gargle, then clean the tongue. Each helper of the fixture runs the
 * steps before its own, so a test can start at the stage it is about. Steps are unlocked by an
 * opacity of 254 instead of 255 on the tool that comes next, and the tests read those values
 * together with the stroke counters and flags. Brushing and tongue cleaning may be spread over
 * several picks, while gargling happens once.
 */
#include <gtest/gtest.h>

#include "activities/hygiene/Hand_wash_view.h"
#include "activities/hygiene/Hand_wash_view_teeth.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Slot.h"
#include "tests/activities/hygiene/WashroomFixture.h"

using namespace stage;

namespace {

// Finger positions in the washroom's coordinates: the brush is held 65 to the
// left of the finger, the glass 50 and the tongue cleaner 60 above it.
const Vec2 kBrushOnTeeth(442, 487);
// Same x as on the teeth but 213 higher, so the brush is clearly off the mouth and its moves must
// not count.
const Vec2 kBrushAside(442, 700);
// With the offset of 50 the glass is at (380, 460), the same point the tongue cleaner reaches from
// 400 with its 60.
const Vec2 kGlassAtMouth(380, 410);
const Vec2 kCleanerOnTongue(380, 400);

class ToothBrushing : public WashroomFixture {
protected:
    void SetUp() override {
        WashroomFixture::SetUp();
        v = open(2);
        ASSERT_NE(v, nullptr);
        t = rules<Hand_wash_view_teeth>();
        ASSERT_NE(t, nullptr);
        pastInputLock();
    }

    void takeBrushAndPaste() {
        tapAt(centreOf(t->standBrush));
        tapAt(centreOf(t->standPaste));
    }
    void applyPaste() {
        downAt(centreOf(t->movingPaste));
        moveTo({500, 300});
        moveTo({500, 300});
        upAt({500, 300});
        // Waits for the paste to be applied; only then is the brush loaded and able to start a
        // drag.
        advance(1.1f);
    }
    // Picks the brush, waits for the zoom and brushes `count` moves over the mouth.
    void brush(int count, bool release = true) {
        downAt(centreOf(t->movingBrush));
        // The view zooms in after the pick, so the strokes start only once it has settled.
        advance(0.5f);
        strokes(kBrushOnTeeth, count);
        if (release) upAt(kBrushOnTeeth);
    }
    void readyToBrush() {
        takeBrushAndPaste();
        applyPaste();
    }
    // The 150th stroke finishes the teeth; the wait after the release lets the closing animation
    // and zoom pass before the glass is used.
    void brushed() {
        readyToBrush();
        brush(150, false);
        upAt(kBrushOnTeeth);
        advance(1.1f);
    }
    void gargled() {
        brushed();
        downAt(centreOf(t->glass));
        moveTo(kGlassAtMouth);
        upAt(kGlassAtMouth);
        // The tongue cleaner is unlocked by the end of the drink and spit, about three seconds
        // after the glass reaches the mouth.
        advance(3.1f);
    }
    // Reads the character's slot as it is drawn now, which can differ from the dirt level stored
    // in the view.
    float slotAlpha(const char* name) const { return v->character->findSlot(name)->getAlpha(); }

    Hand_wash_view* v = nullptr;
    Hand_wash_view_teeth* t = nullptr;
};

}  // namespace

TEST_F(ToothBrushing, TheBrushComesOffTheStandFirstThenThePaste) {
    tapAt(centreOf(t->standBrush));
    EXPECT_FALSE(t->standBrush->isVisible());
    EXPECT_TRUE(t->standPaste->isVisible());
    EXPECT_EQ(t->movingBrush->getPosition(), Vec2(513, 320));
    // 255 marks a brush without paste; it turns to 254 once the paste is on, and only then can it
    // be picked for brushing.
    EXPECT_EQ(t->movingBrush->getOpacity(), 255);
    tapAt(centreOf(t->standPaste));
    EXPECT_FALSE(t->standPaste->isVisible());
    EXPECT_EQ(t->movingPaste->getPosition(), Vec2(543, 397));
    EXPECT_EQ(countPlayed("Apply the paste on tooth brush.mp3"), 1u);
    // A brush without paste cannot brush.
    downAt(centreOf(t->movingBrush));
    EXPECT_EQ(v->dragState, 0);
    upAt(centreOf(t->movingBrush));
}

TEST_F(ToothBrushing, PasteDroppedOnTheBrushLoadsItAndPasteLetGoReturnsHome) {
    takeBrushAndPaste();
    downAt(centreOf(t->movingPaste));
    EXPECT_EQ(v->dragState, Hand_wash_view_teeth::kPasteDrag);
    moveTo({600, 600});
    upAt({600, 600});
    EXPECT_EQ(v->dragState, 0);
    // The tube glides back after a release away from the brush, so its home position is checked
    // after a short wait.
    advance(0.3f);
    EXPECT_EQ(t->movingPaste->getPosition(), Vec2(543, 397));
    EXPECT_EQ(t->movingBrush->getOpacity(), 255);

    applyPaste();
    EXPECT_EQ(t->movingBrush->getOpacity(), 254);
    EXPECT_TRUE(t->brushPaste->isVisible());
    EXPECT_EQ(countPlayed("tooth paste apply.mp3"), 1u);
    EXPECT_EQ(t->movingPaste->getPositionX(), Hand_wash_view::kParked);
}

TEST_F(ToothBrushing, OneHundredAndFiftyMovesOverTheMouthCleanTheTeethUnderTheZoom) {
    readyToBrush();
    downAt(centreOf(t->movingBrush));
    EXPECT_EQ(countPlayed("Brush the teeth nicely.mp3"), 1u);
    advance(0.5f);
    EXPECT_FLOAT_EQ(v->getScaleX(), 1.5f);
    strokes(kBrushAside, 30);
    EXPECT_EQ(t->brushStrokes, 0);
    // One stroke short of the end: the flag is still 1 and the glass still locked at 255.
    strokes(kBrushOnTeeth, 149);
    EXPECT_EQ(t->brushStrokes, 149);
    EXPECT_EQ(t->brushingFlag, 1);
    EXPECT_EQ(v->character->getCurrent(1)->getAnimationName(), "002_WB_Brush_On_Teeth_Step_2");
    EXPECT_EQ(t->glass->getOpacity(), 255);
    strokes(kBrushOnTeeth, 1);
    EXPECT_EQ(t->brushingFlag, 2);
    // The finishing stroke sets the counter to 151, past the threshold of 150, so the value is not
    // the plain number of strokes.
    EXPECT_EQ(t->brushStrokes, 151);
    // Each stroke takes 0.0066 off an alpha of 1: 1 - 150 * 0.0066 = 0.01.
    EXPECT_NEAR(v->teethDirtAlpha, 0.01f, 0.001f);
    EXPECT_EQ(t->glass->getOpacity(), 254);
    EXPECT_EQ(v->dragState, 0);
    EXPECT_EQ(v->character->getCurrent(1)->getAnimationName(), "002_WB_Brush_On_Teeth_Step_3");
    advance(0.5f);
    EXPECT_FLOAT_EQ(v->getScaleX(), 1.0f);
    // Which of the three praises is played is left open, but there must be exactly one.
    EXPECT_EQ(countPlayed("Perfect.mp3") + countPlayed("Well-done.mp3") + countPlayed("Awesome.mp3"), 1u);
    // The finger goes on moving: nothing more counts.
    strokes(kBrushOnTeeth, 20);
    EXPECT_EQ(t->brushStrokes, 151);
}

TEST_F(ToothBrushing, BrushingCountsOverAnyNumberOfPicksAndTheDirtComesBackAtItsLevel) {
    readyToBrush();
    brush(100);
    EXPECT_EQ(t->brushStrokes, 100);
    EXPECT_EQ(t->brushingFlag, 0);
    EXPECT_EQ(t->movingBrush->getPosition(), Vec2(513, 320));
    // Kept as 1 - 100 * 0.0066 = 0.34. The slot is faded out after the release, yet this stored
    // level survives for the next pick.
    const float stored = v->teethDirtAlpha;
    EXPECT_NEAR(stored, 1.0f - 100 * 0.0066f, 0.001f);
    advance(2.1f);
    EXPECT_EQ(slotAlpha("dirty_teeth"), 0.0f);
    EXPECT_FLOAT_EQ(v->getScaleX(), 1.0f);

    brush(1, false);
    // The first stroke after the new pick continues from the stored level: 0.34 - 0.0066 = 0.3334,
    // not from full dirt.
    EXPECT_NEAR(slotAlpha("dirty_teeth"), stored - 0.0066f, 0.001f);
    // 100 + 1 + 49 makes the 150 strokes that finish the teeth.
    strokes(kBrushOnTeeth, 49);
    EXPECT_EQ(t->brushingFlag, 2);
    // The brushing instruction belongs to the first pick only.
    EXPECT_EQ(countPlayed("Brush the teeth nicely.mp3"), 1u);
}

TEST_F(ToothBrushing, DirtGoneEarlyLetsTheNextStrokeFinish) {
    readyToBrush();
    // Puts the dirt level just below zero by hand. A single stroke then ends the brushing, so the
    // dirt running out is a second way to finish besides the count.
    v->teethDirtAlpha = -0.001f;
    brush(1, false);
    EXPECT_EQ(t->brushingFlag, 2);
    EXPECT_EQ(t->brushStrokes, 151);
}

TEST_F(ToothBrushing, TheGlassWaitsForBrushingAndTheTongueCleanerForGargling) {
    readyToBrush();
    // The brush is loaded but nothing is brushed yet, so the glass is still locked.
    downAt(centreOf(t->glass));
    EXPECT_EQ(v->dragState, 0);
    upAt(centreOf(t->glass));
    downAt(centreOf(t->standTongueCleaner));
    // The stand's brush and paste are gone; the tongue cleaner is still locked.
    EXPECT_EQ(v->dragState, 0);
    upAt(centreOf(t->standTongueCleaner));

    brush(150);
    advance(1.1f);
    downAt(centreOf(t->standTongueCleaner));
    EXPECT_EQ(v->dragState, 0);
    upAt(centreOf(t->standTongueCleaner));
    downAt(centreOf(t->glass));
    EXPECT_EQ(v->dragState, Hand_wash_view_teeth::kGlassDrag);
    EXPECT_EQ(countPlayed("Gargle it well.mp3"), 1u);
    // Released away from the mouth, the glass goes home and gargling has not happened.
    moveTo({200, 700});
    upAt({200, 700});
    EXPECT_EQ(t->glass->getPosition(), Vec2(75, 234));
    EXPECT_TRUE(t->glassShadow->isVisible());
}

TEST_F(ToothBrushing, TheGlassAtTheMouthGarglesOnceAndReadiesTheTongueCleaner) {
    brushed();
    downAt(centreOf(t->glass));
    moveTo(kGlassAtMouth);
    // The tag of 10 on the shadow marks the drink as started; it is set by the move, before the
    // finger is lifted.
    EXPECT_EQ(t->glassShadow->getTag(), 10);
    EXPECT_EQ(v->dragState, 0);
    EXPECT_FALSE(t->glass->isVisible());
    EXPECT_EQ(v->character->getCurrent(1)->getAnimationName(), "Drink");
    // More moves of the same finger do not start a second drink.
    strokes(kGlassAtMouth, 5);
    EXPECT_EQ(v->character->getCurrent(1)->getAnimationName(), "Drink");
    upAt(kGlassAtMouth);
    advance(1.6f);
    EXPECT_TRUE(t->glass->isVisible());
    // After 1.6 seconds the glass is back in sight but the tongue cleaner is still locked; it
    // opens by 3.1 seconds.
    EXPECT_EQ(t->standTongueCleaner->getOpacity(), 255);
    advance(1.5f);
    EXPECT_EQ(t->standTongueCleaner->getOpacity(), 254);
    // Either the splash is still playing or it is already hidden; it must not be left visible with
    // nothing running on it.
    EXPECT_TRUE(v->spitSplash->getNumberOfRunningActions() > 0 || !v->spitSplash->isVisible());
    advance(1.0f);
    EXPECT_EQ(t->glass->getPosition(), Vec2(75, 234));
    EXPECT_TRUE(t->glassShadow->isVisible());
    // Gargled: the glass cannot be picked again.
    downAt(centreOf(t->glass));
    EXPECT_EQ(v->dragState, 0);
    upAt(centreOf(t->glass));
}

TEST_F(ToothBrushing, OneHundredAndFiftyTongueMovesEndTheActivityWithThePopup) {
    gargled();
    downAt(centreOf(t->standTongueCleaner));
    EXPECT_EQ(v->dragState, Hand_wash_view_teeth::kTongueDrag);
    EXPECT_EQ(countPlayed("Use the tongue cleaner.mp3"), 1u);
    strokes(kCleanerOnTongue, 80);
    EXPECT_EQ(t->movingTongueCleaner->getOpacity(), 254);
    // After 80 strokes the clean tongue is practically opaque, though the activity needs 150
    // strokes to end.
    EXPECT_GT(slotAlpha("Tongue_Clean"), 0.99f);
    upAt(kCleanerOnTongue);
    // Released half way: progress stays, the tongue hides again.
    EXPECT_EQ(t->tongueStrokes, 80);
    EXPECT_EQ(t->movingTongueCleaner->getOpacity(), 255);
    EXPECT_EQ(slotAlpha("Tongue_Dirt"), 0.0f);
    EXPECT_TRUE(t->standTongueCleaner->isVisible());

    downAt(centreOf(t->standTongueCleaner));
    // 80 + 69 = 149, one short of the end. As with the teeth, the last stroke sets the counter to
    // 151.
    strokes(kCleanerOnTongue, 69);
    EXPECT_EQ(t->tongueStrokes, 149);
    EXPECT_FALSE(hasPopup());
    strokes(kCleanerOnTongue, 1);
    EXPECT_EQ(t->tongueStrokes, 151);
    EXPECT_EQ(t->movingTongueCleaner->getOpacity(), 253);
    EXPECT_EQ(v->dragState, 0);
    EXPECT_EQ(v->character->getCurrent(1)->getAnimationName(), "002_WB_Tongue_Clean_Step_3");
    upAt(kCleanerOnTongue);
    // No popup at 1.9 seconds and one at 2.1, so it comes about two seconds after the last stroke.
    advance(1.9f);
    EXPECT_FALSE(hasPopup());
    advance(0.2f);
    EXPECT_TRUE(hasPopup());
}

TEST_F(ToothBrushing, TheTapTogglesAtAnyStepWithoutTouchingProgress) {
    tapAt(centreOf(v->tap));
    EXPECT_EQ(v->tap->getOpacity(), 254);
    EXPECT_TRUE(v->tapWater->isVisible());
    takeBrushAndPaste();
    applyPaste();
    brush(40);
    advance(0.5f);
    tapAt(centreOf(v->tap));
    EXPECT_EQ(v->tap->getOpacity(), 255);
    EXPECT_FALSE(v->tapWater->isVisible());
    // Closing the tap keeps both the 40 strokes and the loaded brush.
    EXPECT_EQ(t->brushStrokes, 40);
    EXPECT_EQ(t->movingBrush->getOpacity(), 254);
    // Opening starts the water once, and closing must not start it again.
    EXPECT_EQ(countPlayed("water pour.mp3"), 1u);
}
