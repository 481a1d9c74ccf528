/*
 * Plays the rubbish clean-up at level 32, where five pieces are carried one at a time to a dustbin
 * that slides in on a pick and leaves after a drop or a release elsewhere. The cases step the
 * clock between touches, because the same move has a different result before and after the dustbin
 * has arrived. They follow a piece from pick to drop or return, and check that the room completes
 * after the fifth drop and not before. The rubbish pointer belongs to the open room and must be
 * read again after each openRoom.
 */
#include <gtest/gtest.h>

#include "activities/chores/CleaningView.h"
#include "activities/chores/CleaningView_rubbish.h"
#include "engine/scene/Sprite.h"
#include "tests/activities/chores/CleaningFixture.h"

using stage::Sprite;
using stage::Vec2;

namespace {

// Take out the rubbish (32).
class CleaningRubbishTest : public CleaningFixture {
protected:
    void SetUp() override {
        CleaningFixture::SetUp();
        ASSERT_NE(openRoom(32), nullptr);
        rubbish = dynamic_cast<CleaningView_rubbish*>(room->rules.get());
        ASSERT_NE(rubbish, nullptr);
    }
    // k counts from 1, so piece(5) is pieces[4]; 0 would index before the start.
    Sprite* piece(int k) const { return rubbish->pieces[k - 1]; }
    // The middle of the dustbin's opening, where a carried piece drops.
    static Vec2 opening() { return Vec2(701, 251); }
    // Piece k picked, carried over the dustbin once it has arrived, let go.
    void dropPiece(int k) {
        pickUp(piece(k));
        // The dustbin needs 0.5 s to slide in and takes nothing until it stands. The drop then
        // happens in the carrying move, before the finger is lifted.
        advance(0.55f);
        carryCentreTo(opening());
        upAt(opening());
    }

    CleaningView_rubbish* rubbish = nullptr;
};

}  // namespace

TEST_F(CleaningRubbishTest, AUsesTheMadeBedFivePiecesAndTheTrashLine) {
    EXPECT_EQ(room->variant, CleaningView::kVariantRubbish);
    EXPECT_EQ(room->bed->getFileName(), "Cleaning_Bed_4.png");
    for (int k = 1; k <= 5; ++k) {
        // Arrow and piece share the number k. The x must agree exactly, while y may differ by up
        // to 10.
        EXPECT_EQ(room->arrows.arrow(k)->getPositionX(), piece(k)->getPositionX());
        EXPECT_NEAR(room->arrows.arrow(k)->getPositionY(), piece(k)->getPositionY(), 10);
    }
    advance(1.1f);
    // The line is due about 1 s after the room opens, so 1.1 s is just enough to have heard it.
    EXPECT_NEAR(firstPlayed("Put the trash into dustbin.mp3"), 1.0f, 0.05f);
}

TEST_F(CleaningRubbishTest, APickedPieceIsCarriedInItsSecondPictureAndBringsTheDustbin) {
    pickUp(piece(3));
    EXPECT_FALSE(piece(3)->isVisible());
    EXPECT_EQ(room->dragImage->getFileName(), "WS_Cleaning_Dustbin_Dust_3.png");
    EXPECT_FALSE(room->levelButton->isVisible());
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(room->arrows.isParked(k));
    EXPECT_EQ(played("common pick.mp3"), 1u);
    EXPECT_EQ(played("OBJECT IN.mp3"), 1u);
    advance(0.5f);
    EXPECT_EQ(rubbish->dustbin.body->getPosition(), Vec2(683, 204));
}

TEST_F(CleaningRubbishTest, ReleasedAwayThePieceReturnsAndTheDustbinLeaves) {
    const Vec2 home = piece(1)->getPosition();
    pickUp(piece(1));
    advance(0.6f);
    moveTo(Vec2(400, 600));
    upAt(Vec2(400, 600));
    EXPECT_TRUE(room->levelButton->isVisible());
    EXPECT_EQ(played("dustbin close.mp3"), 1u);
    // Until the piece is back, another cannot be picked.
    tapAt(centreOf(piece(2)));
    EXPECT_TRUE(piece(2)->isVisible());
    // The way back takes no longer than 0.35 s. After that the piece itself is shown again, its
    // arrow is back and the drag image is parked.
    advance(0.35f);
    EXPECT_TRUE(piece(1)->isVisible());
    EXPECT_EQ(piece(1)->getPosition(), home);
    EXPECT_EQ(room->arrows.arrow(1)->getPosition().x, home.x);
    EXPECT_EQ(room->dragImage->getPosition(), CleaningView::kParked);
    advance(0.6f);
    // x 900 is the dustbin's place when away, 683 its place when it stands ready.
    EXPECT_EQ(rubbish->dustbin.body->getPosition(), Vec2(900, 204));
    EXPECT_EQ(rubbish->dropped, 0);
}

TEST_F(CleaningRubbishTest, ThePieceDropsOnlyOnceTheDustbinHasArrived) {
    pickUp(piece(2));
    carryCentreTo(opening());
    EXPECT_EQ(rubbish->dropped, 0);  // still sliding in
    advance(0.5f);
    // The finger already rests over the opening, but it takes another move for the piece to drop.
    moveTo(room->touchPoint + Vec2(1, 0));
    EXPECT_EQ(rubbish->dropped, 1);
    EXPECT_EQ(piece(2)->getPosition(), CleaningView::kParked);
    EXPECT_EQ(played("put in dust bin.mp3"), 1u);
    EXPECT_TRUE(room->levelButton->isVisible());
    // The piece falls in under the lid and the dustbin leaves.
    EXPECT_EQ(rubbish->dustbin.lid->getGlobalZOrder(), 1);
    upAt(room->touchPoint);
    // The lid is raised above the piece only for the fall, and must be back at 0 before the
    // dustbin is next used.
    advance(0.55f);
    EXPECT_EQ(rubbish->dustbin.lid->getGlobalZOrder(), 0);
    EXPECT_EQ(room->dragImage->getPosition(), CleaningView::kParked);
    advance(1);
    EXPECT_EQ(rubbish->dustbin.body->getPosition(), Vec2(900, 204));
}

// The fifth drop completes once the dustbin has closed, whatever the child
// taps while the piece falls in.
TEST_F(CleaningRubbishTest, TheFifthDropCompletesAlsoWithATapWhileThePieceFalls) {
    struct Case {
        const char* what;
        float tapAfter;  // seconds after the drop; below 0: no tap
        bool onClock;
    };
    for (const Case& c :
         {Case{"no tap", -1, false}, Case{"tap on the clock at once", 0, true},
          Case{"tap on the floor at 0.3 s", 0.3f, false}, Case{"tap on the clock at 0.45 s", 0.45f, true}}) {
        SCOPED_TRACE(c.what);
        // Taken before the room is opened again, since sounds of earlier cases are still in the
        // count. Only the difference of one belongs to this case.
        const size_t bursts = played("LevelCompletedParticle.mp3");
        ASSERT_NE(openRoom(32), nullptr);
        rubbish = dynamic_cast<CleaningView_rubbish*>(room->rules.get());
        for (int k = 1; k <= 4; ++k) {
            dropPiece(k);
            // Lets the piece finish falling, which takes up to 0.55 s, before the next one is
            // picked.
            advance(0.6f);
        }
        dropPiece(5);
        if (c.tapAfter >= 0) {
            // The latest tap, at 0.45 s, still lies within the fall.
            advance(c.tapAfter);
            tapAt(c.onClock ? centreOf(room->clock) : Vec2(400, 150));
        }
        EXPECT_EQ(rubbish->dropped, 5);
        EXPECT_GT(runUntilPopup(5), 0);
        EXPECT_EQ(played("LevelCompletedParticle.mp3"), bursts + 1);
    }
}

TEST_F(CleaningRubbishTest, FourDropsAndTheFifthLetGoElsewhereDoNotComplete) {
    for (int k = 1; k <= 4; ++k) {
        dropPiece(k);
        advance(0.6f);
    }
    pickUp(piece(5));
    advance(0.6f);
    moveTo(Vec2(300, 600));
    upAt(Vec2(300, 600));
    // A negative result means that no popup came within the 5 s.
    EXPECT_LT(runUntilPopup(5), 0);
    EXPECT_TRUE(piece(5)->isVisible());
    // The returned piece can be picked again, and as the fifth real drop it completes the room.
    dropPiece(5);
    EXPECT_GT(runUntilPopup(5), 0);
}
