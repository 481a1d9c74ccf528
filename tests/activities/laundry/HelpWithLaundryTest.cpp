/*
 * Takes the wash through its five steps, from opening the box to clean clothes in the basket, and
 * checks that a step accepts its own object and refuses those of other steps. reach() replays the
 * earlier steps with simulated touches and waits, so a test gets the state a child would have
 * brought about rather than a step number written in. Sound, countdown and touch share one
 * simulated clock, and the waits are tied to the length of the pours and of the wash.
 * firstPlayed() gives a negative time for a line not yet spoken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/laundry/WashingMachine_HelpWithLaundry.h"
#include "app/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "menus/ExitPopUp.h"
#include "tests/activities/laundry/LaundryFixture.h"

namespace {

using stage::Vec2;
using Step = WashingMachine_HelpWithLaundry::Step;

// Opens level 8 with the two running sounds provided first, so that they count as playing when the
// scene uses them. Tests begin half a second after the scene opens, at the step OpenBox.
class HelpWithLaundryTest : public LaundryFixture {
protected:
    void SetUp() override {
        LaundryFixture::SetUp();
        provideFile("washing machine run.mp3");  // found files keep playing until stopped
        provideFile("liquid  pour.mp3");
        ASSERT_NE(open(8), nullptr);
        view = scene<WashingMachine_HelpWithLaundry>();
        ASSERT_NE(view, nullptr);
        advance(0.5f);
    }

    // The objects of the steps, as the child touches them.
    stage::Sprite* object(Step s) const {
        switch (s) {
            case Step::OpenBox:
                return view->set.closedDrum;
            case Step::PourPowder:
                return view->set.powderBottle;
            case Step::PourLiquid:
                return view->set.liquidBottle;
            case Step::SwitchOn:
                return view->set.switchPanel;
            case Step::TakeClothes:
                return view->drumPieces[5];
        }
        return nullptr;
    }
    // A bottle carried over the box and held there (the liquid hangs 30 above the finger).
    void pour(stage::Sprite* bottle, float lift) {
        // The bottle itself has to reach (675, 525). For the liquid the lift is 30, so the finger
        // stops at 495.
        downAt(centreOf(bottle));
        moveTo(Vec2(675, 525 - lift));
        upAt(Vec2(675, 525 - lift));
    }
    // Works from a scene still at OpenBox and plays the steps up to s, leaving s itself undone.
    // TakeClothes also waits out the whole wash.
    void reach(Step s) {
        if (s == Step::OpenBox) return;
        tapOn(view->set.closedDrum);
        if (s == Step::PourPowder) return;
        pour(view->set.powderBottle, 0);
        // The powder pour takes 0.3 + 0.7 + 0.3 + 0.3 = 1.6 s with touch off, so the liquid bottle
        // could not be picked up sooner.
        advance(2.0f);
        if (s == Step::PourLiquid) return;
        pour(view->set.liquidBottle, 30);
        advance(2.0f);
        if (s == Step::SwitchOn) return;
        tapOn(view->set.switchPanel);
        // Sixty ticks at about 0.2 s make a 12 s wash, and 0.3 s is spare.
        advance(12.3f);
    }
    // TagSFX is shared by the pours and the machine's run, so this tells that the tag is sounding,
    // not which of the two.
    bool runLoopPlaying() const { return stage::AudioEngine::instance().isEffectPlaying(TagSFX); }

    WashingMachine_HelpWithLaundry* view = nullptr;
};

TEST_F(HelpWithLaundryTest, StartsWithTheClothesInTheDrumAndTwoLines) {
    EXPECT_EQ(LevelSelection, 8);
    EXPECT_TRUE(sentScreen("Nuvelorima : WashingMachine_HelpWithLaundry"));
    EXPECT_EQ(view->step, Step::OpenBox);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(view->drumPieces[i]->isVisible());
        // The pieces are children of the machine, while their counterparts in the basket exist
        // from the start and are hidden.
        EXPECT_EQ(view->drumPieces[i]->getParent(), view->set.machine);
        EXPECT_FALSE(view->basketPieces[i]->isVisible());
    }
    EXPECT_EQ(view->countdown->getString(), "1:00");
    advance(5);
    EXPECT_NEAR(firstPlayed("Clothes are really dirty, help her with laundry.mp3"), 1, 0.05f);
    EXPECT_NEAR(firstPlayed("Tap on the box.mp3"), 5, 0.05f);
}

// Each step takes only its own object: a touch on any other one changes nothing.
struct OutOfTurn {
    Step reached;
    Step touched;
};

class HelpWithLaundryStepTest : public HelpWithLaundryTest,
                                public ::testing::WithParamInterface<OutOfTurn> {};

TEST_P(HelpWithLaundryStepTest, AnotherStepsObjectDoesNothing) {
    const OutOfTurn c = GetParam();
    reach(c.reached);
    const std::string boxPicture = view->set.closedDrum->getFileName();
    downAt(centreOf(object(c.touched)));
    // The finger goes on to the box's pouring place, so a drag started by mistake would show its
    // effect here.
    moveTo(Vec2(675, 495));
    EXPECT_EQ(view->step, c.reached);
    EXPECT_FALSE(view->dragging);
    EXPECT_EQ(view->set.closedDrum->getFileName(), boxPicture);
    EXPECT_EQ(view->set.switchPanel->getOpacity(), 255);
    EXPECT_FALSE(view->isScheduled("Timer"));
    upAt(Vec2(675, 495));
}

const OutOfTurn kOutOfTurn[] = {
    {Step::OpenBox, Step::PourPowder},   {Step::OpenBox, Step::PourLiquid},
    {Step::OpenBox, Step::SwitchOn},     {Step::PourPowder, Step::PourLiquid},
    {Step::PourPowder, Step::SwitchOn},  {Step::PourLiquid, Step::PourPowder},
    {Step::PourLiquid, Step::SwitchOn},  {Step::SwitchOn, Step::PourPowder},
    {Step::SwitchOn, Step::PourLiquid},  {Step::OpenBox, Step::TakeClothes},
    {Step::SwitchOn, Step::TakeClothes},
};
std::string outOfTurnName(const ::testing::TestParamInfo<OutOfTurn>& info) {
    // The names follow the order of the Step values, which index this table. Each row needs its
    // own name, for instance OpenBox_PourPowder.
    static const char* const kStepNames[] = {"OpenBox", "PourPowder", "PourLiquid", "SwitchOn",
                                             "TakeClothes"};
    return std::string(kStepNames[static_cast<int>(info.param.reached)]) + "_" +
           kStepNames[static_cast<int>(info.param.touched)];
}
INSTANTIATE_TEST_SUITE_P(Laundry, HelpWithLaundryStepTest, ::testing::ValuesIn(kOutOfTurn), outOfTurnName);

// Each step's own object moves the wash on.
TEST_F(HelpWithLaundryTest, TheStepsGoForwardOneObjectAtATime) {
    tapOn(view->set.closedDrum);
    EXPECT_EQ(view->step, Step::PourPowder);
    EXPECT_EQ(view->set.closedDrum->getFileName(), "Full_Open_Box.png");
    EXPECT_EQ(view->set.closedDrum->getLocalZOrder(), 2);
    pour(view->set.powderBottle, 0);
    EXPECT_EQ(view->step, Step::PourLiquid);
    advance(2);
    EXPECT_TRUE(view->boxPowder->isVisible());
    EXPECT_TRUE(view->set.powderBottle->isVisible());
    pour(view->set.liquidBottle, 30);
    EXPECT_EQ(view->step, Step::SwitchOn);
    advance(2);
    // The liquid pour ends by closing the box, which also hides the powder lying in it.
    EXPECT_EQ(view->set.closedDrum->getFileName(), "Closed.png");
    EXPECT_FALSE(view->boxPowder->isVisible());
    tapOn(view->set.switchPanel);
    EXPECT_EQ(view->step, Step::TakeClothes);
    // 254 instead of 255 marks the switch as on; the end of the wash puts 255 back.
    EXPECT_EQ(view->set.switchPanel->getOpacity(), 254);
    EXPECT_EQ(view->set.switchPanel->getFileName(), "PickMyCloth_WashingMachine_on.png");
    EXPECT_GT(view->set.drum->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(runLoopPlaying());
}

TEST_F(HelpWithLaundryTest, ATapOnTheBoxCancelsThePendingTapOnTheBoxLine) {
    // The tap comes about 1.5 s after entry, before the line due at 5 s. After 6 s more that time
    // is past, so the negative result means cancelled and not still waiting.
    advance(1.0f);
    tapOn(view->set.closedDrum);
    advance(6);
    EXPECT_GE(firstPlayed("Clothes are really dirty, help her with laundry.mp3"), 0);
    EXPECT_LT(firstPlayed("Tap on the box.mp3"), 0);
    EXPECT_GE(firstPlayed("Pour the washing powder.mp3"), 0);
}

TEST_F(HelpWithLaundryTest, TouchIsOffDuringThePowderPourUntilTheBottleIsBack) {
    reach(Step::PourPowder);
    pour(view->set.powderBottle, 0);
    EXPECT_FALSE(view->touchListener->isEnabled());
    // Tipped 0.3 s, pouring 0.7 s, upright 0.3 s, home 0.3 s.
    advance(1.5f);
    EXPECT_FALSE(view->touchListener->isEnabled());
    EXPECT_FALSE(view->set.powderBottle->isVisible());
    advance(0.2f);
    EXPECT_TRUE(view->touchListener->isEnabled());
    EXPECT_TRUE(view->set.powderBottle->isVisible());
    EXPECT_GE(firstPlayed("Pour some stain remover liquid.mp3"), 0);
}

// The liquid pour leaves touch on: the switch can be pressed while it pours,
// and the pour's end then stops TagSFX, which is by then the machine's run.
TEST_F(HelpWithLaundryTest, TheSwitchWorksDuringTheLiquidPourAndThePoursEndSilencesTheRun) {
    reach(Step::PourLiquid);
    pour(view->set.liquidBottle, 30);
    EXPECT_TRUE(view->touchListener->isEnabled());
    advance(0.5f);
    tapOn(view->set.switchPanel);
    EXPECT_EQ(view->step, Step::TakeClothes);
    EXPECT_TRUE(runLoopPlaying());
    advance(0.6f);
    EXPECT_FALSE(runLoopPlaying()) << "the pour's last step stopped the machine's sound";
    EXPECT_GT(view->set.drum->getNumberOfRunningActions(), 0u) << "the wash runs on, silent";
    advance(1);
    // Pressing the switch does not cut off the pour's sequence, so its line about switching on
    // still comes, no earlier than the wash's own line.
    EXPECT_GE(firstPlayed("Switch it on.mp3"), firstPlayed("Wait till it is completely washed.mp3"));
}

TEST_F(HelpWithLaundryTest, ABottleLetGoAwayFromTheBoxGoesBackAndTheMarkerStays) {
    reach(Step::PourPowder);
    downAt(centreOf(view->set.powderBottle));
    const Vec2 marker = view->set.dropMarker->getPosition();
    // The bottle's own sprite is hidden while it is carried and shown again once it is home.
    EXPECT_FALSE(view->set.powderBottle->isVisible());
    moveTo(Vec2(300, 600));
    upAt(Vec2(300, 600));
    advance(0.4f);
    EXPECT_TRUE(view->set.powderBottle->isVisible());
    EXPECT_FALSE(view->dragging);
    EXPECT_EQ(view->step, Step::PourPowder);
    EXPECT_EQ(view->set.dropMarker->getPosition(), marker);
    EXPECT_FLOAT_EQ(view->set.arrow->getPositionX(), 507);
    EXPECT_NEAR(view->set.arrow->getPositionY(), 627, 10.1f) << "bobbing by 10 about its place";
}

TEST(HelpWithLaundryCountdown, ShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        int minutes, seconds;
        const char* text;
    };
    const Case cases[] = {{1, 0, "1:00"}, {0, 59, "0:59"}, {0, 10, "0:10"}, {0, 9, "0:09"}, {0, 0, "0:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(WashingMachine_HelpWithLaundry::countdownText(c.minutes, c.seconds), c.text)
            << c.minutes << ":" << c.seconds;
}

TEST_F(HelpWithLaundryTest, TheCountdownTicksSixtyTimesAndItsLastTickEndsTheWash) {
    reach(Step::SwitchOn);
    tapOn(view->set.switchPanel);
    // One tick falls about every 0.2 s. 0.21 s holds one, 11.81 s holds 59 and leaves 0:01, and
    // 12.01 s holds the sixtieth, which stops the timer, the drum and the sound.
    advance(0.21f);
    EXPECT_EQ(view->countdown->getString(), "0:59");
    advance(11.6f);
    EXPECT_EQ(view->countdown->getString(), "0:01");
    EXPECT_GT(view->set.drum->getNumberOfRunningActions(), 0u);
    advance(0.2f);
    EXPECT_EQ(view->countdown->getString(), "0:00");
    EXPECT_FALSE(view->isScheduled("Timer"));
    EXPECT_EQ(view->set.drum->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(view->set.switchPanel->getOpacity(), 255);
    EXPECT_EQ(view->drumPieces[0]->getFileName(), "PickMyCloth_Clean_1.png");
    EXPECT_FALSE(runLoopPlaying());
    advance(3.6f);
    EXPECT_GE(firstPlayed("Put it into the basket.mp3"), 0);
}

TEST_F(HelpWithLaundryTest, TheExitPopupFreezesTheCountdown) {
    reach(Step::SwitchOn);
    tapOn(view->set.switchPanel);
    advance(2.1f);
    const std::string before = view->countdown->getString();
    tapOn(view->levelButton);
    advance(0.5f);
    ExitPopUp* exit = exitPopup();
    ASSERT_NE(exit, nullptr);
    // Read again once the popup is open, because the clock may still tick between the first
    // reading and that moment.
    const std::string frozen = view->countdown->getString();
    // 20 s is longer than the whole wash, so a clock still running would have reached 0:00.
    advance(20);
    EXPECT_EQ(view->countdown->getString(), frozen);
    EXPECT_NE(frozen, "0:00");
    tapOn(exit->noButton);
    advance(1);
    EXPECT_NE(view->countdown->getString(), "0:00");
    advance(12);
    EXPECT_EQ(view->countdown->getString(), "0:00");
    EXPECT_NE(before, "0:00");
}

TEST_F(HelpWithLaundryTest, TheClothesStayInWhileTheDrumTurns) {
    reach(Step::SwitchOn);
    tapOn(view->set.switchPanel);
    // The step is already TakeClothes once the switch is pressed, so here it is the running wash
    // and not the step that keeps the pieces in.
    advance(1);
    downAt(centreOf(view->drumPieces[5]));
    EXPECT_FALSE(view->dragging);
    EXPECT_TRUE(view->drumPieces[5]->isVisible());
    upAt(centreOf(view->drumPieces[5]));
}

TEST_F(HelpWithLaundryTest, ACleanPieceLetGoAwayFromTheBasketGoesBackIntoTheDrum) {
    reach(Step::TakeClothes);
    downAt(centreOf(view->drumPieces[5]));
    ASSERT_TRUE(view->dragging);
    EXPECT_TRUE(view->set.dropMarker->isVisible());
    moveTo(Vec2(400, 800));
    upAt(Vec2(400, 800));
    EXPECT_FALSE(view->set.dropMarker->isVisible());
    advance(0.4f);
    EXPECT_TRUE(view->drumPieces[5]->isVisible());
    EXPECT_FALSE(view->basketPieces[5]->isVisible());
    EXPECT_FALSE(view->dragging);
}

TEST_F(HelpWithLaundryTest, TheSixCleanPiecesInTheBasketCompleteOnce) {
    reach(Step::TakeClothes);
    const Vec2 basket = centreOf(view->set.basket);
    for (int i = 5; i >= 0; --i) {
        downAt(centreOf(view->drumPieces[i]));
        ASSERT_TRUE(view->dragging) << "piece " << i + 1;
        moveTo(basket);
        upAt(basket);
        EXPECT_TRUE(view->basketPieces[i]->isVisible());
        advance(0.2f);
    }
    // Completion comes with the sixth piece. The same count is checked again after the popup, so a
    // second completion during that wait would fail the test.
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
    EXPECT_EQ(countPlayed("Good job.mp3"), 1u);
    EXPECT_EQ(view->set.boy->getCurrent(1)->getAnimationName(), "Clapp");
    EXPECT_FALSE(view->touchListener->isEnabled());
    EXPECT_GT(runUntilPopup(3.5f), 0);
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
}

}  // namespace
