/*
 * Plays level 7 with simulated fingers and checks the view's state, the event log and the game
 * clock. SetUp opens the scene for each test and keeps a pointer to its view. A press on a piece
 * hides it in the basket, starts a drag and opens the door; a move over the open door puts it in
 * the machine, while a release elsewhere sends it home. The waits between touches matter, because
 * a piece brought to a door that is still opening is not taken.
 */
#include <gtest/gtest.h>

#include "activities/laundry/WashingMachine_PickMyClothView.h"
#include "app/Globals.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "tests/activities/laundry/LaundryFixture.h"

namespace {

using stage::Vec2;

class PickMyClothTest : public LaundryFixture {
protected:
    void SetUp() override {
        LaundryFixture::SetUp();
        ASSERT_NE(open(7), nullptr);
        view = scene<WashingMachine_PickMyClothView>();
        ASSERT_NE(view, nullptr);
        advance(1.2f);
    }
    // The finger point that puts the centre of the dragged picture (anchor
    // (0.5, 0.1), 90 high) on the middle of the doorway.
    static Vec2 overTheDoor() { return Vec2(533, 263 - 36); }
    // Counts the machine's children at z -1 and leaves out the drum, plug and shadow, which may
    // share that depth. Another fixed part added at -1 would have to be excluded here too, or it
    // would count as a piece.
    int piecesInMachine() const {
        int n = 0;
        for (stage::Node* child : view->set.machine->getChildren())
            if (child->getLocalZOrder() == -1 && child != view->set.drum && child != view->set.plug &&
                child != view->set.shadow)
                ++n;
        return n;
    }
    // Piece i from the basket into the machine, waiting for the door each time.
    void loadPiece(int i) {
        downAt(centreOf(view->pieces[i]));
        // The press has started the door opening, and 0.9 s is enough for it to finish. The move
        // that follows makes the drop, so the release only lifts a finger that no longer holds
        // anything.
        advance(0.9f);
        moveTo(overTheDoor());
        upAt(overTheDoor());
        advance(0.1f);
    }

    WashingMachine_PickMyClothView* view = nullptr;
};

TEST_F(PickMyClothTest, StandsByTheMachineWithSixDirtyClothesInTheBasket) {
    EXPECT_EQ(LevelSelection, 7);
    EXPECT_TRUE(sentScreen("Nuvelorima : WashingMachine_PickMyClothView"));
    EXPECT_EQ(view->getName(), "WashingMachine_PickMyClothView");
    EXPECT_EQ(view->levelButton->getLocalZOrder(), 10);
    for (stage::Sprite* piece : view->pieces) EXPECT_TRUE(piece->isVisible());
    EXPECT_EQ(view->set.closedDrum->getFileName(), "Closed.png");
    const bool said = firstPlayed("Put the dirty clothes in it.mp3") >= 0 ||
                      firstPlayed("Clothes are really dirty, help her with laundry.mp3") >= 0;
    EXPECT_TRUE(said);
}

TEST_F(PickMyClothTest, APieceIsTakenOnlyOnceTheDoorHasFinishedOpening) {
    downAt(centreOf(view->pieces[5]));
    EXPECT_TRUE(view->dragging);
    EXPECT_FALSE(view->pieces[5]->isVisible());
    EXPECT_GE(firstPlayed("dustbin open.mp3"), 0);
    advance(0.4f);
    moveTo(overTheDoor());
    // This second move happens with the picture already over the doorway, 0.4 s after the press.
    // Neither move drops the piece.
    moveTo(overTheDoor() + Vec2(1, 0));
    EXPECT_TRUE(view->dragging) << "the door is still opening";
    EXPECT_EQ(piecesInMachine(), 0);

    // With 0.9 s gone since the press, the next move over the door is enough to drop the piece,
    // without a release.
    advance(0.5f);
    moveTo(overTheDoor());
    EXPECT_FALSE(view->dragging);
    EXPECT_EQ(piecesInMachine(), 1);
    EXPECT_FALSE(view->pieces[5]->isVisible());
    EXPECT_EQ(countPlayed("Table Cloth Put.mp3"), 1u);
    EXPECT_GE(firstPlayed("dustbin close.mp3"), 0);
    upAt(overTheDoor());
    advance(1);
    EXPECT_EQ(view->set.door->getFileName(), "Door_closed.png");
}

TEST_F(PickMyClothTest, ALetGoAwayFromTheDoorClosesItAndSendsThePieceBackInAThirdOfASecond) {
    const Vec2 home = centreOf(view->pieces[5]);
    downAt(home);
    advance(0.9f);
    EXPECT_EQ(view->set.door->getFileName(), "Open_03.png");
    moveTo(Vec2(300, 600));
    upAt(Vec2(300, 600));
    advance(0.2f);
    // The flight home takes a third of a second, so 0.2 s falls inside it and 0.35 s just after
    // it. The drag flag stays set for the whole flight.
    EXPECT_TRUE(view->dragging) << "still on its way back";
    EXPECT_FALSE(view->pieces[5]->isVisible());
    advance(0.15f);
    EXPECT_FALSE(view->dragging);
    EXPECT_TRUE(view->pieces[5]->isVisible());
    EXPECT_EQ(view->set.dropMarker->getPositionX(), kParked);
    advance(0.6f);
    EXPECT_EQ(view->set.door->getFileName(), "Door_closed.png");
    EXPECT_EQ(piecesInMachine(), 0);
}

TEST_F(PickMyClothTest, ATouchDuringADragIsNotAPick) {
    downAt(centreOf(view->pieces[5]));
    // The last argument makes this a second finger, with the first still holding piece 5.
    touchDown(toWindow(centreOf(view->pieces[0])), 1);
    EXPECT_TRUE(view->pieces[0]->isVisible());
    EXPECT_EQ(view->pickedIndex, 5);
    touchUp(toWindow(centreOf(view->pieces[0])), 1);
}

TEST_F(PickMyClothTest, AFingerThatLandsWhileAPieceGlidesHomeCannotDropIt) {
    downAt(centreOf(view->pieces[4]));
    // Waiting for the door here means that the refusal below comes from the piece gliding home and
    // not from a closed door.
    advance(0.9f);
    upAt(Vec2(300, 600));
    // A second finger goes straight to the open door while the piece is on its way back.
    downAt(Vec2(100, 900));
    moveTo(overTheDoor());
    advance(0.4f);
    upAt(overTheDoor());
    EXPECT_EQ(piecesInMachine(), 0);
    EXPECT_TRUE(view->pieces[4]->isVisible());
}

TEST_F(PickMyClothTest, TheSixthPieceCompletesOnceAndTheBoyClaps) {
    for (int i = 5; i >= 0; --i) loadPiece(i);
    EXPECT_EQ(piecesInMachine(), 6);
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
    EXPECT_FALSE(view->touchListener->isEnabled());
    EXPECT_FALSE(view->set.arrow->isVisible());
    EXPECT_EQ(view->set.boy->getCurrent(1)->getAnimationName(), "Clapp");
    EXPECT_EQ(view->set.boy->getCurrent(1)->getNext()->getAnimationName(), "Happy_EB");
    // The reminder runs as an action on the level button, so no running actions means that it
    // cannot speak over the celebration.
    EXPECT_EQ(view->levelButton->getNumberOfRunningActions(), 0u);
    EXPECT_GT(runUntilPopup(3.5f), 0);
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
}

TEST_F(PickMyClothTest, CheersComeAtMostOnceInThreeSeconds) {
    loadPiece(5);
    loadPiece(4);
    // One piece takes 1 s to load, so the first two drops lie about a second apart and share one
    // cheer. The counts are summed because any of the three lines will do.
    const size_t cheers =
        countPlayed("Doing good.mp3") + countPlayed("Perfect.mp3") + countPlayed("Fantastic.mp3");
    EXPECT_EQ(cheers, 1u);
    advance(3);
    loadPiece(3);
    EXPECT_EQ(countPlayed("Doing good.mp3") + countPlayed("Perfect.mp3") + countPlayed("Fantastic.mp3"), 2u);
}

TEST_F(PickMyClothTest, TheReminderSpeaksOnce20SecondsInAndThen15SecondsAfterEachRelease) {
    advance(20);
    ASSERT_EQ(reminderTimes().size(), 1u);
    EXPECT_NEAR(reminderTimes()[0], 20, 0.05f);
    advance(10);
    EXPECT_EQ(reminderTimes().size(), 1u) << "the first reminder speaks once";

    tapAt(Vec2(100, 900));
    const float released = elapsed();
    // Counted from the release, 31 s covers the repeats at 15 and 30 but not one at 45, which
    // makes three with the opening reminder.
    advance(31);
    ASSERT_EQ(reminderTimes().size(), 3u);
    EXPECT_NEAR(reminderTimes()[1], released + 15, 0.05f);
    EXPECT_NEAR(reminderTimes()[2], released + 30, 0.05f);
}

TEST_F(PickMyClothTest, TheLevelButtonOpensTheExitPopupWithoutRestartingTheReminder) {
    tapOn(view->levelButton);
    advance(0.5f);
    EXPECT_NE(exitPopup(), nullptr);
    EXPECT_EQ(view->levelButton->getActionByTag(ActivityScene::kIdleReminderTag), nullptr);
}

}  // namespace
