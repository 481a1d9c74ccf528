#include <gtest/gtest.h>

#include "activities/laundry/LaundryProps.h"
#include "activities/laundry/WashingMachine_DryView.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "tests/activities/laundry/LaundryFixture.h"

namespace {

using stage::Vec2;

class DryViewTest : public LaundryFixture {
protected:
    void SetUp() override {
        LaundryFixture::SetUp();
        ASSERT_NE(open(9), nullptr);
        view = scene<WashingMachine_DryView>();
        ASSERT_NE(view, nullptr);
    }
    // The basket is in place 2.5 s after entry.
    void settle() { advance(2.6f); }
    // The finger point that puts the centre of the dragged picture (anchor
    // (0.5, 0.1), 90 high) on piece i's hanging place.
    static Vec2 fingerFor(int i) { return WashingMachine_DryView::kHangingPlaces[i] - Vec2(0, 36); }
    size_t cheers() const {
        return countPlayed("Doing good.mp3") + countPlayed("Perfect.mp3") + countPlayed("Fantastic.mp3");
    }
    void hang(int i) {
        downAt(centreOf(view->pieces[i]));
        moveTo(fingerFor(i));
        upAt(fingerFor(i));
    }

    WashingMachine_DryView* view = nullptr;
};

TEST_F(DryViewTest, TheBasketSlidesInUnderTheTurningSun) {
    EXPECT_EQ(LevelSelection, 9);
    EXPECT_TRUE(sentScreen("Nuvelorima : WashingMachine_DryView"));
    EXPECT_FLOAT_EQ(view->basket->getPositionX(), 387 + 700);
    EXPECT_FALSE(view->arrow->isVisible());
    settle();
    EXPECT_FLOAT_EQ(view->basket->getPositionX(), 387);
    EXPECT_TRUE(view->arrow->isVisible());
    advance(3);
    EXPECT_NEAR(firstPlayed("Beautiful sun shine will dry all the clothes.mp3"), 1, 0.05f);
    EXPECT_NEAR(firstPlayed("Tap on the clothes and hang it on drying rack.mp3"), 5, 0.05f);
}

TEST_F(DryViewTest, APieceHangsOnlyOnItsOwnPlace) {
    settle();
    downAt(centreOf(view->pieces[5]));
    ASSERT_TRUE(view->dragging);
    // Piece 4's place is 193 to the left of piece 6's.
    moveTo(fingerFor(3));
    EXPECT_TRUE(view->dragging);
    moveTo(fingerFor(5) + Vec2(49, 0));
    EXPECT_FALSE(view->dragging);
    EXPECT_EQ(countPlayed("cloth hang.mp3"), 1u);
    upAt(fingerFor(5));
    EXPECT_FALSE(view->pieces[5]->isVisible());
}

TEST_F(DryViewTest, ALetGoAwayFromThePlaceSendsThePieceBack) {
    settle();
    downAt(centreOf(view->pieces[5]));
    moveTo(Vec2(384, 300));
    upAt(Vec2(384, 300));
    EXPECT_EQ(view->dropMarker->getPositionX(), kParked);
    advance(0.35f);
    EXPECT_TRUE(view->pieces[5]->isVisible());
    EXPECT_FALSE(view->dragging);
}

TEST_F(DryViewTest, WhileTheBasketSlidesInAPieceIsPickedOnlyWhereItIs) {
    // At 0.5 s the basket still waits off screen: its pieces' design places hold nothing.
    advance(0.5f);
    const Vec2 designPlace = Vec2(387, 184) - Vec2(150, 100) + Vec2(156, 25);
    downAt(designPlace);
    EXPECT_FALSE(view->dragging);
    upAt(designPlace);
    // Halfway in, the piece is taken where it is drawn.
    advance(1.5f);
    downAt(centreOf(view->pieces[5]));
    EXPECT_TRUE(view->dragging);
    EXPECT_EQ(view->pickedIndex, 5);
}

TEST_F(DryViewTest, CheersNeverComeTwiceInThreeSecondsAndAReminderDuringOneIsSkipped) {
    settle();
    for (int i = 5; i >= 3; --i) hang(i);
    EXPECT_LE(cheers(), 1u);
    // A reminder 15 s after the last release; cheers' 3 s are long over then.
    advance(15.1f);
    const size_t reminders = countPlayed("Dry all the clothes lying into bucket.mp3") +
                             countPlayed("Beautiful sun shine will dry all the clothes.mp3");
    EXPECT_EQ(reminders, 2u) << "the opening line and one reminder";

    // A reminder that falls inside a cheer's 3 s says nothing.
    view->background->runAction(stage::DelayTime::create(3));
    view->IdleVocal();
    EXPECT_EQ(countPlayed("Dry all the clothes lying into bucket.mp3") +
                  countPlayed("Beautiful sun shine will dry all the clothes.mp3"),
              reminders);
}

TEST_F(DryViewTest, TheSixthPieceCompletesOnceAndTheBasketLeaves) {
    settle();
    for (int i = 5; i >= 0; --i) {
        hang(i);
        advance(0.1f);
    }
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
    EXPECT_FALSE(view->touchListener->isEnabled());
    EXPECT_FALSE(view->arrow->isVisible());
    advance(0.6f);
    EXPECT_FLOAT_EQ(view->basket->getPositionX(), 387 - 1000);
    EXPECT_GT(runUntilPopup(3), 0);
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
}

}  // namespace
