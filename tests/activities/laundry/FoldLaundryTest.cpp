/*
 * Plays the folding game through simulated touches and checks the stages of a piece: basket, table
 * in parts, folds, folded picture, drawer, and the end after six. The helpers have to run in the
 * order bringOut, ontoTheTable, foldAll, intoTheDrawer, because each leaves the state the next one
 * touches. They take rectangles, thresholds and pauses from the fold tables, while the swipe table
 * carries fixed points and distances, so a changed threshold shows up there. Waits matter, since
 * touch is off while parts are laid out and after a fold.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "activities/laundry/FoldTables.h"
#include "activities/laundry/Fold_dressup_view.h"
#include "app/Globals.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "tests/activities/laundry/LaundryFixture.h"

namespace {

using stage::Vec2;
using Mode = Fold_dressup_view::TouchMode;
using FoldStep = Fold_dressup_view::FoldStep;

// Opens level 10 and lets 1.2 s pass, so that each test starts with the scene's first piece
// already out. Its helpers write to the view's own fields to choose a piece instead of relying on
// the shuffle.
class FoldLaundryTest : public LaundryFixture {
protected:
    void SetUp() override {
        LaundryFixture::SetUp();
        ASSERT_NE(open(10), nullptr);
        view = scene<Fold_dressup_view>();
        ASSERT_NE(view, nullptr);
        advance(1.2f);
    }

    // The next piece is of `kind` in `variant` (a one-piece order from here on).
    void bringOut(ClothKind kind, int variant) {
        // set_cloths() takes the number at nextIndex and the kind's flag. For Trousers in variant
        // 2 that means order entry 2 and flag [1] set to true, as if variant 1 had been out
        // before. nextIndex must be below 6.
        view->order[view->nextIndex] = static_cast<int>(kind);
        view->variantOneUsed[static_cast<int>(kind) - 1] = variant == 2;
        view->set_cloths();
        advance(0.6f);
    }
    // The piece from the basket onto the table, laid out in parts, touch back on.
    void ontoTheTable() {
        downAt(centreOf(view->basketPiece));
        moveTo(Vec2(400, 300));
        upAt(Vec2(400, 300));
        // The parts lie there by 0.25 s after the let-go, but touch is back only by about 1.25 s,
        // so a shorter wait could lose the first swipe.
        advance(1.3f);
    }
    Vec2 middleOf(const PartRow* part) const { return Vec2(part->rect.getMidX(), part->rect.getMidY()); }
    void swipe(const Vec2& from, float distance) {
        downAt(from);
        moveTo(from + Vec2(distance, 0));
        upAt(from + Vec2(distance, 0));
    }
    // Every fold of the piece on the table, each after the last one's pause.
    void foldAll() {
        for (int step = 1; step <= kindRow(view->kind).folds; ++step) {
            const PartRow* part = partAt(view->kind, view->variant, step);
            swipe(middleOf(part), part->threshold + 10);
            advance(part->pause + 0.1f);
        }
    }
    void intoTheDrawer() {
        downAt(centreOf(view->folded));
        moveTo(Vec2(588, 700));
        upAt(Vec2(588, 700));
    }
    // Counts by picture file among the view's direct children, which shows a second set of parts
    // even where the view's pointers know one.
    int countSprites(const std::string& file) const {
        int n = 0;
        for (stage::Node* child : view->getChildren()) {
            auto* s = dynamic_cast<stage::Sprite*>(child);
            if (s && s->getFileName() == file) ++n;
        }
        return n;
    }

    Fold_dressup_view* view = nullptr;
};

// --- the order ------------------------------------------------------------------------

TEST(FoldLaundryOrder, EveryShuffleHoldsEachNumberOnce) {
    for (uint32_t seed : {1u, 2u, 7u, 29u, 1234u, 99999u}) {
        stage::seedRandom(seed);
        std::map<ClothKind, int> kinds;
        std::array<int, 6> order = Fold_dressup_view::shuffledOrder();
        std::array<int, 6> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::array<int, 6>{1, 2, 3, 4, 5, 6})) << "seed " << seed;
        // Six numbers at two to a kind also prove that three kinds occur.
        for (int n : order) ++kinds[kindOfNumber(n)];
        for (auto [kind, count] : kinds) EXPECT_EQ(count, 2) << "seed " << seed;
    }
}

// The first piece of each kind is variant 1, the second variant 2: the per-kind
// flags last for the whole scene.
TEST_F(FoldLaundryTest, TheSecondPieceOfAKindIsItsSecondVariant) {
    std::map<ClothKind, std::vector<int>> variants;
    variants[view->kind].push_back(view->variant);
    for (int i = 1; i < 6; ++i) {
        view->set_cloths();
        variants[view->kind].push_back(view->variant);
    }
    for (auto& [kind, seen] : variants) EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

// --- a piece: out of the basket -----------------------------------------------------

TEST_F(FoldLaundryTest, AnyLetGoPutsThePieceOnTheTableInParts) {
    bringOut(ClothKind::Tshirt, 1);
    downAt(centreOf(view->basketPiece));
    EXPECT_EQ(view->touchMode, Mode::FromBasket);
    EXPECT_TRUE(view->flatView->isVisible());
    // The finger lifts far from the table at (600, 900), yet the piece goes there: the place of
    // the let-go does not matter.
    upAt(Vec2(600, 900));
    EXPECT_EQ(view->touchMode, Mode::None);
    EXPECT_EQ(view->foldStep, FoldStep::None) << "no part lies there yet";
    advance(0.25f);
    EXPECT_NE(view->centerPart, nullptr);
    EXPECT_EQ(view->foldStep, FoldStep::First);
    EXPECT_FALSE(view->touchListener->isEnabled());
    advance(1);
    EXPECT_TRUE(view->touchListener->isEnabled());
    EXPECT_TRUE(view->guideArrows[0]->isVisible());
    EXPECT_FALSE(view->guideArrows[1]->isVisible());
}

TEST_F(FoldLaundryTest, ATouchOnTheBasketJustAfterALetGoStartsNothing) {
    bringOut(ClothKind::Dress, 1);
    downAt(centreOf(view->basketPiece));
    upAt(Vec2(400, 300));
    advance(0.05f);
    // The basket picture is still gliding to the table, under the finger.
    downAt(centreOf(view->basketPiece));
    EXPECT_EQ(view->touchMode, Mode::None);
    upAt(Vec2(400, 300));
    advance(1.5f);
    // A second pick-up would lay the parts out twice, and the count would then be 2.
    EXPECT_EQ(countSprites("IV_Dress_1_Center_Body_Part.png"), 1) << "one set of parts";
}

TEST_F(FoldLaundryTest, NoPartFoldsBeforeThePieceIsOnTheTable) {
    bringOut(ClothKind::Tshirt, 1);
    const PartRow* first = partAt(ClothKind::Tshirt, 1, 1);
    // 60 is well over this part's threshold, which lies between 29 and 31, so it is the missing
    // part that stops the fold.
    swipe(middleOf(first), 60);
    EXPECT_EQ(view->foldsDone, 0);
    EXPECT_EQ(countPlayed("cloth fold.mp3"), 0u);
}

// --- a piece: the folds ---------------------------------------------------------------

struct Swipe {
    ClothKind kind;
    int variant;
    Vec2 point;  // where the finger lands, step 1
    float distance;
    bool folds;
    const char* lastFrame;  // the animated part's picture once its frames have played
};

class FoldSwipeTest : public FoldLaundryTest, public ::testing::WithParamInterface<Swipe> {};

TEST_P(FoldSwipeTest, TheFirstFoldTakesItsOwnRectangleAndDistance) {
    const Swipe c = GetParam();
    bringOut(c.kind, c.variant);
    ontoTheTable();
    swipe(c.point, c.distance);
    EXPECT_EQ(view->foldsDone, c.folds ? 1 : 0);
    EXPECT_EQ(view->touchMode, Mode::None) << "lifting the finger clears the mode";
    if (!c.folds) return;
    const PartRow* part = partAt(c.kind, c.variant, 1);
    EXPECT_FALSE(view->touchListener->isEnabled());
    advance(part->pause - 0.1f);
    EXPECT_FALSE(view->touchListener->isEnabled());
    advance(0.2f);
    EXPECT_TRUE(view->touchListener->isEnabled());
    advance(1.5f);
    // The table row names the part whose frames play; its last picture must remain once 1.5 s more
    // have passed.
    stage::Sprite* animated = part->sprite == PartSprite::Lower  ? view->lowerPart
                              : part->sprite == PartSprite::Left ? view->leftPart
                                                                 : view->rightPart;
    EXPECT_EQ(animated->getFileName(), c.lastFrame);
    EXPECT_EQ(view->foldStep, FoldStep::Second);
}

// Pairs of rows stand just either side of a threshold: 31 folds a T-shirt and 29 does not, 26
// folds trousers or a dress and 24 does not. Rows at 40 that do not fold land outside the first
// part, as (311, 184) does for trousers 1 but not for trousers 2.
const Swipe kSwipes[] = {
    {ClothKind::Tshirt, 1, {314, 266}, 31, true, "IV_Tshirt_1_Lower_Part_7.png"},
    {ClothKind::Tshirt, 1, {314, 266}, 29, false, ""},
    {ClothKind::Tshirt, 2, {314, 266}, 31, true, "IV_Tshirt_2_Lower_Part_7.png"},
    {ClothKind::Tshirt, 1, {200, 266}, 40, false, ""},
    {ClothKind::Trousers, 1, {307, 267}, 26, true, "IV_Pent_1_Left_Leg_5.png"},
    {ClothKind::Trousers, 1, {307, 267}, 24, false, ""},
    {ClothKind::Trousers, 1, {311, 184}, 40, false, ""},
    {ClothKind::Trousers, 2, {311, 184}, 26, true, "IV_Pent_2_Left_Leg_6.png"},
    {ClothKind::Trousers, 2, {380, 300}, 40, false, ""},
    {ClothKind::Dress, 1, {265, 127}, 26, true, "IV_Dress_1_Left_Arm_5.png"},
    {ClothKind::Dress, 2, {265, 127}, 26, true, "IV_Dress_2_Left_Arm_5.png"},
    {ClothKind::Dress, 1, {265, 127}, 24, false, ""},
};
// Test names may hold only letters, digits and underscores and must differ, so the numbers are cut
// to whole ones. The first row becomes Tshirt1_at_314_266_by_31. Index 0 is empty because the
// kinds count from 1.
std::string swipeName(const ::testing::TestParamInfo<Swipe>& info) {
    static const char* const kKinds[] = {"", "Dress", "Trousers", "Tshirt"};
    const Swipe& c = info.param;
    return std::string(kKinds[static_cast<int>(c.kind)]) + std::to_string(c.variant) + "_at_" +
           std::to_string(static_cast<int>(c.point.x)) + "_" + std::to_string(static_cast<int>(c.point.y)) +
           "_by_" + std::to_string(static_cast<int>(c.distance));
}
INSTANTIATE_TEST_SUITE_P(Laundry, FoldSwipeTest, ::testing::ValuesIn(kSwipes), swipeName);

TEST_F(FoldLaundryTest, AShortSwipeThenALiftNeedsANewTouchOnThePart) {
    bringOut(ClothKind::Dress, 1);
    ontoTheTable();
    const Vec2 p = middleOf(partAt(ClothKind::Dress, 1, 1));
    downAt(p);
    // 10 is short of the dress's threshold, and lifting the finger drops the swipe, so the later
    // 80 elsewhere cannot complete it.
    moveTo(p + Vec2(10, 0));
    upAt(p + Vec2(10, 0));
    EXPECT_EQ(view->touchMode, Mode::None);
    // A touch away from the part and a long swipe: nothing.
    swipe(Vec2(600, 200), 80);
    EXPECT_EQ(view->foldsDone, 0);
}

TEST_F(FoldLaundryTest, TheGuidesFollowTheFolds) {
    bringOut(ClothKind::Dress, 1);
    ontoTheTable();
    // Dress: A3 with step 1, then A2, then A1.
    EXPECT_TRUE(view->guideArrows[2]->isVisible());
    const PartRow* first = partAt(ClothKind::Dress, 1, 1);
    swipe(middleOf(first), 40);
    EXPECT_FALSE(view->guideArrows[2]->isVisible());
    EXPECT_FALSE(view->guideLines[1]->isVisible());
    // The next guide waits for the pause: it is still hidden right after the fold and shown 1.05 s
    // later.
    EXPECT_FALSE(view->guideArrows[1]->isVisible());
    advance(1.05f);
    EXPECT_TRUE(view->guideArrows[1]->isVisible());
}

TEST_F(FoldLaundryTest, AfterTheLastFoldTheLastPartIsDeadAndThePieceCountsOnce) {
    bringOut(ClothKind::Tshirt, 1);
    ontoTheTable();
    for (int step = 1; step <= 2; ++step) {
        const PartRow* part = partAt(ClothKind::Tshirt, 1, step);
        swipe(middleOf(part), 40);
        advance(part->pause + 0.1f);
    }
    const PartRow* last = partAt(ClothKind::Tshirt, 1, 3);
    swipe(middleOf(last), 40);
    EXPECT_EQ(view->foldsDone, 3);
    // With the step back at None no part accepts a swipe, though touch returns before the folded
    // picture has replaced the parts.
    EXPECT_EQ(view->foldStep, FoldStep::None);
    // Touch is back after 1.0 s; the folded piece comes at 1.6 s.
    advance(1.2f);
    swipe(middleOf(last), 40);
    EXPECT_EQ(view->foldsDone, 3);
    advance(0.6f);
    EXPECT_EQ(countSprites("IV_Tshirt_1_Front_Folded.png"), 1);
    EXPECT_EQ(view->centerPart, nullptr);
    EXPECT_EQ(view->leftPart, nullptr);
    // Where the left arm lay, outside the folded picture: still nothing.
    swipe(middleOf(last), 40);
    EXPECT_EQ(view->foldsDone, 3);
    view->cloth_animation_last();
    EXPECT_EQ(countSprites("IV_Tshirt_1_Front_Folded.png"), 1);
}

// --- a piece: into its drawer ---------------------------------------------------------

TEST_F(FoldLaundryTest, AFoldedPieceLetGoLowReturnsAndItsDrawerStaysOpen) {
    bringOut(ClothKind::Dress, 1);
    ontoTheTable();
    foldAll();
    // The folded picture comes 1.6 s after the last fold, so it may not be there yet when
    // foldAll() returns.
    advance(1.7f);
    ASSERT_NE(view->folded, nullptr);
    downAt(centreOf(view->folded));
    EXPECT_EQ(view->folded->getOpacity(), 254);
    moveTo(Vec2(500, 350));
    upAt(Vec2(500, 350));
    advance(0.6f);
    EXPECT_EQ(view->folded->getPosition(), Vec2(379, 282)) << "whatever its kind";
    EXPECT_TRUE(view->drawers[0].inner->isVisible());
    EXPECT_EQ(view->piecesDone, 0);
}

TEST_F(FoldLaundryTest, AFoldedPieceLetGoHighGoesIntoItsKindsDrawerAndTheNextComes) {
    bringOut(ClothKind::Trousers, 2);
    ontoTheTable();
    foldAll();
    advance(1.7f);
    const int before = view->nextIndex;
    intoTheDrawer();
    EXPECT_EQ(view->piecesDone, 1);
    EXPECT_EQ(view->folded->getOpacity(), 255);
    // From the let-go: by 0.7 s the trousers' drawer, index 1, is open, by 1.4 s the piece is gone
    // and the drawer shut, and by 1.6 s the next piece is out.
    advance(0.7f);
    EXPECT_TRUE(view->drawers[1].inner->isVisible());
    advance(0.7f);
    EXPECT_FALSE(view->folded->isVisible());
    EXPECT_FALSE(view->drawers[1].inner->isVisible());
    EXPECT_EQ(view->nextIndex, before);
    advance(0.2f);
    EXPECT_EQ(view->nextIndex, before + 1);
}

// --- the end --------------------------------------------------------------------------

TEST_F(FoldLaundryTest, TheSixthPieceCompletesOnTheNextFrameAndNoSeventhComes) {
    // Skips to the last place of the order, so bringOut() writes index 5 and moves nextIndex on to
    // 6.
    view->nextIndex = 5;
    view->piecesDone = 5;
    bringOut(ClothKind::Dress, 2);
    ontoTheTable();
    foldAll();
    advance(1.7f);
    intoTheDrawer();  // the release, then one frame
    // Starting from 5, the let-go counts the sixth piece and the completing frame adds one more,
    // which gives 7.
    EXPECT_EQ(view->piecesDone, 7) << "completed on the frame after the sixth went in";
    EXPECT_FALSE(stage::Director::getInstance()->getEventDispatcher()->isEnabled());
    advance(2);
    EXPECT_EQ(view->nextIndex, 6) << "the pending next piece never came";
    view->set_cloths();
    EXPECT_EQ(view->nextIndex, 6);
    const float popup = runUntilPopup(2);
    EXPECT_GT(popup, 0);
    EXPECT_TRUE(hasPopup());
}

TEST_F(FoldLaundryTest, NothingReadsPastTheOrder) {
    // 6 is one past the last index of the order, 5, so set_cloths() has to leave both the piece
    // and the index alone.
    view->nextIndex = 6;
    stage::Sprite* last = view->basketPiece;
    view->set_cloths();
    EXPECT_EQ(view->basketPiece, last);
    EXPECT_EQ(view->nextIndex, 6);
}

}  // namespace
