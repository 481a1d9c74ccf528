/*
 * Tests the bedroom variant of the cleaning view, where six loose objects are carried to their
 * places and the pillow and the bed are tapped. The rules object holds a table of loose objects,
 * and index i stands for the same one in row, place and letGo. The popup may come only when all
 * eight tasks are done, whether a drop or a tap is the last. Drops and taps act on the same
 * sprites, so the tests read progress from their visibility, opacity, picture and position.
 */
#include <gtest/gtest.h>

#include <string>

#include "activities/chores/CleaningView.h"
#include "activities/chores/CleaningView_bed.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "tests/activities/chores/CleaningFixture.h"

using stage::Sprite;
using stage::Vec2;

namespace {

// Make the bed (31).
class CleaningBedTest : public CleaningFixture {
protected:
    // The room owns the rules and bed only borrows them, so it is valid no longer than the room.
    // The cast gives null for another variant's rules, which ends the test here.
    void SetUp() override {
        CleaningFixture::SetUp();
        ASSERT_NE(openRoom(31), nullptr);
        bed = dynamic_cast<CleaningView_bed*>(room->rules.get());
        ASSERT_NE(bed, nullptr);
    }
    CleaningView_bed::Loose& row(int i) const { return bed->loose[i]; }
    // Loose object i carried onto its place.
    void place(int i) {
        // The finger is lifted at the room's own touchPoint, so the release adds no further
        // movement after carryTo has brought the object to its place.
        pickUp(row(i).touched);
        carryTo(row(i).target->getPosition());
        upAt(room->touchPoint);
        advance(0.1f);
    }
    // Loose object i carried away and let go.
    void letGo(int i) {
        // The point lies away from the places, and 0.4 s is enough for the object to travel home.
        pickUp(row(i).touched);
        moveTo(Vec2(400, 750));
        upAt(Vec2(400, 750));
        advance(0.4f);
    }
    // Points on the pillow and on the bed clear of every loose object.
    static Vec2 onPillow() { return Vec2(420, 400); }
    static Vec2 onBed() { return Vec2(250, 250); }

    CleaningView_bed* bed = nullptr;
};

}  // namespace

TEST_F(CleaningBedTest, TheLooseObjectsLieAboutAndTheirPlacesAreEmpty) {
    EXPECT_EQ(room->variant, CleaningView::kVariantBed);
    EXPECT_EQ(room->pillow->getFileName(), "Cleaning_Pillow_1.png");
    EXPECT_EQ(room->phone->getFileName(), "Cleaning_Phone_1.png");
    for (Sprite* target : {room->book[3], room->book[4], room->windChime, room->photoFrame, room->teddy})
        EXPECT_FALSE(target->isVisible());
    // Pillow and bed wait for their arrows until the first drop or tap.
    EXPECT_TRUE(room->arrows.isParked(7));
    EXPECT_TRUE(room->arrows.isParked(8));
    // Arrows 1 to 6 belong to the loose objects, arrow i + 1 to row i; the phone in row 2 has
    // arrow 3.
    for (int k = 1; k <= 6; ++k) EXPECT_FALSE(room->arrows.isParked(k)) << k;
    advance(1.1f);
    EXPECT_GE(firstPlayed("Arrange the bed and make it proper.mp3"), 0);
}

// What each touch takes, where it goes and how it looks while carried; let
// go elsewhere, its place stays shown but transparent and it goes home.
TEST_F(CleaningBedTest, EachLooseObjectShowsItsBlinkingPlaceAndItsCarriedLook) {
    // The target is a pointer to a member of the view, so the table can be static. It is null for
    // the two books, whose places are elements of an array and are looked up by index.
    struct Case {
        const char* touched;
        Sprite* CleaningView::*target;
        const char* look;
    };
    // The rows must stand in the order of the rules' loose table, since one index reads both.
    const Case cases[] = {
        {"Cleaning_ClothShadow_0.png", &CleaningView::windChime, "Cleaning_Toy.png"},
        {"Cleaning_ClothShadow_8.png", &CleaningView::photoFrame, "Cleaning_PhotoFrame_2.png"},
        {"Cleaning_ClothShadow_9.png", &CleaningView::phone, "Cleaning_Phone_4.png"},
        {"Cleaning_ClothShadow_7.png", &CleaningView::teddy, "Cleaning_Teddy_3.png"},
        {"Cleaning_Book_2.png", nullptr, "Cleaning_Book_5.png"},
        {"Cleaning_Book_1.png", nullptr, "Cleaning_Book_6.png"},
    };
    for (int i = 0; i < CleaningView_bed::kLoose; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.touched);
        Sprite* touched = row(i).touched;
        // Row 4 goes to book[3] and row 5 to book[4].
        Sprite* target = c.target ? room->*c.target : room->book[i == 4 ? 3 : 4];
        ASSERT_EQ(touched->getFileName(), c.touched);
        ASSERT_EQ(row(i).target, target);
        const Vec2 home = touched->getPosition();

        pickUp(touched);
        EXPECT_FALSE(touched->isVisible());
        EXPECT_TRUE(target->isVisible());
        EXPECT_GE(target->getNumberOfRunningActions(), 1u);
        EXPECT_EQ(room->dragImage->getFileName(), c.look);
        moveTo(Vec2(400, 750));
        upAt(Vec2(400, 750));
        EXPECT_TRUE(target->isVisible());
        // An empty place stays visible with opacity 0, so visibility alone does not tell that an
        // object has been put there.
        EXPECT_EQ(target->getOpacity(), 0);
        advance(0.4f);
        EXPECT_TRUE(touched->isVisible());
        EXPECT_EQ(touched->getPosition(), home);
    }
}

TEST_F(CleaningBedTest, ADropPutsTheObjectOnItsPlace) {
    place(2);  // the phone
    EXPECT_EQ(row(2).touched->getPosition(), CleaningView::kParked);
    EXPECT_EQ(room->phone->getOpacity(), 255);
    EXPECT_EQ(room->phone->getFileName(), "Cleaning_Phone_2.png");
    // The drop must end the blinking, or it would go on changing the opacity just set to 255.
    EXPECT_EQ(room->phone->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(room->dragImage->getPosition(), CleaningView::kParked);
    EXPECT_EQ(played("common put.mp3"), 1u);
    // Which of the four sparkle sounds plays is left open, so their counts are added.
    EXPECT_GE(played("tap sparkle 1.mp3") + played("tap sparkle 2.mp3") + played("tap sparkle 3.mp3") +
                  played("tap sparkle 4.mp3"),
              1u);
    // All arrows come back, the pillow's and the bed's too.
    EXPECT_FALSE(room->arrows.isParked(7));
    EXPECT_FALSE(room->arrows.isParked(8));
    EXPECT_TRUE(room->arrows.isParked(3));

    place(0);  // the wind chime swings again on its hook
    EXPECT_EQ(room->windChime->getNumberOfRunningActions(), 1u);
}

TEST_F(CleaningBedTest, APillowTapAndABedTapMarkThemDone) {
    tapAt(onPillow());
    // The done mark is itself an opacity value, so code that fades the pillow or the bed would
    // also change whether it counts as done.
    EXPECT_EQ(room->pillow->getOpacity(), CleaningView_bed::kDone);
    EXPECT_EQ(room->pillow->getFileName(), "Cleaning_Pillow_3.png");
    advance(0.35f);
    EXPECT_EQ(room->pillow->getPosition(), Vec2(722, 430));
    EXPECT_TRUE(room->arrows.isParked(7));
    // The first tap brings the bed's arrow out, and only the bed's own tap parks it again.
    EXPECT_FALSE(room->arrows.isParked(8));

    tapAt(onBed());
    EXPECT_EQ(room->bed->getOpacity(), CleaningView_bed::kDone);
    EXPECT_EQ(room->bed->getFileName(), "Cleaning_Bed_4.png");
    EXPECT_TRUE(room->arrows.isParked(8));
    // Done once: a second tap changes nothing.
    tapAt(onBed());
    EXPECT_EQ(room->bed->getOpacity(), CleaningView_bed::kDone);
}

TEST_F(CleaningBedTest, ABookLetGoAwayFromItsPlaceDoesNotCount) {
    for (int i = 0; i < 5; ++i) place(i);
    letGo(5);
    tapAt(onPillow());
    tapAt(onBed());
    EXPECT_TRUE(room->book[4]->isVisible());  // shown, though transparent
    // Seven of the eight tasks are done and the last book's place is visible, yet no popup may
    // come; a negative result means none did within 4 s.
    EXPECT_LT(runUntilPopup(4), 0);
    place(5);
    EXPECT_GT(runUntilPopup(4), 0);
    EXPECT_FALSE(room->touchListener->isEnabled());
}

TEST_F(CleaningBedTest, TheLastTapCompletesAsWellAsTheLastDrop) {
    tapAt(onBed());
    for (int i = 0; i < CleaningView_bed::kLoose; ++i) place(i);
    // The bed and all six objects are done, so only the pillow holds the popup back.
    EXPECT_LT(runUntilPopup(4), 0);
    tapAt(centreOf(room->pillow));  // nothing lies on it any more
    EXPECT_GT(runUntilPopup(4), 0);
    // Exactly one, so the last tap must not start the completion twice.
    EXPECT_EQ(played("LevelCompletedParticle.mp3"), 1u);
}
