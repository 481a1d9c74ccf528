/*
 * Drags three pieces from a panel onto a character at night and checks where each is accepted,
 * which skeleton slots it changes and when the activity completes. The fixture opens activity 38,
 * and wear() runs a whole gesture from a piece's place on the panel to a point on her. A piece is
 * put on by the move that brings the finger into its own square, not by the release, so the carry
 * can end while the finger is still down. The arrow follows the same state: it marks the next
 * piece, the target while carrying, or leaves once nothing remains.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/dressing/PajamasOnNightView.h"
#include "app/Globals.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "tests/activities/dressing/DressingFixture.h"

using stage::Vec2;

namespace {

// Points on her in the scene's coordinates. The top's square is centred on
// (514, 274); the bottom's runs from (519, 77) and the feet's from (525, 25),
// each 200 × 200; the top's and the bottom's overlap around (560, 230).
const Vec2 kTopPlace{514, 274};
// Each centre is the square's corner plus 100: (519 + 100, 77 + 100). The feet's centre also lies
// inside the bottom's square and the other way round, so the carried piece decides which square is
// tested.
const Vec2 kBottomPlace{619, 177};
const Vec2 kFeetPlace{625, 125};
const Vec2 kTopAndBottom{560, 230};
const Vec2 kBottomAndFeet{600, 100};

class PajamasOnTest : public DressingFixture {
protected:
    void SetUp() override {
        DressingFixture::SetUp();
        open(38);
        scene = this->ActivityFixture::scene<PajamasOnNightView>();
        ASSERT_NE(scene, nullptr);
    }
    stage::Sprite* onPanel(int piece) const { return scene->pieces[piece].onPanel; }
    // The start point is read from the panel sprite at the time of the call, so it stays right
    // after a test has moved a piece.
    void wear(int piece, const Vec2& place) { carry(centreOf(onPanel(piece)), place); }
    // The arrow bobs 10 units to the left of where it is put.
    void expectArrowAt(const Vec2& spot) const {
        // The bob keeps x between spot.x - 10 and spot.x; the middle is spot.x - 5, and 5.01
        // admits both ends plus rounding.
        EXPECT_NEAR(scene->arrow->getPositionX(), spot.x - 5, 5.01f);
        EXPECT_EQ(scene->arrow->getPositionY(), spot.y);
    }
    float slot(const std::string& name) const { return alpha(scene->character, name); }

    PajamasOnNightView* scene = nullptr;
};

TEST_F(PajamasOnTest, TheNightRoomIsDimmedUnderTheLevelButton) {
    EXPECT_EQ(LevelSelection, 38);
    EXPECT_TRUE(sentScreen("Nuvelorima : PajamasOnNightView"));
    EXPECT_EQ(scene->background->getLocalZOrder(), -3);
    EXPECT_EQ(scene->levelButton->getLocalZOrder(), 1000);
    // The button has to lie above the dimmer, or it would be darkened with the room.
    EXPECT_GT(scene->levelButton->getLocalZOrder(), scene->nightDimmer->getLocalZOrder());
    EXPECT_EQ(slot("iron_Dress"), 1.0f);
    for (const char* off : {"T_Shirt", "Pent", "03", "4", "L_Shoes"}) EXPECT_EQ(slot(off), 0.0f) << off;
    expectArrowAt(scene->pieces[0].arrowAtPanel);
    advance(1.1f);
    EXPECT_NEAR(firstPlayed("Help her to wear night dress.mp3"), 1.0f, 0.05f);
}

struct Drop {
    const char* name;
    int piece;
    Vec2 finger;
    bool worn;
};

class PajamasOnDrop : public PajamasOnTest, public ::testing::WithParamInterface<Drop> {};

// Only the finger's point counts, and only in the carried piece's own square.
TEST_P(PajamasOnDrop, APieceIsWornOnlyInItsOwnSquare) {
    const Drop& d = GetParam();
    downAt(centreOf(onPanel(d.piece)));
    ASSERT_TRUE(scene->carry.carrying());
    moveTo(d.finger);
    // Checked before upAt(), because the move itself puts the piece on and ends the carry.
    EXPECT_EQ(!scene->carry.carrying(), d.worn);
    EXPECT_EQ(countPlayed("common put.mp3"), d.worn ? 1u : 0u);
    if (!d.worn) {
        // Here the carried sprite sits at the finger itself, with no offset.
        EXPECT_NEAR(scene->carried->getPositionX(), d.finger.x, 0.01f);
        EXPECT_NEAR(scene->carried->getPositionY(), d.finger.y, 0.01f);
        expectArrowAt(scene->pieces[d.piece].arrowWhileCarried);
    }
    upAt(d.finger);
    EXPECT_EQ(onPanel(d.piece)->isVisible(), !d.worn);
}

// Worked from the squares: (560, 230) is inside the top's (x 414 to 614, y 174 to 374) and the
// bottom's (x 519 to 719, y 77 to 277), but just above the feet's, which ends at y 225. So the top
// and the bottom are accepted there and the feet are refused.
INSTANTIATE_TEST_SUITE_P(Squares, PajamasOnDrop,
                         ::testing::Values(Drop{"TopOnItsPlace", 0, kTopPlace, true},
                                           Drop{"BottomOnItsPlace", 1, kBottomPlace, true},
                                           Drop{"FeetOnTheirPlace", 2, kFeetPlace, true},
                                           Drop{"TopWhereTopAndBottomOverlap", 0, kTopAndBottom, true},
                                           Drop{"BottomWhereTopAndBottomOverlap", 1, kTopAndBottom, true},
                                           Drop{"FeetOnTheTopAndBottomOverlap", 2, kTopAndBottom, false},
                                           Drop{"BottomOnTheTopsPlace", 1, {450, 330}, false},
                                           Drop{"TopOnTheBottomsPlace", 0, kBottomAndFeet, false},
                                           Drop{"FeetWhereBottomAndFeetOverlap", 2, kBottomAndFeet, true},
                                           Drop{"BottomWhereBottomAndFeetOverlap", 1, kBottomAndFeet, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Wearing {
    int piece;
    Vec2 place;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    bool speaks;
};

class PajamasOnWearing : public PajamasOnTest, public ::testing::WithParamInterface<Wearing> {};

TEST_P(PajamasOnWearing, EachPieceChangesItsSlotsAndOnlyTheBottomSpeaks) {
    const Wearing& w = GetParam();
    wear(w.piece, w.place);
    for (const std::string& s : w.shown) EXPECT_EQ(slot(s), 1.0f) << s;
    for (const std::string& s : w.hidden) EXPECT_EQ(slot(s), 0.0f) << s;
    EXPECT_EQ(countPlayed("Well done you are doing good.mp3"), w.speaks ? 1u : 0u);
    EXPECT_EQ(scene->character->getCurrent(1)->getAnimationName(), "Laugh_2");
}

// Every case starts from the dress alone, so the hidden lists also show that one piece does not
// bring in the slots of another. The top replaces the dress, while the bottom leaves it on.
INSTANTIATE_TEST_SUITE_P(
    Pieces, PajamasOnWearing,
    ::testing::Values(Wearing{0, kTopPlace, {"T_Shirt"}, {"iron_Dress", "Iron_Dress_Shape", "Pent"}, false},
                      Wearing{1, kBottomPlace, {"Pent", "iron_Dress"}, {"T_Shirt", "03"}, true},
                      Wearing{2, kFeetPlace, {"03", "4"}, {"Pent", "T_Shirt"}, false}));

// The arrow shows the first piece left on the panel after each wearing, and
// the released piece's place after a release.
TEST_F(PajamasOnTest, TheArrowShowsTheNextPieceAndTheReleasedOne) {
    wear(0, kTopPlace);
    expectArrowAt(scene->pieces[1].arrowAtPanel);
    // (400, 700) is outside the feet's square, so this carry ends in a release and the piece
    // returns to the panel.
    carry(centreOf(onPanel(2)), {400, 700});
    expectArrowAt(scene->pieces[2].arrowAtPanel);
    EXPECT_TRUE(onPanel(2)->isVisible());
    wear(2, kFeetPlace);
    expectArrowAt(scene->pieces[1].arrowAtPanel);
    EXPECT_FALSE(hasPopup());
    wear(1, kBottomPlace);
    // With nothing left on the panel the arrow is parked. Its y is compared because the bob
    // changes only x.
    EXPECT_EQ(scene->arrow->getPositionY(), kParkedPiece.y);
}

// Two pieces under one finger: only the first is taken, the other stays on
// the panel and the activity waits for it.
TEST_F(PajamasOnTest, OneTouchTakesOnePieceWherePiecesOverlap) {
    onPanel(1)->setPosition(onPanel(0)->getPosition() + Vec2(0, -20));
    downAt(centreOf(onPanel(0)));
    EXPECT_EQ(scene->carry.index(), 0);
    EXPECT_FALSE(onPanel(0)->isVisible());
    EXPECT_TRUE(onPanel(1)->isVisible());
    moveTo(kTopPlace);
    upAt(kTopPlace);
    wear(2, kFeetPlace);
    // Had the first touch taken both overlapping pieces, the feet would have been the third and
    // the completion sound would already have played.
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 0u);
    wear(1, kBottomPlace);
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
}

TEST_F(PajamasOnTest, TheThirdPieceCompletesWithThePopupThreeSecondsLater) {
    wear(1, kBottomPlace);
    wear(2, kFeetPlace);
    wear(0, kTopPlace);
    const float done = elapsed();
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
    EXPECT_EQ(countPlayed("comfortablesound.mp3"), 1u);
    // Touch goes off with the third piece, so no gesture can start during the three seconds before
    // the popup.
    EXPECT_FALSE(scene->touchListener->isEnabled());
    const float popup = runUntilPopup(4);
    ASSERT_GT(popup, 0);
    EXPECT_NEAR(popup - done, 3.0f, 0.05f);
}

}  // namespace
