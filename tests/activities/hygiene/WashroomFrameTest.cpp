/*
 * Checks the washroom room itself: which activity a level opens, when touch and voice lines start,
 * and how the room handles zoom, basin water, sound, the exit popup and draw order. Tests start
 * through the fixture, which stores the level before it creates the scene, then move simulated
 * time forward and read the view's fields or the counts of played sounds. Times add up within one
 * test, so a changed advance shifts the later checks. The table test opens its scenes through the
 * activity registry instead, and the number mapping needs no scene at all.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "activities/hygiene/Hand_wash_view.h"
#include "activities/hygiene/Hand_wash_view_face.h"
#include "activities/hygiene/Hand_wash_view_hair.h"
#include "activities/hygiene/Hand_wash_view_handwash.h"
#include "activities/hygiene/Hand_wash_view_nails.h"
#include "activities/hygiene/Hand_wash_view_nose.h"
#include "activities/hygiene/Hand_wash_view_teeth.h"
#include "app/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Slot.h"
#include "menus/ActivityRegistry.h"
#include "menus/ExitPopUp.h"
#include "tests/activities/hygiene/WashroomFixture.h"

using namespace stage;

using WashroomFrame = WashroomFixture;

// Wraps the cast in a plain function, so that a table can hold a pointer to the check for each
// rules class. Null rules give false, because dynamic_cast of null is null.
template <class T>
bool isRules(WashroomActivity* rules) {
    return dynamic_cast<T*>(rules) != nullptr;
}

TEST(WashroomActivityNumber, LevelSelectionPicksTheActivityAndAnythingElsePlaysHairCombing) {
    struct Case {
        int levelSelection;
        int activity;
    };
    // Levels 1 to 3 keep their number, while 6, 4 and 5 become activities 4, 5 and 6. Values
    // outside 1 to 6, here 0, 7, 43 and -1, fall back to 5.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {6, 4}, {4, 5}, {5, 6}, {0, 5}, {7, 5}, {43, 5}, {-1, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(Hand_wash_view::activityNumberFor(c.levelSelection), c.activity)
            << "LevelSelection " << c.levelSelection;
}

TEST_F(WashroomFrame, EachOfTheSixLevelsOpensTheWashroomWithItsOwnRules) {
    struct Case {
        int level;
        int activity;
        bool (*hasRules)(WashroomActivity*);
        bool handsShown;
    };
    const Case cases[] = {
        {1, 1, &isRules<Hand_wash_view_handwash>, true}, {2, 2, &isRules<Hand_wash_view_teeth>, false},
        {3, 3, &isRules<Hand_wash_view_nails>, true},    {6, 4, &isRules<Hand_wash_view_nose>, false},
        {4, 5, &isRules<Hand_wash_view_hair>, false},    {5, 6, &isRules<Hand_wash_view_face>, false},
    };
    // Each turn replaces the running scene, so view() is asked anew and no pointer to the former
    // view is kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        ActivitySceneFactory factory = activityFactory(c.level);
        ASSERT_TRUE(factory);
        LevelSelection = c.level;
        runScene(factory());
        ASSERT_NE(view(), nullptr);
        EXPECT_EQ(runningName(), "Hand_wash_view");
        EXPECT_EQ(view()->activityNumber, c.activity);
        EXPECT_EQ(LevelSelection, c.level);
        EXPECT_TRUE(c.hasRules(view()->activity.get()));
        EXPECT_EQ(view()->leftHand->isVisible(), c.handsShown);
    }
}

TEST_F(WashroomFrame, TheWashroomKeepsLevelSelectionAndItsTapIsNoToolInHairCombing) {
    Hand_wash_view* v = open(4);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(LevelSelection, 4);
    EXPECT_EQ(v->activityNumber, 5);
    // Past the lock, a tap without effect is the activity's doing and not the lock's.
    pastInputLock();
    tapAt(centreOf(v->tap));
    advance(1);
    EXPECT_FALSE(hasPopup());
    EXPECT_EQ(v->dragState, 0);
}

TEST_F(WashroomFrame, TouchesInTheFirstTwoAndAHalfSecondsDoNothing) {
    Hand_wash_view* v = open(1);
    auto* handwash = rules<Hand_wash_view_handwash>();
    ASSERT_NE(handwash, nullptr);
    advance(1.0f);
    const Vec2 soap = centreOf(handwash->soapIcon);
    downAt(soap);
    EXPECT_EQ(v->dragState, 0);
    moveTo(soap + Vec2(0, 100));
    upAt(soap + Vec2(0, 100));
    tapAt(centreOf(v->tap));
    EXPECT_EQ(v->tap->getOpacity(), 255);
    EXPECT_EQ(countPlayed("common pick.mp3"), 0u);

    // 1.0 s and 1.6 s make 2.6 s, just past the 2.5 s lock. The same point that did nothing before
    // now picks up the soap, with one pick sound.
    advance(1.6f);
    downAt(soap);
    EXPECT_EQ(v->dragState, Hand_wash_view_handwash::kSoapDrag);
    EXPECT_EQ(countPlayed("common pick.mp3"), 1u);
}

TEST_F(WashroomFrame, OpeningLinesAndTheIdleAnimationStartOnTime) {
    Hand_wash_view* v = open(2);
    // The clock reads 0.9 s, 1.1 s and then 4.9 s: the first line falls between the first two, and
    // the second has been spoken by the third.
    advance(0.9f);
    EXPECT_EQ(countPlayed("Teeth needs to be brushed daily,can you help her_.mp3"), 0u);
    advance(0.2f);
    EXPECT_EQ(countPlayed("Teeth needs to be brushed daily,can you help her_.mp3"), 1u);
    advance(3.8f);
    EXPECT_EQ(countPlayed("Take the tooth brush.mp3"), 1u);

    ASSERT_NE(v->character->getCurrent(1), nullptr);
    EXPECT_EQ(v->character->getCurrent(1)->getAnimationName(), "Idle");
    EXPECT_TRUE(v->character->getCurrent(1)->getLoop());
    advance(0.2f);  // 5.1 s after entry: the first idle animation has replaced the looping "Idle"
    EXPECT_FALSE(v->character->getCurrent(1)->getLoop());
}

TEST_F(WashroomFrame, AnAnimationWithoutItsSoundPlaysSilentlyAndOneWithItIsVoicedOncePerRun) {
    // Of the sounds checked here only this one is provided. A sound's name is "WM_", the
    // animation's name and ".mp3", so "Idle" and "Sad" find nothing and are not counted as played.
    provideFile("WM_Laugh_2.mp3");
    Hand_wash_view* v = open(1);
    runFrames(2);
    EXPECT_EQ(countPlayed("WM_Idle.mp3"), 0u);

    v->character->setAnimation(1, "Laugh_2", false);
    runFrames(10);
    EXPECT_EQ(countPlayed("WM_Laugh_2.mp3"), 1u);
    // Started again while its line still runs: not voiced a second time.
    v->character->setAnimation(1, "Laugh_2", false);
    runFrames(10);
    EXPECT_EQ(countPlayed("WM_Laugh_2.mp3"), 1u);
    EXPECT_EQ(PreviousExpression, "Laugh_2");

    // Another animation cuts the line; "Sad" has no sound of its own and stays silent.
    v->character->setAnimation(1, "Sad", false);
    runFrames(2);
    EXPECT_FALSE(AudioEngine::instance().isEffectPlaying(TagAnimation));
    EXPECT_EQ(countPlayed("WM_Sad.mp3"), 0u);
}

TEST_F(WashroomFrame, ZoomScalesTheWholeSceneAndZoomOutPutsItBack) {
    Hand_wash_view* v = open(2);
    // The scene's vertical scale at rest is BtnScaleY and not 1, so a zoom of 1.5 gives 1.5 across
    // and 1.5 * BtnScaleY down. Zooming out must come back to BtnScaleY and to the anchor's 0.5.
    v->ViewZoomIn(0, {0.5f, 0.4f}, 1.5f);
    advance(0.5f);
    EXPECT_FLOAT_EQ(v->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(v->getScaleY(), 1.5f * BtnScaleY);
    EXPECT_FLOAT_EQ(v->getAnchorPoint().y, 0.4f);
    v->ViewZoomOut();
    advance(0.5f);
    EXPECT_FLOAT_EQ(v->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(v->getScaleY(), BtnScaleY);
    EXPECT_FLOAT_EQ(v->getAnchorPoint().y, 0.5f);
}

TEST_F(WashroomFrame, BasinWaterRisesToItsMarkAndFallsToNothing) {
    Hand_wash_view* v = open(2);
    v->fillBasin();
    advance(5);
    EXPECT_FLOAT_EQ(v->basinWater->getScaleY(), 1.3f);
    v->drainBasin();
    advance(5);
    EXPECT_FLOAT_EQ(v->basinWater->getScaleY(), 0.0f);
    // The falling water's scheduled step must be taken off once the basin is empty, or it would
    // keep running with nothing left to drain.
    EXPECT_FALSE(v->isScheduled("set_opecity_minus"));
}

TEST_F(WashroomFrame, ATapLeftRunningStopsWhenTheSceneGoes) {
    provideFile("water pour.mp3");
    Hand_wash_view* v = open(2);
    pastInputLock();
    tapAt(centreOf(v->tap));
    // The sound's id is copied while the view lives, because v must not be used once another scene
    // has replaced it.
    const unsigned water = v->tapSound;
    ASSERT_TRUE(AudioEngine::instance().isEffectPlaying(water));
    runScene(Scene::create());
    runFrames(2);
    EXPECT_FALSE(AudioEngine::instance().isEffectPlaying(water));
}

TEST_F(WashroomFrame, TheLevelButtonOpensTheExitPopupEvenDuringTheInputLock) {
    Hand_wash_view* v = open(1);
    advance(0.5f);
    tapAt(centreOf(v->levelButton));
    advance(0.4f);
    bool exitPopup = false;
    for (Node* child : v->getChildren())
        if (dynamic_cast<ExitPopUp*>(child)) exitPopup = true;
    EXPECT_TRUE(exitPopup);
    EXPECT_TRUE(dispatcherOn());
    EXPECT_EQ(v->dragState, 0);
}

TEST_F(WashroomFrame, TheIdleReminderSpeaksAfterTwentySecondsWithoutATouch) {
    ASSERT_NE(open(2), nullptr);
    // Adds up four lines, since any one of them may be the one spoken. 19.5 s gives none and 20.5
    // s exactly one.
    auto reminders = [this] {
        size_t n = 0;
        for (const char* line : {"Hey still more activities to go.mp3", "Hey where are you_.mp3",
                                 "She is waiting ,where are you_.mp3", "Still more things are left.mp3"})
            n += countPlayed(line);
        return n;
    };
    advance(19.5f);
    EXPECT_EQ(reminders(), 0u);
    advance(1.0f);
    EXPECT_EQ(reminders(), 1u);
}

TEST_F(WashroomFrame, TheCharacterStartsWithTheWashroomsSlotsHidden) {
    Hand_wash_view* v = open(2);
    for (const char* slot : {"Bubble1", "Bubble10", "03", "4", "nose-mask", "Face_Drop", "iron_Dress",
                             "Bath_T_Shirt", "Tongue_Dirt", "Tongue_Clean", "dirty_teeth", "Up_Hair",
                             "Bck_Hair", "hair/Hair_01", "hair/Hair_08"})
        EXPECT_EQ(v->character->findSlot(slot)->getAlpha(), 0.0f) << slot;
    for (const char* slot : {"head", "Hair2", "T_Shirt"})
        EXPECT_EQ(v->character->findSlot(slot)->getAlpha(), 1.0f) << slot;

    // Hair combing keeps the hair slots and hides "Hair2".
    v = open(4);
    for (const char* slot : {"Up_Hair", "Bck_Hair", "hair/Hair_01"})
        EXPECT_EQ(v->character->findSlot(slot)->getAlpha(), 1.0f) << slot;
    EXPECT_EQ(v->character->findSlot("Hair2")->getAlpha(), 0.0f);
}

// The child's hands are held in the basin: its front, the taps and the water
// running from them are drawn over the hands, whatever the activity moves.
TEST_F(WashroomFrame, TheBasinFrontTheTapsAndTheirWaterAreDrawnOverTheHands) {
    Hand_wash_view* v = open(1);
    auto* handwash = rules<Hand_wash_view_handwash>();
    ASSERT_NE(handwash, nullptr);
    const std::vector<Node*>& drawn = v->getChildren();
    // The index among the children stands for the draw order: a child further on is drawn later
    // and so on top.
    auto place = [&drawn](Node* node) { return std::find(drawn.begin(), drawn.end(), node) - drawn.begin(); };
    for (Node* hand : {static_cast<Node*>(v->leftHand), static_cast<Node*>(v->rightHand)}) {
        for (Node* over :
             {static_cast<Node*>(v->basinFront), static_cast<Node*>(v->tap), static_cast<Node*>(v->tapWater),
              static_cast<Node*>(handwash->secondTap), static_cast<Node*>(handwash->secondTapWater)})
            EXPECT_LT(place(hand), place(over));
    }
}
