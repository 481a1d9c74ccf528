// Clean the table, phase by phase: trash, the trolley's things, stains, the vase.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "activities/meals/CleanTheTableView.h"
#include "app/Globals.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "tests/activities/meals/TableFixture.h"

namespace {

using stage::Vec2;
using Phase = CleanTheTableView::Phase;
using Kind = CleanTheTableView::Kind;

// Drives level 29 through its phases: trash, trolley, stains, vase. The helpers build on each
// other: clearTrash must come before loadTrolley, and loadTrolley before any stain is rubbed,
// since the view answers only to the things of its current phase.
class CleanTheTableTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        open(29);
        view = scene<CleanTheTableView>();
        ASSERT_NE(view, nullptr);
        advance(1.1f);
    }
    static Vec2 intoDustbin() { return {700, 250}; }
    // Picks trash piece i, waits for the dustbin and drops the piece in.
    void binTrash(size_t i) {
        downOn(view->trash[i]);
        // The pick sets the dustbin moving, and a piece released before it arrives flies back, so
        // the drop has to wait.
        advance(0.6f);
        carryCentreTo(view->carried, intoDustbin());
        release();
        advance(0.6f);  // the jump into the dustbin
    }
    // Ends in the trolley phase with the trolley standing still, which slotPoint needs because it
    // works from the trolley's current position.
    void clearTrash() {
        for (size_t i = 0; i < view->trash.size(); ++i) binTrash(i);
        advance(0.6f);  // the trolley rolls in
    }
    // Returns a reference into the view's own list, so callers see later changes to the thing. A
    // missing one records a failure and yields the first entry to keep the reference valid, which
    // needs a list that is not empty.
    CleanTheTableView::TableThing& thing(Kind kind, int number) {
        for (CleanTheTableView::TableThing& t : view->tableThings)
            if (t.kind == kind && t.number == number) return t;
        ADD_FAILURE() << "no such thing";
        return view->tableThings[0];
    }
    // A slot's position is relative to the trolley, while drops are aimed in the view's space, so
    // the point goes through world coordinates.
    Vec2 slotPoint(const CleanTheTableView::TableThing& t) const {
        return view->convertToNodeSpace(view->trolley->convertToWorldSpace(t.slot->getPosition()));
    }
    // Picks a table thing at a point of it that no thing tried before it
    // (spoons, plates, the tissue box, mats, in this order) covers.
    void pickUp(CleanTheTableView::TableThing& t) {
        // True if a press would be tested against `other` before t: a kind earlier in kOrder, or
        // the same kind with a lower number. For plate 2 that means all spoons and plates 0 and 1,
        // but not plate 3 or a mat. This order must match the view's, or pickUp may take hold of
        // the wrong thing.
        auto triedBefore = [&](const CleanTheTableView::TableThing& other) {
            static const Kind kOrder[] = {Kind::Spoon, Kind::Plate, Kind::TissueBox, Kind::Mat};
            auto rank = [](Kind k) {
                return std::find(std::begin(kOrder), std::end(kOrder), k) - std::begin(kOrder);
            };
            return rank(other.kind) < rank(t.kind) || (other.kind == t.kind && other.number < t.number);
        };
        const stage::Rect box = t.onTable->getBoundingBox();
        // The search starts at the middle of the box and spreads to both sides, at 0.4 and 0.6 of
        // the width, then 0.3 and 0.7, before it moves a tenth of the height down. The upper half
        // is never tried. The first free point is pressed.
        for (float fy = 0.5f; fy > 0; fy -= 0.1f) {
            for (float fx = 0.5f; fx > 0; fx -= 0.1f) {
                for (float side : {fx, 1 - fx}) {
                    const Vec2 p(box.getMinX() + side * box.size.width, box.getMinY() + fy * box.size.height);
                    bool covered = false;
                    // Hidden things do not cover a point, so whatever already stands on the
                    // trolley no longer gets in the way.
                    for (const CleanTheTableView::TableThing& other : view->tableThings)
                        covered |= &other != &t && triedBefore(other) && other.onTable->isVisible() &&
                                   other.onTable->getBoundingBox().containsPoint(p);
                    if (covered) continue;
                    finger = p;
                    downAt(finger);
                    return;
                }
            }
        }
        ADD_FAILURE() << "the thing is covered";
    }
    // Picks a table thing and brings the carried sprite's centre to `centre`.
    void dropAt(CleanTheTableView::TableThing& t, const Vec2& centre) {
        // Does not wait after the release. A caller that expects the thing to fly back must let
        // about 0.35 s pass before checking it.
        pickUp(t);
        carryCentreTo(view->carried, centre);
        release();
    }
    void loadTrolley() {
        // Kinds are loaded in the order in which a press tries them, so the things that could
        // cover the next one are already off the table. Spoons share one target point and mats
        // another, while plates and the tissue box each go to their own slot.
        for (Kind kind : {Kind::Spoon, Kind::Plate, Kind::TissueBox, Kind::Mat})
            for (CleanTheTableView::TableThing& t : view->tableThings) {
                if (t.kind != kind) continue;
                const Vec2 target = kind == Kind::Spoon ? Vec2(490, 200)
                                    : kind == Kind::Mat ? Vec2(290, 200)
                                                        : slotPoint(t);
                dropAt(t, target);
            }
        advance(0.2f);
    }
    // The reminder's lines (one of them may also have opened the activity).
    size_t reminders() const {
        return countPlayed("cleantableeee.mp3") +
               countPlayed("Put the trash into dustbin to clean this area.mp3");
    }
    Vec2 arrowAt(int k) const { return view->arrows.arrow(k)->getPosition(); }

    CleanTheTableView* view = nullptr;
};

// --- phase 1: trash -------------------------------------------------------------------

TEST_F(CleanTheTableTest, TrashDroppedBeforeTheDustbinHasArrivedFliesBack) {
    EXPECT_EQ(LevelSelection, 29);
    downOn(view->trash[0]);
    EXPECT_EQ(view->carried->getFileName(), "WS_Cleaning_Dustbin_Dust_1.png");
    EXPECT_TRUE(view->dustbin.isMoving());
    // The dustbin is still on its way, so even a drop right at its place does not count.
    carryCentreTo(view->carried, intoDustbin());
    EXPECT_TRUE(view->isCarrying);
    release();
    advance(0.35f);
    EXPECT_FALSE(view->isCarrying);
    EXPECT_TRUE(view->trash[0]->isVisible());
    EXPECT_EQ(view->phase, Phase::Trash);
    // The arrow stays because the piece is back on the table and still has to be thrown away.
    EXPECT_FALSE(view->arrows.isParked(0));
}

TEST_F(CleanTheTableTest, ARepickDuringTheJumpIntoTheDustbinIsRefused) {
    downOn(view->trash[0]);
    advance(0.6f);
    carryCentreTo(view->carried, intoDustbin());
    release();
    // Carrying ends with the release, although the piece still jumps for a while. The refusal
    // below therefore cannot rest on isCarrying alone.
    EXPECT_FALSE(view->isCarrying);
    EXPECT_TRUE(view->arrows.isParked(0));
    advance(0.2f);
    downOn(view->trash[1]);
    EXPECT_FALSE(view->isCarrying);
    EXPECT_TRUE(view->trash[1]->isVisible());
    // With nothing picked, this carry and release must neither bin a second piece nor disturb the
    // one that is jumping.
    carryCentreTo(view->carried, intoDustbin());
    release();
    advance(0.5f);
    // After 0.7 s the jump is over and the carried sprite is parked far off screen. Binning piece
    // 1 then works, which shows that the refused press did not use it up.
    EXPECT_GT(view->carried->getPositionX(), 10000);
    EXPECT_EQ(countPlayed("put in dust bin.mp3"), 1u);
    binTrash(1);
    EXPECT_EQ(countPlayed("put in dust bin.mp3"), 2u);
}

TEST_F(CleanTheTableTest, TheTrolleyPhaseStartsWithTheFifthPiece) {
    for (size_t i = 0; i < 4; ++i) binTrash(i);
    EXPECT_EQ(view->phase, Phase::Trash);
    binTrash(4);
    EXPECT_EQ(view->phase, Phase::Trolley);
    EXPECT_EQ(countPlayed("Put the things on their places.mp3"), 1u);
    // Together with the 0.6 s at the end of binTrash, this gives the trolley time to roll in and
    // stop at x 327.
    advance(0.2f);
    EXPECT_FLOAT_EQ(view->trolley->getPositionX(), 327);
    // The spoons' arrows once the trolley stands.
    EXPECT_FLOAT_EQ(arrowAt(0).x, thing(Kind::Spoon, 0).onTable->getPositionX());
}

// --- phase 2: the trolley ---------------------------------------------------------------

TEST_F(CleanTheTableTest, EachThingGoesOntoTheTrolleyOnlyAtItsTarget) {
    clearTrash();
    struct Case {
        Kind kind;
        int number;
        bool onItsSlot;  // plates and the tissue box: at their slot; else the given point
        Vec2 point;
        bool placed;
        const char* sound;
        const char* carried;
    };
    // The cases run in order on one view, so a thing's refusal must come before its placing, after
    // which it is gone from the table. The spoon is refused at (290, 200), where the mat is
    // accepted: each kind has its own target.
    const Case cases[] = {
        {Kind::Spoon, 0, false, {290, 200}, false, "Spoon put.mp3", "WS_SetTabel_Serving_6.png"},
        {Kind::Spoon, 0, false, {490, 200}, true, "Spoon put.mp3", "WS_SetTabel_Serving_6.png"},
        {Kind::Plate, 0, false, {650, 700}, false, "plate put.mp3", "WS_CleanTabel_Plate_1.png"},
        {Kind::Plate, 0, true, {}, true, "plate put.mp3", "WS_CleanTabel_Plate_1.png"},
        {Kind::Plate, 2, false, {290, 200}, false, "plate put.mp3", "WS_CleanTabel_Plate_2.png"},
        {Kind::TissueBox, 0, false, {490, 200}, false, "tissue box put.mp3", "WS_SetTabel_TabelItem_2.png"},
        {Kind::TissueBox, 0, true, {}, true, "tissue box put.mp3", "WS_SetTabel_TabelItem_2.png"},
        {Kind::Mat, 1, false, {490, 260}, false, "Table Cloth Put.mp3", "CleanTabel_TabelCloth_2.png"},
        {Kind::Mat, 1, false, {290, 200}, true, "Table Cloth Put.mp3", "CleanTabel_TabelCloth_2.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.kind) << "/" << c.number << " placed " << c.placed);
        CleanTheTableView::TableThing& t = thing(c.kind, c.number);
        // Counted before the pick because earlier cases may have played the same sound. A placed
        // thing adds one and a refused one adds none.
        const size_t sounds = countPlayed(c.sound);
        pickUp(t);
        EXPECT_EQ(view->carried->getFileName(), c.carried);
        // The slot already shows while its thing is carried. A refused drop hides it again, so its
        // visibility says "placed" only once the drop has been settled.
        EXPECT_TRUE(t.slot->isVisible());
        carryCentreTo(view->carried, c.onItsSlot ? slotPoint(t) : c.point);
        release();
        advance(0.35f);
        EXPECT_EQ(t.slot->isVisible(), c.placed);
        EXPECT_EQ(t.onTable->isVisible(), !c.placed);
        EXPECT_EQ(countPlayed(c.sound), sounds + (c.placed ? 1 : 0));
    }
    // Four things are placed by now, one of each kind, and the rest keep the phase open.
    EXPECT_EQ(view->phase, Phase::Trolley);
}

TEST_F(CleanTheTableTest, TheTrolleyPhaseEndsOnlyWithEveryThingInItsSlot) {
    clearTrash();
    // One spoon let go away first: its slot is hidden again.
    dropAt(thing(Kind::Spoon, 3), Vec2(650, 700));
    // Time for the spoon to fly home. Had its slot stayed visible from the pick, the phase could
    // end with the spoon still on the table.
    advance(0.35f);
    EXPECT_FALSE(thing(Kind::Spoon, 3).slot->isVisible());
    loadTrolley();
    EXPECT_EQ(view->phase, Phase::Stains);
    for (const CleanTheTableView::TableThing& t : view->tableThings) EXPECT_TRUE(t.slot->isVisible());
    EXPECT_NEAR(arrowAt(0).y, 395, 10.5f);
}

// Arrow k points at thing k of the hinted kind. The hints put mats before the tissue box, whereas
// a press tries the tissue box before the mats.
TEST_F(CleanTheTableTest, HintsFollowSpoonsThenPlatesThenMatsThenTheTissueBox) {
    clearTrash();
    for (int n = 0; n < 4; ++n) dropAt(thing(Kind::Spoon, n), Vec2(490, 200));
    EXPECT_FLOAT_EQ(arrowAt(0).x, thing(Kind::Plate, 0).onTable->getPositionX());
    for (int n = 0; n < 4; ++n) {
        dropAt(thing(Kind::Plate, n), slotPoint(thing(Kind::Plate, n)));
        // There is no plate 4 to look up; the fourth plate moves the hints on to the mats.
        if (n == 3) break;
        EXPECT_FLOAT_EQ(arrowAt(n + 1).x, thing(Kind::Plate, n + 1).onTable->getPositionX());
    }
    EXPECT_FLOAT_EQ(arrowAt(0).x, thing(Kind::Mat, 0).onTable->getPositionX());
    // The tissue box is still on the table here, so pickUp has to find a point of each mat that it
    // leaves free.
    for (int n = 0; n < 4; ++n) dropAt(thing(Kind::Mat, n), Vec2(290, 200));
    EXPECT_FLOAT_EQ(arrowAt(0).x, thing(Kind::TissueBox, 0).onTable->getPositionX());
}

// --- phase 3 and 4: stains and the vase ------------------------------------------------

TEST_F(CleanTheTableTest, AStainFadesByFiveAMoveAndIsCleanOnTheMoveThatReachesZero) {
    clearTrash();
    loadTrolley();
    ASSERT_EQ(view->phase, Phase::Stains);
    // The vase does not answer before the stains are gone.
    tapOn(view->vase);
    EXPECT_EQ(view->phase, Phase::Stains);

    downOn(view->towel);
    EXPECT_EQ(view->carried->getFileName(), "CleanTabel_Towel.png");
    stage::Sprite* stain = view->stains[0];
    const Vec2 over = stain->getPosition();
    // Stepping 2 to either side makes each carry a real move while the towel stays on the stain.
    for (int move = 1; move <= 50; ++move)
        carryCentreTo(view->carried, over + Vec2(move % 2 ? 2.0f : -2.0f, 0));
    // A full opacity of 255 less 50 moves of 5 leaves 5, so the stain is not clean yet and keeps
    // its arrow.
    EXPECT_EQ(stain->getOpacity(), 5);
    EXPECT_FALSE(view->arrows.isParked(0));
    // 50 moves in 50 frames (0.83 s): the rub sound twice, 0.6 s apart.
    EXPECT_EQ(countPlayed("tissue rub.mp3"), 2u);
    // Move 51 takes the last 5. The move after it must leave the opacity at 0 instead of going
    // below and wrapping round.
    carryCentreTo(view->carried, over);
    EXPECT_EQ(stain->getOpacity(), 0);
    EXPECT_TRUE(view->arrows.isParked(0));
    carryCentreTo(view->carried, over + Vec2(2, 0));
    EXPECT_EQ(stain->getOpacity(), 0);
    release();
    advance(0.35f);
    EXPECT_TRUE(view->towel->isVisible());
    EXPECT_EQ(view->phase, Phase::Stains);
}

TEST_F(CleanTheTableTest, TheVaseStandsUpAfterTheLastStainAndCompletesOnce) {
    clearTrash();
    loadTrolley();
    downOn(view->towel);
    // A stain needs 51 moves, so 52 leave one to spare. The towel is picked once and held for all
    // the stains.
    for (stage::Sprite* stain : view->stains)
        for (int move = 0; move < 52; ++move)
            carryCentreTo(view->carried, stain->getPosition() + Vec2(move % 2 ? 2.0f : -2.0f, 0));
    EXPECT_EQ(view->phase, Phase::Vase);
    // The phase has changed with the towel still in hand. It has to be let go and fly home before
    // the vase is tapped.
    release();
    advance(0.4f);
    EXPECT_TRUE(view->towel->isVisible());
    // Taken before the tap, so that lines spoken earlier in the test do not count against the
    // celebration.
    const size_t spoken = reminders();
    tapOn(view->vase);
    EXPECT_EQ(view->phase, Phase::Done);
    advance(0.25f);
    EXPECT_FLOAT_EQ(view->vase->getRotation(), 0);
    EXPECT_FALSE(view->touchListener->isEnabled());
    EXPECT_GT(runUntilPopup(3.5f), 0);
    // A reminder is due 15 s after the last touch, and the wait for the popup has already used
    // part of that, so one left running would have spoken by now.
    advance(15);
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
    // No reminder over the celebration.
    EXPECT_EQ(reminders(), spoken);
}

TEST_F(CleanTheTableTest, TheReminderComesFifteenSecondsAfterTheLastTouchOnce) {
    const size_t atStart = reminders();
    advance(20);
    EXPECT_EQ(reminders(), atStart);  // none without a touch
    tapAt(Vec2(700, 900));
    // The two waits bracket the delay: nothing at 14.9 s, one line at 15.1 s. The 30 s after that
    // would expose a repeat.
    advance(14.9f);
    EXPECT_EQ(reminders(), atStart);
    advance(0.2f);
    EXPECT_EQ(reminders(), atStart + 1);
    advance(30);
    EXPECT_EQ(reminders(), atStart + 1);
}

}  // namespace
