/*
 * Checks the behaviour that activity scenes share, using a small TestActivity: creation, the level
 * button and its exit popup, idle reminders, touch locks, completion, character animation and
 * spoken lines. A test first adjusts TestActivity::nextSetup, then calls start(), and from there
 * drives the scene with touches and advance(), which moves the time on. Results are read from the
 * scene's own members, the calls made to the host, the sounds played and the event log. Many
 * checks come in pairs just before and just after a moment, so the order and size of the time
 * steps matter.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/AppreciationScreen.h"
#include "menus/ExitPopUp.h"
#include "tests/menus/MenuFixture.h"
#include "tests/menus/TestActivity.h"
#include "tests/toolkit/TestSkeleton.h"
#include "toolkit/ParticleSetup.h"

using stage::Vec2;

namespace {

// The tests count these four lines together, so they do not depend on which one a reminder picks.
const char* const kIdleLines[] = {"She is waiting ,where are you_.mp3", "Hey still more activities to go.mp3",
                                  "Hey where are you_.mp3", "Still more things are left.mp3"};

class ActivityFrame : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // nextSetup is static and would carry over from one test to the next, so it is rebuilt
        // here. It has to be changed before start(), since the scene is set up from it when it is
        // created.
        TestActivity::nextSetup = ActivitySetup{};
        TestActivity::nextSetup.levels = {7};
        TestActivity::nextSetup.screenName = "Nuvelorima : TestActivity";
        TestActivity::nextSetup.background = "LevelScreen_BG_Ipad.png";
    }
    // May be called more than once in a test; a pointer from an earlier call belongs to the scene
    // that was replaced.
    TestActivity* start() {
        runScene(TestActivity::createScene());
        return runningLayer<TestActivity>();
    }
    // A running total, so a test that has already heard reminders compares it with an earlier
    // count.
    size_t idleLinesSpoken() const {
        size_t n = 0;
        for (const char* line : kIdleLines) n += countPlayed(line);
        return n;
    }
    // Looks at direct children by type and returns the first popup, or null when none is open.
    ExitPopUp* exitPopup(TestActivity* scene) const {
        for (stage::Node* child : scene->getChildren())
            if (auto* popup = dynamic_cast<ExitPopUp*>(child)) return popup;
        return nullptr;
    }
};

}  // namespace

TEST_F(ActivityFrame, CreationFollowsTheStandardSteps) {
    useLaunchLayout();
    TestActivity* scene = start();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(LevelSelection, 7);
    ASSERT_TRUE(host().wasCalled("sendScreen"));
    EXPECT_EQ(host().calls().front().argument, "Nuvelorima : TestActivity");
    EXPECT_TRUE(host().wasCalled("mainScreenFalse"));
    EXPECT_TRUE(host().wasCalled("hideMore"));

    ASSERT_NE(scene->particleLayer, nullptr);
    EXPECT_EQ(scene->particleLayer->getLocalZOrder(), 100);
    // In the scene's own coordinates the button stands at y 1084, above the 1024 of the layout,
    // because the scene itself is squashed to 0.8 in height.
    EXPECT_EQ(scene->levelButton->getPosition(), Vec2(60, 1024 - 60 + 120));
    EXPECT_EQ(scene->levelButton->getLocalZOrder(), 100);
    EXPECT_EQ(scene->background->getLocalZOrder(), 0);
    EXPECT_EQ(scene->background->getPosition(), Vec2(384, 512));
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(scene->getScaleX(), 1.0f);
    EXPECT_EQ(scene->playAreas, 1);

    // The back key is off while the scene starts and comes on together with the opening line,
    // about one second in: not yet at 0.9 s, done at 1.05 s. Touches work from the beginning.
    EXPECT_FALSE(scene->keyListener->isEnabled());
    EXPECT_TRUE(scene->touchListener->isEnabled());
    EXPECT_FALSE(scene->touchListener->isSwallowTouches());
    advance(0.9f);
    EXPECT_EQ(scene->vocals, 0);
    advance(0.15f);
    EXPECT_EQ(scene->vocals, 1);
    EXPECT_TRUE(scene->keyListener->isEnabled());
}

TEST_F(ActivityFrame, LevelButtonVariantsStandWhereTheirScenesNeedThem) {
    useLaunchLayout();
    // The mirrored button stands at x 708 and at z-order 10, where the left one has 100.
    TestActivity::nextSetup.levelButton = LevelButtonPlace::TopRight;
    TestActivity* right = start();
    EXPECT_EQ(right->levelButton->getPosition(), Vec2(768 - 60, 1024 - 60 + 120));
    EXPECT_EQ(right->levelButton->getLocalZOrder(), 10);

    // Here the scene keeps its full height and the button carries the 0.8 itself, so it needs no
    // extra 120 in y. The popup is a child of the unscaled scene and has to be squashed on its own
    // as well, as the last check shows.
    TestActivity::nextSetup.levelButton = LevelButtonPlace::Unsquashed;
    TestActivity* flat = start();
    EXPECT_EQ(flat->levelButton->getPosition(), Vec2(60, 1024 - 60));
    EXPECT_FLOAT_EQ(flat->levelButton->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(flat->getScaleY(), 1.0f);

    // Lets the first second of the scene pass before the button is pressed.
    advance(1.1f);
    tap(worldCentre(flat->levelButton));
    advance(0.4f);
    ExitPopUp* popup = exitPopup(flat);
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->getScaleY(), 0.8f);
}

TEST_F(ActivityFrame, TheLevelButtonPressComesBackToTheButtonsOwnScale) {
    useLaunchLayout();
    struct Case {
        LevelButtonPlace place;
        float scaleY;
    };
    for (const Case& c : {Case{LevelButtonPlace::TopLeft, 1.0f}, Case{LevelButtonPlace::Unsquashed, 0.8f}}) {
        SCOPED_TRACE(static_cast<int>(c.place));
        TestActivity::nextSetup.levelButton = c.place;
        TestActivity* scene = start();
        advance(1.1f);
        tap(worldCentre(scene->levelButton));
        float lowestX = 1, lowestY = 1;
        // Steps one frame at a time, because the lowest scale falls in the middle of the animation
        // and one long step would show just its end.
        for (int frame = 0; frame < 27; ++frame) {
            runFrames(1);
            lowestX = std::min(lowestX, scene->levelButton->getScaleX());
            lowestY = std::min(lowestY, scene->levelButton->getScaleY());
        }
        EXPECT_NEAR(lowestX, 0.9f, 1e-3f);
        // The press takes 0.1 off each axis instead of scaling it by 0.9: a button at 0.8 goes
        // down to 0.7, while 0.8 × 0.9 would be 0.72 and fail the tolerance.
        EXPECT_NEAR(lowestY, c.scaleY - 0.1f, 1e-3f);
        EXPECT_FLOAT_EQ(scene->levelButton->getScaleX(), 1.0f);
        // The button returns to the scale it had, 0.8 for the unsquashed one, and not to 1.
        EXPECT_FLOAT_EQ(scene->levelButton->getScaleY(), c.scaleY);
        ASSERT_NE(exitPopup(scene), nullptr);
    }
}

TEST_F(ActivityFrame, AnUnclaimedLevelButtonOpensThePopupButNeverReachesTheRules) {
    useLaunchLayout();
    TestActivity::nextSetup.levelButtonClaims = false;
    TestActivity* scene = start();
    scene->toy->setPosition(scene->levelButton->getPosition());  // a toy under the button is not picked
    // The scene may have spoken already, so the final check compares with this count instead of
    // with 0.
    const size_t before = idleLinesSpoken();
    tap(worldCentre(scene->levelButton));
    advance(0.4f);
    EXPECT_NE(exitPopup(scene), nullptr);
    EXPECT_EQ(scene->activityTouches, 0);
    EXPECT_EQ(scene->movingSprite, nullptr);
    // No release reached the frame, so the reminder the touch stopped stays stopped.
    exitPopup(scene)->removeFromParent();
    // 25 seconds is longer than both reminder delays, the 20 s from the start and the 15 s after a
    // lifted finger.
    advance(25);
    EXPECT_EQ(idleLinesSpoken(), before);
}

// The popup opens between 0.2 and 0.4 s after the tap, when the press has been played. Until then
// the whole event dispatcher is off, so that a second tap cannot open a second popup; it has to be
// on again afterwards, or the popup itself could not be used.
TEST_F(ActivityFrame, LevelButtonOpensTheExitPopupOnceAfterItsPress) {
    useLaunchLayout();
    TestActivity* scene = start();
    const Vec2 button = worldCentre(scene->levelButton);
    tap(button);
    EXPECT_EQ(countPlayed("Other button.mp3"), 1u);
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
    tap(button);  // lost: nobody hears while the button animates
    advance(0.2f);
    EXPECT_EQ(exitPopup(scene), nullptr);
    advance(0.2f);
    ExitPopUp* popup = exitPopup(scene);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), kExitPopupZ);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    // Still one click sound, so the second tap did not reach the button.
    EXPECT_EQ(countPlayed("Other button.mp3"), 1u);
    // exitPopup() stops at the first match, so the popups are counted here to rule out a second
    // one.
    int popups = 0;
    for (stage::Node* child : scene->getChildren()) popups += dynamic_cast<ExitPopUp*>(child) != nullptr;
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(scene->activityTouches, 0);
}

TEST_F(ActivityFrame, TouchesAreIgnoredWhileTheAppreciationPopupIsUp) {
    TestActivity* scene = start();
    AppreciationScreen::addAppreciationScreen(scene, 99);
    stage::Node* popup = scene->getChildByTag(kAppreciationPopupTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), kAppreciationPopupZ);
    tap(worldCentre(scene->levelButton));
    tap(worldCentre(scene->toy));
    // Half a second is more than the exit popup takes to open after a press, so its absence means
    // that the tap was ignored and not that it is late.
    advance(0.5f);
    EXPECT_EQ(exitPopup(scene), nullptr);
    EXPECT_EQ(scene->activityTouches, 0);
}

TEST_F(ActivityFrame, IdleReminderSpeaksAfter20sAndAfter15sFromTheLastLiftedFinger) {
    start();
    advance(19.9f);
    EXPECT_EQ(idleLinesSpoken(), 0u);
    advance(0.2f);
    EXPECT_EQ(idleLinesSpoken(), 1u);
    advance(20);
    EXPECT_EQ(idleLinesSpoken(), 2u);

    tap({700, 100});  // claimed by the scene
    advance(14.8f);
    EXPECT_EQ(idleLinesSpoken(), 2u);
    advance(0.3f);
    EXPECT_EQ(idleLinesSpoken(), 3u);
    advance(15);
    EXPECT_EQ(idleLinesSpoken(), 4u);
    // The reminder is spoken as the game-wide line, so its sound id ends up in TagVocal.
    EXPECT_NE(TagVocal, 0u);
}

TEST_F(ActivityFrame, AFirstReminderOnceSpeaksOnlyOnceUntilAFingerIsLifted) {
    TestActivity::nextSetup.firstReminderOnce = true;
    start();
    // 45 seconds would hold two reminders at 20 s each, but with this setting the first does not
    // repeat.
    advance(45);
    EXPECT_EQ(idleLinesSpoken(), 1u);
    tap({700, 100});
    advance(31);
    // After the tap the reminder repeats again: lines at 15 s and 30 s bring the total from 1 to
    // 3.
    EXPECT_EQ(idleLinesSpoken(), 3u);
}

// Touching down stops the reminder and the release starts it again. When the scene does not claim
// the touch, the release never comes to it, so 40 seconds pass in silence.
TEST_F(ActivityFrame, AnUnclaimedTouchLeavesTheReminderCancelled) {
    TestActivity* scene = start();
    scene->claim = false;
    tap({700, 100});
    advance(40);
    EXPECT_EQ(idleLinesSpoken(), 0u);
}

// Letting go starts the way home and turns touches off at once. The toy is back at its place and
// its usual z-order by 0.46 s, and touches are on again by 0.56 s, so the toy cannot be picked up
// as soon as it is dropped.
TEST_F(ActivityFrame, ADroppedToyGlidesHomeUnderAShortTouchLock) {
    TestActivity* scene = start();
    advance(1.1f);
    touchDown(worldCentre(scene->toy));
    touchMove({500, 600});
    EXPECT_EQ(scene->toy->getPosition(), Vec2(500, 600));
    touchUp({500, 600});
    EXPECT_FALSE(scene->touchListener->isEnabled());
    advance(0.46f);
    EXPECT_EQ(scene->toy->getPosition(), TestActivity::kToyHome);
    EXPECT_EQ(scene->toy->getLocalZOrder(), 1);
    advance(0.1f);
    EXPECT_TRUE(scene->touchListener->isEnabled());
}

// The second call must cancel the switch that the first one planned. At 1.0 s the 0.5 s switch
// would have turned touches on too early; at 2.1 s the later one has done so.
TEST_F(ActivityFrame, TouchMethodKeepsOnlyTheLatestSwitchOn) {
    TestActivity* scene = start();
    scene->Touch_Method(0.5f);
    scene->Touch_Method(2.0f);
    advance(1.0f);
    EXPECT_FALSE(scene->touchListener->isEnabled());
    advance(1.1f);
    EXPECT_TRUE(scene->touchListener->isEnabled());
}

TEST_F(ActivityFrame, CompletionFormAShowsThePopupThreeSecondsAfterTheBurst) {
    TestActivity* scene = start();
    // The hint is an animated node; completing the level has to stop its actions.
    scene->completionHint = scene->spinner;
    scene->LevelCompleted();
    EXPECT_TRUE(stage::EventLog::instance().contains("trace", "Level Completed"));
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
    EXPECT_EQ(scene->spinner->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(scene->touchListener->isEnabled());
    EXPECT_FALSE(scene->keyListener->isEnabled());
    // The popup is due 3 seconds after completion: absent at 2.9 s and there at 3.1 s. Touches and
    // the back key are already off while it is awaited.
    advance(2.9f);
    EXPECT_EQ(scene->getChildByTag(kAppreciationPopupTag), nullptr);
    advance(0.2f);
    EXPECT_NE(scene->getChildByTag(kAppreciationPopupTag), nullptr);
}

// Skips the wait and the burst, but turns off the same two listeners as the other form.
TEST_F(ActivityFrame, CompletionFormBShowsThePopupAtOnce) {
    TestActivity* scene = start();
    scene->ShowAppreciation();
    EXPECT_NE(scene->getChildByTag(kAppreciationPopupTag), nullptr);
    EXPECT_FALSE(scene->touchListener->isEnabled());
    EXPECT_FALSE(scene->keyListener->isEnabled());
}

// The first press falls in the opening second, while the key listener is off, and the second after
// it has come on, so both states are covered.
TEST_F(ActivityFrame, TheBackKeyDoesNothing) {
    start();
    pressKey();
    advance(1.5f);
    pressKey();
    advance(1.5f);
    EXPECT_EQ(runningName(), "TestActivity");
}

// One call puts three animations on track 1: one from the list, then Idle, then Idle_EB. The
// second call finds them still queued and must add nothing, or calls repeated over time would make
// the queue grow without end.
TEST_F(ActivityFrame, RandomAnimationQueuesAnIdleRunOnlyWhenNothingIsQueued) {
    TestActivity* scene = start();
    scene->character = makeTestSkeleton({"body"}, {{"Idle", 1}, {"Idle_EB", 1}, {"Wave", 1}});
    scene->addChild(scene->character);
    scene->idleAnimations = {"Wave"};
    scene->Random_Animation();
    stage::TrackEntry* first = scene->character->getCurrent(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getAnimationName(), "Wave");
    ASSERT_NE(first->getNext(), nullptr);
    EXPECT_EQ(first->getNext()->getAnimationName(), "Idle");
    ASSERT_NE(first->getNext()->getNext(), nullptr);
    EXPECT_EQ(first->getNext()->getNext()->getAnimationName(), "Idle_EB");
    scene->Random_Animation();
    EXPECT_EQ(first->getNext()->getNext()->getNext(), nullptr);

    scene->idleAnimations.clear();
    // The three animations have length 1 each, so after 3.5 seconds none is left and the next call
    // gets as far as the empty list.
    advance(3.5f);
    scene->Random_Animation();  // an empty list queues nothing and does not crash
}

TEST_F(ActivityFrame, ASkeletonWithoutTheIdleAnimationsGetsNothingQueuedAndOneLogLine) {
    TestActivity* scene = start();
    scene->character = makeTestSkeleton({"body"}, {{"Wave", 1}});
    scene->addChild(scene->character);
    scene->idleAnimations = {"Wave"};
    // The skeleton has Wave but not Idle, so the run cannot be completed and not even Wave is
    // started. A scene may call this again and again, so a hundred calls must leave a single line
    // in the log.
    for (int i = 0; i < 100; ++i) scene->Random_Animation();
    EXPECT_EQ(scene->character->getCurrent(1), nullptr);
    size_t lines = 0;
    for (const stage::LogEvent& e : stage::EventLog::instance().events())
        lines += e.kind == "error" && e.detail.find("\"Idle\"") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

// A voice line belongs to one run of an animation, and its file name is the prefix plus the
// animation's name, here WM_Wave.mp3. The timer node holds the wait until the run is over; calls
// made during it stay silent.
TEST_F(ActivityFrame, ExpressionVoiceSpeaksOncePerAnimationRun) {
    provideFile("WM_Wave.mp3");
    TestActivity* scene = start();
    stage::SkeletonAnimation* character = makeTestSkeleton({"body"}, {{"Wave", 1}, {"Shrug", 1}});
    scene->addChild(character);
    stage::Node* timer = stage::Node::create();
    scene->addChild(timer);

    character->setAnimation(1, "Wave", true);
    ExpressionVoice(character, "WM_", timer);
    const unsigned first = TagAnimation;
    EXPECT_NE(first, 0u);
    EXPECT_EQ(PreviousExpression, "Wave");
    // At 0.5 s the animation of length 1 is still in its first run, so this call adds no sound. At
    // 1.1 s the next run has begun and the line is spoken a second time.
    advance(0.5f);
    ExpressionVoice(character, "WM_", timer);
    EXPECT_EQ(countPlayed("WM_Wave.mp3"), 1u);
    advance(0.6f);
    ExpressionVoice(character, "WM_", timer);
    EXPECT_EQ(countPlayed("WM_Wave.mp3"), 2u);

    character->setAnimation(1, "Shrug", false);  // no voice file: the old line stops, nothing new
    ExpressionVoice(character, "WM_", timer);
    EXPECT_FALSE(stage::AudioEngine::instance().isEffectPlaying(TagAnimation));
    EXPECT_EQ(countPlayed("WM_Shrug.mp3"), 0u);
}

// Here the character is its own timer node, so the voice's wait and the scene's wait run side by
// side on it. Stopping all actions of the node would also cancel the scene's wait, and rearmed
// would stay false.
TEST_F(ActivityFrame, ExpressionVoiceStopsOnlyItsOwnTimerWhenTheAnimationChanges) {
    provideFile("WM_Wave.mp3");
    provideFile("WM_Shrug.mp3");
    TestActivity* scene = start();
    stage::SkeletonAnimation* character = makeTestSkeleton({"body"}, {{"Wave", 1}, {"Shrug", 1}});
    scene->addChild(character);
    character->setAnimation(1, "Wave", true);
    ExpressionVoice(character, "WM_", character);
    // The scene's own wait on the same node (a re-arm delay, say).
    bool rearmed = false;
    character->runAction(stage::Sequence::create(stage::DelayTime::create(2),
                                                 stage::CallFunc::create([&rearmed] { rearmed = true; })));
    character->setAnimation(1, "Shrug", false);
    ExpressionVoice(character, "WM_", character);
    // The voice's delay is gone, the scene's wait runs on, and no new line
    // starts while the node still runs it.
    EXPECT_EQ(character->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(countPlayed("WM_Shrug.mp3"), 0u);
    advance(2.1f);
    EXPECT_TRUE(rearmed);
    // The node is idle again, so the line for Shrug, held back until now, can start.
    ExpressionVoice(character, "WM_", character);
    EXPECT_EQ(countPlayed("WM_Shrug.mp3"), 1u);
}

// SpeakLine stops the sound whose id is in the variable it is given and stores the new id there. A
// scene with a variable of its own therefore replaces its own line and leaves both the shared one
// and TagVocal alone.
TEST_F(ActivityFrame, SpeakLineKeepsAScenesOwnLineApartFromTheGameWideOne) {
    for (const char* f : {"Mine.mp3", "Mine again.mp3", "Shared.mp3"}) provideFile(f);
    const unsigned shared = PlayVocal("Shared.mp3");
    unsigned int mine = 0;
    SpeakLine(mine, "Mine.mp3");
    const unsigned first = mine;
    SpeakLine(mine, "Mine again.mp3");
    EXPECT_FALSE(stage::AudioEngine::instance().isEffectPlaying(first));
    EXPECT_TRUE(stage::AudioEngine::instance().isEffectPlaying(mine));
    EXPECT_TRUE(stage::AudioEngine::instance().isEffectPlaying(shared));
    EXPECT_EQ(TagVocal, shared);
}

TEST_F(ActivityFrame, ANewSpokenLineStopsThePreviousOne) {
    for (const char* f : {"One.mp3", "Two.mp3", "Brush.mp3"}) provideFile(f);
    // Zero.mp3 was not provided, so whatever id comes back must not count as playing.
    EXPECT_TRUE(stage::AudioEngine::instance().isEffectPlaying(PlayVocal("Zero.mp3")) == false);
    const unsigned first = PlayVocal("One.mp3");
    EXPECT_TRUE(stage::AudioEngine::instance().isEffectPlaying(first));
    const unsigned second = PlayVocal("Two.mp3");
    EXPECT_EQ(TagVocal, second);
    EXPECT_FALSE(stage::AudioEngine::instance().isEffectPlaying(first));
    // Effects follow the same rule as spoken lines, with TagSFX as their shared id: starting one
    // stops the one before, even when it is the same file, and StopSFX() silences the current one.
    const unsigned tool = PlaySFX("Brush.mp3", true);
    PlaySFX("Brush.mp3", true);
    EXPECT_FALSE(stage::AudioEngine::instance().isEffectPlaying(tool));
    StopSFX();
    EXPECT_FALSE(stage::AudioEngine::instance().isEffectPlaying(TagSFX));
}
