// The eating scene: the cupboard over it, the plates, eating and drinking, the tray.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "activities/meals/EatingItemSelection.h"
#include "activities/meals/EatingView.h"
#include "activities/meals/MealMenu.h"
#include "app/Globals.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/ExitPopUp.h"
#include "tests/activities/meals/EatingFixture.h"

namespace {

using stage::Vec2;

// kFirst + i is plate i from the left. When a plate is eaten up the ones after it take the lower
// tags, so kFirst names whichever plate now stands first.
constexpr int kFirst = EatingView::kFirstPlateTag;

// --- the cupboard over the scene ------------------------------------------------------

class EatingCupboardTest : public EatingFixture {};

TEST_F(EatingCupboardTest, EachActivityOpensItsCategoryAndSaysItsInstruction) {
    struct Case {
        int level;
        int category;
        const char* instruction;
    };
    const Case cases[] = {
        {21, 1, "Select delicious breakfast.mp3"},       {22, 2, "Pick some tasty food.mp3"},
        {23, 4, "Select the fruits of your choice.mp3"}, {24, 3, "Pick some tasty food.mp3"},
        {25, 5, "Select some healthy juice.mp3"},        {26, 6, "Select delicious breakfast.mp3"},
        {27, 7, "Pick some nice vegetables.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The count is taken before opening because some levels share a recording (21 with 26, 22
        // with 24) and the loop has played it already. The line must then sound between 0.95 s and
        // 1.05 s after opening: not before the first check, and exactly once by the second.
        const size_t said = countPlayed(c.instruction);
        openEating(c.level, 0.95f);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(countPlayed(c.instruction), said);
        advance(0.1f);
        EXPECT_EQ(countPlayed(c.instruction), said + 1);
        EXPECT_EQ(LevelSelection, c.level);
        EXPECT_EQ(view->category, c.category);
        ASSERT_NE(cupboard(), nullptr);
        EXPECT_EQ(cupboard()->category, c.category);
    }
    // Levels outside the table, here 20 and 43, are expected to give category 1, the same as level
    // 21.
    EXPECT_EQ(mealCategoryFor(20), 1);
    EXPECT_EQ(mealCategoryFor(43), 1);
}

TEST_F(EatingCupboardTest, ClosedWithoutAChoiceTheFoodButtonOpensItAgainOnce) {
    openEating(24);
    closeCupboard();
    ASSERT_EQ(cupboard(), nullptr);
    ASSERT_TRUE(view->foodButton->isVisible());
    tapOn(view->foodButton);
    ASSERT_NE(cupboard(), nullptr);
    EXPECT_EQ(cupboard()->category, 3);
    // The cupboard swallows the next tap on the button.
    tapOn(view->foodButton);
    // Counts the cupboards among the scene's children because cupboard() returns a single pointer
    // and could not reveal a second one.
    size_t cupboards = 0;
    for (stage::Node* child : view->getChildren())
        cupboards += dynamic_cast<EatingItemSelection*>(child) != nullptr;
    EXPECT_EQ(cupboards, 1u);
}

// closeCupboard() would wait 0.5 s after its tap, so the close button is tapped directly and the
// food button straight after it. Once the half second has passed, null shows that the early tap
// opened nothing, and the last tap shows that the button works again.
TEST_F(EatingCupboardTest, TheFoodButtonDuringTheClosePressOpensNoSecondCupboard) {
    openEating(21);
    tapOn(cupboard()->closeButton);
    tapOn(view->foodButton);
    advance(0.5f);
    EXPECT_EQ(cupboard(), nullptr);
    tapOn(view->foodButton);
    EXPECT_NE(cupboard(), nullptr);
}

TEST_F(EatingCupboardTest, WhileItIsUpNoTouchReachesTheScene) {
    openEating(21);
    choose(1);
    advance(1.0f);
    // The level button and the tray lie under the cupboard.
    tapOn(view->levelButton);
    downAt(Vec2(700, 260));
    moveTo(Vec2(600, 260));
    upAt(Vec2(600, 260));
    advance(0.5f);
    EXPECT_EQ(exitPopup(), nullptr);
    EXPECT_FALSE(view->isScrolling);
    EXPECT_FLOAT_EQ(view->tray->getPositionX(), 0);
}

// The button must stay out of use even after food has been eaten from that plate, so the tap that
// follows the feed has to leave the cupboard closed.
TEST_F(EatingCupboardTest, TheFirstPlateHidesTheFoodButtonForTheRestOfTheVisit) {
    serve(21, {4});
    EXPECT_FALSE(view->foodButton->isVisible());
    feedFrom(kFirst);
    tapOn(view->foodButton);
    EXPECT_EQ(cupboard(), nullptr);
}

// --- plates ---------------------------------------------------------------------------

class PlatesTest : public EatingFixture {};

TEST_F(PlatesTest, EachDishIsServedInItsPiecesWithItsCarriedPicture) {
    struct Piece {
        Vec2 fromCentre;
        float rotation;
    };
    struct Case {
        int level, dish;
        std::vector<Piece> pieces;
        const char* carried;  // null: the piece's own picture
    };
    const Case cases[] = {
        {21, 1, {{{0, -20}, 0}}, nullptr},
        {21, 6, {{{10, -30}, 0}, {{50, -20}, 0}}, nullptr},
        {22, 1, {{{0, -30}, 0}}, nullptr},
        {22, 4, {{{0, -40}, 0}}, "Eating_Popup_2_44.png"},
        {22, 6, {{{0, -30}, 0}}, "Eating_Used_2_64.png"},
        {22, 8, {{{0, -20}, 0}}, "Eating_Used_2_82.png"},
        {23, 2, {{{-10, -30}, 0}, {{10, -30}, 0}}, nullptr},
        {23, 7, {{{-40, -30}, 0}, {{-10, -30}, 0}}, nullptr},
        {23, 8, {{{-40, -30}, 0}, {{10, -30}, 0}}, nullptr},
        {25, 3, {{{0, -30}, 0}}, nullptr},
        {26, 8, {{{-30, -20}, 0}, {{-10, -20}, 25}, {{20, -10}, 30}}, nullptr},
        {27, 4, {{{-30, -20}, 0}, {{-10, -30}, 25}}, nullptr},
        {27, 5, {{{-30, -20}, 0}, {{-10, -20}, 25}}, nullptr},
        {27, 6, {{{0, -30}, 0}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " dish " << c.dish);
        serve(c.level, {c.dish});
        stage::Sprite* p = plate(kFirst);
        ASSERT_NE(p, nullptr);
        const std::string own =
            "Eating_Used_" + std::to_string(view->category) + "_" + std::to_string(c.dish) + ".png";
        // Pieces are placed in the plate's own space, which starts at its lower left corner, so
        // the table's offsets are added to half the plate's size. An offset of {10, -30} stands
        // for (width / 2 + 10, height / 2 - 30).
        const Vec2 centre(p->getContentSize().width / 2, p->getContentSize().height / 2);
        ASSERT_EQ(p->getChildrenCount(), c.pieces.size());
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            stage::Sprite* s = piece(kFirst, i);
            EXPECT_EQ(s->getFileName(), own);
            EXPECT_EQ(s->getTag(), c.dish);
            // A piece's name holds the picture to show in the hand. For dish 4 of level 22 that is
            // Eating_Popup_2_44.png, while the piece on the plate shows Eating_Used_2_4.png.
            EXPECT_EQ(s->getName(), i == 0 && c.carried ? c.carried : own);
            EXPECT_FLOAT_EQ(s->getPositionX(), centre.x + c.pieces[i].fromCentre.x);
            EXPECT_FLOAT_EQ(s->getPositionY(), centre.y + c.pieces[i].fromCentre.y);
            EXPECT_FLOAT_EQ(s->getRotation(), c.pieces[i].rotation);
        }
        pickFrom(kFirst);
        // Juice is carried as a glass whose picture follows the dish number and not the piece's
        // name: dish 3 gives Juice_3_1.png.
        if (view->category != kJuiceCategory)
            EXPECT_EQ(view->carriedFood->getFileName(), c.carried ? c.carried : own);
        else
            EXPECT_EQ(view->carriedFood->getFileName(), "Juice_" + std::to_string(c.dish) + "_1.png");
        release();
    }
}

// Places start at 129 and are 260 apart: 129, 389 and 649 for three plates, with the next one at
// 909 and a tray 3 × 260 = 780 wide. Choosing dish 1 twice gives two plates, not one.
TEST_F(PlatesTest, PlatesStandSideBySideAlongAWideningTray) {
    serve(23, {1, 1, 5});
    ASSERT_EQ(view->plateCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(plate(kFirst + i)->getPositionX(), 129 + 260.0f * i);
    EXPECT_FLOAT_EQ(view->tray->getContentSize().width, 780);
    EXPECT_FLOAT_EQ(view->nextPlatePosition.x, 129 + 780);
}

// --- eating and drinking ----------------------------------------------------------------

class EatingTest : public EatingFixture {};

TEST_F(EatingTest, APlateLosesOnePieceABiteFromTheTopAndGoesWithTheLast) {
    serve(26, {8, 1});
    // Dish 8 of level 26 has three pieces, at indexes 0 to 2, and the last child is the top one.
    // Three feeds leave two pieces, one piece, and then no plate.
    stage::Sprite* top = piece(kFirst, 2);
    feedFrom(kFirst);
    EXPECT_EQ(view->bites, 1);
    ASSERT_EQ(plate(kFirst)->getChildrenCount(), 2u);
    // Compares addresses only. The eaten piece may no longer exist, so `top` must not be
    // dereferenced here.
    EXPECT_NE(piece(kFirst, 1), top);
    feedFrom(kFirst);
    ASSERT_EQ(plate(kFirst)->getChildrenCount(), 1u);
    feedFrom(kFirst);
    EXPECT_EQ(view->bites, 3);
    EXPECT_EQ(view->plateCount(), 1);
    // The other plate moved up into the first place.
    ASSERT_NE(plate(kFirst), nullptr);
    EXPECT_EQ(piece(kFirst, 0)->getTag(), 1);
}

// The opacity is the bite counter: a pick takes 1 off and letting go away from the mouth puts it
// back. Starting from 255, the first pick gives 254, letting go gives 255, and the feed leaves
// 254, so the next round picks down to 253. The third feed ends at 252 and takes the plate away.
TEST_F(EatingTest, DishesFourAndSixOfFastFoodTakeThreeBitesCountedInTheirOpacity) {
    struct Case {
        int dish;
        const char* pickedPictures[3];     // after the first, second and third pick
        const char* givenBackPictures[3];  // let go instead, after that pick
    };
    const Case cases[] = {
        {4,
         {"Eating_Popup_2_41.png", "Eating_Popup_2_42.png", "Eating_Popup_2_43.png"},
         {"Eating_Popup_2_4.png", "Eating_Popup_2_41.png", "Eating_Popup_2_42.png"}},
        {6,
         {"Eating_Used_2_61.png", "Eating_Used_2_62.png", "Eating_Used_2_63.png"},
         {"Eating_Popup_2_6.png", "Eating_Used_2_61.png", "Eating_Used_2_62.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dish);
        serve(22, {c.dish});
        for (int bite = 0; bite < 3; ++bite) {
            stage::Sprite* s = piece(kFirst, 0);
            ASSERT_NE(s, nullptr);
            // Picked and let go away from the mouth: the bite is given back.
            pickFrom(kFirst);
            // The piece stays in view on the plate while a bite of it is carried; ordinary food,
            // such as dish 3 of level 21, is hidden for as long as it is in the hand.
            EXPECT_TRUE(s->isVisible());
            EXPECT_EQ(s->getOpacity(), 254 - bite);
            EXPECT_EQ(s->getFileName(), c.pickedPictures[bite]);
            carryTo(awayFromMouth());
            release();
            EXPECT_EQ(s->getOpacity(), 255 - bite);
            EXPECT_EQ(s->getFileName(), c.givenBackPictures[bite]);
            feedFrom(kFirst);
        }
        EXPECT_EQ(view->bites, 3);
        EXPECT_EQ(plate(kFirst), nullptr);
    }
}

TEST_F(EatingTest, FastFoodDishEightShowsItsWrapperWhileCarried) {
    serve(22, {8});
    stage::Sprite* s = piece(kFirst, 0);
    pickFrom(kFirst);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->getFileName(), "Eating_Used_2_83.png");
    // The finger has not moved since the pick, so this release is away from her mouth and gives
    // the dish back in its own picture.
    release();
    EXPECT_EQ(s->getFileName(), "Eating_Used_2_8.png");
    feedFrom(kFirst);
    EXPECT_EQ(plate(kFirst), nullptr);
}

TEST_F(EatingTest, FoodLetGoAwayFromTheMouthGoesBackToItsPlate) {
    serve(21, {3});
    stage::Sprite* s = piece(kFirst, 0);
    pickFrom(kFirst);
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(view->isCarrying);
    EXPECT_FALSE(view->levelButton->isVisible());
    carryTo(awayFromMouth());
    release();
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(view->isCarrying);
    EXPECT_TRUE(view->levelButton->isVisible());
    EXPECT_EQ(view->bites, 0);
    // With nothing in the hand the carried sprite is parked far off the screen, past x 10000; the
    // tests use this to tell a parked sprite from one in use.
    EXPECT_GT(view->carriedFood->getPositionX(), 10000);
}

// Tries the same two points in opposite order: food is taken at (400, 580) and juice at (400,
// 500). The bite happens during the move, so isCarrying drops while the finger is still down, and
// the release after it only ends the touch.
TEST_F(EatingTest, JuiceIsDrunkOnlyLowerDownAndFoodEatenOnlyHigherUp) {
    serve(25, {2});
    pickFrom(kFirst);
    carryTo(eatingMouth());
    EXPECT_TRUE(view->isCarrying);
    carryTo(drinkingMouth());
    EXPECT_FALSE(view->isCarrying);
    EXPECT_EQ(view->bites, 1);
    release();

    serve(21, {2});
    pickFrom(kFirst);
    carryTo(drinkingMouth());
    EXPECT_TRUE(view->isCarrying);
    carryTo(eatingMouth());
    EXPECT_FALSE(view->isCarrying);
    release();
}

TEST_F(EatingTest, ABiteWithinASecondOfTheLastWaitsWithTheFoodInTheHand) {
    // Counted from the first bite, the second pick comes at 0.2 s, the bite is still refused at
    // 0.7 s, and it is taken at 1.1 s.
    serve(24, {1, 2});
    pickFrom(kFirst);
    carryTo(eatingMouth());
    release();
    advance(0.2f);
    // Picking changes her animation; the wait after the bite survives that.
    pickFrom(kFirst);
    carryTo(eatingMouth());
    advance(0.5f);
    // Two points further on, so that the scene gets a new touch move inside the mouth after the
    // wait.
    carryTo(eatingMouth() + Vec2(2, 0));
    EXPECT_TRUE(view->isCarrying);
    EXPECT_EQ(view->bites, 1);
    advance(0.4f);
    carryTo(eatingMouth());
    EXPECT_FALSE(view->isCarrying);
    EXPECT_EQ(view->bites, 2);
    release();
}

TEST_F(EatingTest, ABiteWaitsWhileHerVoiceLineRuns) {
    provideFile("Dressup_Eat_Idle1.mp3");
    serve(21, {1});
    pickFrom(kFirst);
    EXPECT_EQ(countPlayed("Dressup_Eat_Idle1.mp3"), 1u);
    carryTo(eatingMouth());
    EXPECT_TRUE(view->isCarrying);
    // The line's timer lasts as long as "Eat_Idle1" (1.5 s).
    advance(1.6f);
    carryTo(eatingMouth() + Vec2(2, 0));
    EXPECT_FALSE(view->isCarrying);
}

// A pick while the last piece still flies into her mouth takes the carried
// sprite over: it must start afresh, not be parked by the old flight.
TEST_F(EatingTest, APickDuringTheLastBitesFlightKeepsTheNewPieceInTheHand) {
    serve(21, {1, 2});
    pickFrom(kFirst);
    carryTo(eatingMouth());
    release();
    advance(0.1f);
    // Dish 1 is a single piece, so its plate is gone and dish 2 already stands in the first place.
    // This reads the picture that the next pick must show.
    const std::string second = piece(kFirst, 0)->getName();
    pickFrom(kFirst);
    advance(0.5f);
    EXPECT_EQ(view->carriedFood->getFileName(), second);
    // The first piece's flight was only 0.1 s old at the pick. A scale of 1 and an x below 1000
    // half a second later show that it neither resized the new piece nor parked it.
    EXPECT_FLOAT_EQ(view->carriedFood->getScale(), 1);
    EXPECT_LT(view->carriedFood->getPositionX(), 1000);
    carryTo(awayFromMouth());
    release();
}

TEST_F(EatingTest, APickWhileAGlassEmptiesGetsAFullGlassThatCanBeDrunk) {
    // The third dish stays on the tray, so drinking the second does not empty it and complete the
    // activity in the middle of the test.
    serve(25, {1, 6, 3});
    pickFrom(kFirst);
    carryTo(drinkingMouth());
    release();
    advance(0.3f);
    pickFrom(kFirst);
    // Looks the bar up afresh on every call, because a glass's children are removed once it is
    // empty and a kept pointer could outlive them. The percentage is the juice left, 100 for a
    // full glass.
    auto bar = [&] { return dynamic_cast<stage::ProgressTimer*>(view->carriedFood->getChildByTag(1)); };
    ASSERT_NE(bar(), nullptr);
    EXPECT_FLOAT_EQ(bar()->getPercentage(), 100);
    EXPECT_EQ(view->carriedFood->getTag(), 6);
    // Past the end of the first glass's emptying.
    advance(1.5f);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(view->carriedFood->getChildrenCount(), 3u);
    carryTo(drinkingMouth());
    EXPECT_EQ(view->bites, 2);
    release();
    // The bite counts as soon as the glass touches her mouth, and the emptying follows: after 0.6
    // s the bar is below 100, and after 1.6 s the glass's three children are gone.
    advance(0.6f);
    ASSERT_NE(bar(), nullptr);
    EXPECT_LT(bar()->getPercentage(), 100);
    advance(1.0f);
    EXPECT_EQ(view->carriedFood->getChildrenCount(), 0u);
}

// feedFrom waits 1.1 s after each bite, so the second bite comes about 1.1 s after the first and
// stays silent. With the extra 2 s the third comes about 4.2 s after the first and is praised
// again. The helper adds up all the category's lines, so it does not matter which one is played.
TEST_F(EatingTest, ComplimentsComeAtMostEveryThreeSeconds) {
    serve(23, {1, 2, 3});
    auto compliments = [&] {
        size_t n = 0;
        for (const std::string& line : mealCategory(4).compliments) n += countPlayed(line);
        return n;
    };
    feedFrom(kFirst);
    EXPECT_EQ(compliments(), 1u);
    feedFrom(kFirst);
    EXPECT_EQ(compliments(), 1u);
    advance(2.0f);
    feedFrom(kFirst);
    EXPECT_EQ(compliments(), 2u);
}

// --- the tray ---------------------------------------------------------------------------

class TrayTest : public EatingFixture {};

TEST_F(TrayTest, PlatesCloseUpAndKeepConsecutiveTagsAfterEveryRemoval) {
    serve(27, {1, 2, 3, 6});
    // The plates left must stand exactly where the first three stood. Eating dish 2 moves dish 3
    // from the third place to the second and dish 6 from the fourth to the third, and the next
    // free tag goes back to kFirst + 3.
    const std::vector<float> places = {plate(kFirst)->getPositionX(), plate(kFirst + 1)->getPositionX(),
                                       plate(kFirst + 2)->getPositionX()};
    feedFrom(kFirst + 1);
    EXPECT_EQ(view->plateCount(), 3);
    EXPECT_EQ(view->nextPlateTag, kFirst + 3);
    EXPECT_FLOAT_EQ(view->tray->getContentSize().width, 3 * 260);
    const int dishes[] = {1, 3, 6};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(plate(kFirst + i), nullptr) << i;
        EXPECT_EQ(piece(kFirst + i, 0)->getTag(), dishes[i]);
        EXPECT_FLOAT_EQ(plate(kFirst + i)->getPositionX(), places[static_cast<size_t>(i)]);
    }
    feedFrom(kFirst);
    EXPECT_EQ(piece(kFirst, 0)->getTag(), 3);
    EXPECT_EQ(piece(kFirst + 1, 0)->getTag(), 6);
    EXPECT_EQ(plate(kFirst + 2), nullptr);
}

TEST_F(TrayTest, ScrollsOnlyFromTheBottomAndNeverPastEitherEnd) {
    serve(21, {1, 2, 3, 4, 5});  // 1300 wide: x from -532 to 0
    // Above the bottom 300 points nothing scrolls.
    downAt(Vec2(700, 320));
    moveTo(Vec2(500, 320));
    upAt(Vec2(500, 320));
    EXPECT_FLOAT_EQ(view->tray->getPositionX(), 0);
    // Past the right end: refused.
    downAt(Vec2(300, 260));
    moveTo(Vec2(400, 260));
    EXPECT_FLOAT_EQ(view->tray->getPositionX(), 0);
    // The drag counts from x 300, where the finger went down, and not from the refused 400: 100 -
    // 300 = -200.
    moveTo(Vec2(100, 260));
    EXPECT_FLOAT_EQ(view->tray->getPositionX(), -200);
    moveTo(Vec2(-100, 260));
    EXPECT_FLOAT_EQ(view->tray->getPositionX(), -400);
    // Another 200 would bring the tray to -600, past the limit of -532. The whole move is refused,
    // so the tray stays at -400 and does not slide on to the end.
    moveTo(Vec2(-300, 260));
    EXPECT_FLOAT_EQ(view->tray->getPositionX(), -400);
    upAt(Vec2(-300, 260));
    EXPECT_FALSE(view->isScrolling);
}

// After the scroll the four plates stand at x -131, 129, 389 and 649. They are eaten from the
// right, so that removing one does not change the tags of those still to be eaten. Once only the
// plate at -131 is left, the tray returns to 0.
TEST_F(TrayTest, WhenNoPlateIsLeftOnScreenTheTrayComesBack) {
    serve(21, {1, 2, 3, 4});  // 1040 wide
    downAt(Vec2(500, 260));
    moveTo(Vec2(240, 260));
    upAt(Vec2(240, 260));
    ASSERT_FLOAT_EQ(view->tray->getPositionX(), -260);
    // Plates at 129 − 260 (off screen) and on; eat the three on screen.
    feedFrom(kFirst + 3);
    feedFrom(kFirst + 2);
    feedFrom(kFirst + 1);
    EXPECT_FLOAT_EQ(view->tray->getPositionX(), 0);
}

TEST_F(TrayTest, TheLastPlateCompletesWithTheBurstAfterASecondAndThePopupThreeLater) {
    serve(21, {7});
    pickFrom(kFirst);
    carryTo(eatingMouth());
    // Taken before the release, because the times run from the bite itself: the burst 1 s after it
    // and the popup 3 s after that, 4 s in all.
    const float eaten = elapsed();
    release();
    EXPECT_FALSE(view->touchListener->isEnabled());
    const float popup = runUntilPopup(6);
    EXPECT_NEAR(firstPlayed("LevelCompletedParticle.mp3") - eaten, 1.0f, 0.05f);
    EXPECT_NEAR(popup - eaten, 4.0f, 0.05f);
    // Runs on past the popup to show that the burst does not sound a second time.
    advance(3);
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
}

}  // namespace
