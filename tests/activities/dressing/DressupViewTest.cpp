/*
 * Checks the dressing scene for levels 12 to 17, from opening the cupboard to the popup at the
 * end. Parameter tables drive the tests of catalogues, paging, choices and restoring; single tests
 * cover timed behaviour. The Selected globals carry the outfit from one scene to the next:
 * storeOutfit sets them before a scene opens, the scene dresses the character from them, a choice
 * writes them, and storedOutfit reads them back. Clothes are judged by the alpha of skeleton
 * slots, the chosen item by its grey tint. Items take taps once at rest, so the helpers wait after
 * opening and paging.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "activities/dressing/DressupView.h"
#include "app/Globals.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/ExitPopUp.h"
#include "menus/MainScreen.h"
#include "tests/support/ActivityFixture.h"
#include "tests/support/PlaceholderArt.h"

using stage::Color3B;
using stage::Vec2;

namespace {

constexpr Color3B kGrey{100, 100, 100};
constexpr Color3B kWhite{255, 255, 255};

// Which line of a group is spoken is left open, so the tests add up the counts of the whole group
// instead of waiting for one name.
const char* const kIdleLines[] = {"She is waiting ,where are you_.mp3", "Hey still more activities to go.mp3",
                                  "Hey where are you_.mp3", "Still more things are left.mp3"};
const char* const kAppreciationLines[] = {"perfectsound.mp3", "Well-done.mp3", "Fantastic.mp3",
                                          "Perfect.mp3"};

// The six choices, in the order of their globals in the table rows below.
struct Outfit {
    // 0 means nothing chosen of that sort, so a default Outfit is the look she starts with.
    int dress = 0, shoes = 0, socks = 0, glass = 0, hair = 0, hairband = 0;
    bool operator==(const Outfit&) const = default;
};

// The values are matched to Outfit's members by position. They are plain ints, so a swapped pair
// would still compile and mix up two sorts of clothes.
Outfit storedOutfit() {
    return {SelectedDress, SelectedShoes, SelectedShocks, SelectedGlass, SelectedHair, SelectedHairband};
}

void storeOutfit(const Outfit& o) {
    SelectedDress = o.dress;
    SelectedShoes = o.shoes;
    SelectedShocks = o.socks;
    SelectedGlass = o.glass;
    SelectedHair = o.hair;
    SelectedHairband = o.hairband;
}

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failed comparison would print raw bytes.
void PrintTo(const Outfit& o, std::ostream* os) {
    *os << "{dress " << o.dress << ", shoes " << o.shoes << ", socks " << o.socks << ", glass " << o.glass
        << ", hair " << o.hair << ", band " << o.hairband << "}";
}

class DressupTest : public ActivityFixture {
protected:
    DressupTest() : ActivityFixture({"dressing", "bedtime"}) {}

    // The level screen sets the number before it starts the scene.
    DressupView* openLevel(int level) {
        LevelSelection = level;
        open(level);
        // Replaced at each opening, so a test may open several levels; pointers taken from the
        // earlier view must not be used afterwards.
        view = scene<DressupView>();
        return view;
    }
    // Past the door's slide (1 s and 0.5 s).
    DressupView* openOpened(int level) {
        openLevel(level);
        advance(1.6f);
        return view;
    }
    float alpha(const std::string& slot) const {
        stage::Slot* s = view->character->findSlot(slot);
        // A slot that does not exist gives -1, which is neither 1 nor 0, so a misspelt name fails
        // in both lists of expectShown.
        return s ? s->getColor().a : -1;
    }
    void expectShown(const std::vector<std::string>& shown, const std::vector<std::string>& hidden) const {
        for (const std::string& s : shown) EXPECT_EQ(alpha(s), 1.0f) << s << " should be worn";
        for (const std::string& s : hidden) EXPECT_EQ(alpha(s), 0.0f) << s << " should be off";
    }
    // Pages count from 0. The 0.3 s lets the new items reach full size before the next tap. The
    // page must exist: a dimmed arrow does not turn the page, so the loop would not end.
    void turnTo(int page) {
        while (view->page < page) {
            tapOn(view->nextArrow);
            advance(0.3f);
        }
        while (view->page > page) {
            tapOn(view->previousArrow);
            advance(0.3f);
        }
    }
    // Items count from 1, pages and the array from 0. With three to a page item 10 gives 9 / 3 =
    // page 3; with five, item 7 gives 6 / 5 = page 1. Nothing is awaited after the tap, so callers
    // see the state straight after it.
    void choose(int item) {
        turnTo((item - 1) / view->kind->itemsPerPage);
        tapOn(view->items[item - 1]);
    }
    // Items at rest at full size, numbered from 1.
    std::set<int> shownItems() const {
        std::set<int> shown;
        // A slot without a picture is null and is passed over. Items in mid-growth have a scale
        // between 0 and 1 and are left out too.
        for (int n = 1; n <= kDressupItems; ++n)
            if (stage::Sprite* item = view->items[n - 1]; item && item->getScale() == 1.0f) shown.insert(n);
        return shown;
    }
    std::set<int> greyedItems() const {
        std::set<int> grey;
        // Looks at the ten slots on whichever page they stand, so a grey item left behind on
        // another page is found too.
        for (int n = 1; n <= kDressupItems; ++n)
            if (stage::Sprite* item = view->items[n - 1]; item && item->getColor() == kGrey) grey.insert(n);
        return grey;
    }
    size_t linesPlayed(std::initializer_list<const char*> lines) const {
        size_t n = 0;
        for (const char* line : lines) n += countPlayed(line);
        return n;
    }
    size_t appreciationsPlayed() const {
        size_t n = 0;
        for (const char* line : kAppreciationLines) n += countPlayed(line);
        return n;
    }
    size_t idleLinesSpoken() const {
        size_t n = 0;
        for (const char* line : kIdleLines) n += countPlayed(line);
        return n;
    }

    DressupView* view = nullptr;
};

// The dressing art, less some item pictures, in a folder of the test's own.
class DressupMissingArtTest : public ActivityFixture {
protected:
    // The dressing art is not asked for here: found in the common folder, a picture meant to be
    // missing would still load.
    DressupMissingArtTest() : ActivityFixture({"bedtime"}) {}

    // Call it before the scene opens, so that the search path is in place when the pictures are
    // looked up. Names in missing are matched against the top folder's entries; a subfolder is
    // copied whole. An empty list gives the full art.
    void useDressingArtWithout(const std::vector<std::string>& missing) {
        const std::filesystem::path art = scratchDir() / "dressing-art";
        std::filesystem::create_directories(art);
        for (const auto& entry : std::filesystem::directory_iterator(placeholderArt("dressing"))) {
            const std::string name = entry.path().filename().string();
            if (std::find(missing.begin(), missing.end(), name) == missing.end())
                std::filesystem::copy(entry.path(), art / name, std::filesystem::copy_options::recursive);
        }
        stage::FileUtils::instance().addSearchPath(art.string());
    }
};

// --- catalogue and paging -------------------------------------------------------------

struct Catalogue {
    int level;
    int kind;
    int perPage;
    Vec2 item1;  // where item 1 stands in the panel
    std::vector<std::string> instructions;
};

void PrintTo(const Catalogue& c, std::ostream* os) {
    *os << "level " << c.level;
}

// DressupTest is already a GoogleTest fixture, so WithParamInterface adds the parameter alone;
// TestWithParam would bring in a second Test base.
class DressupCatalogueTest : public DressupTest, public ::testing::WithParamInterface<Catalogue> {};

TEST_P(DressupCatalogueTest, OpensItsKindWithTheFirstPageShownAndTheDoorSlidingAway) {
    const Catalogue& c = GetParam();
    openLevel(c.level);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(LevelSelection, c.level);  // kept as the level screen set it
    EXPECT_EQ(view->kind->kind, c.kind);
    EXPECT_TRUE(sentScreen("Nuvelorima : DressupView"));
    EXPECT_EQ(view->levelButton->getPosition(), Vec2(768 - 60, 1024 - 60 + 120));
    EXPECT_EQ(view->levelButton->getLocalZOrder(), 10);
    EXPECT_EQ(view->doneButton->getPosition(), Vec2(768 - 60, 866 + 120));

    std::set<int> firstPage;
    for (int n = 1; n <= c.perPage; ++n) firstPage.insert(n);
    EXPECT_EQ(shownItems(), firstPage);
    EXPECT_EQ(view->items[0]->getPosition(), c.item1);
    EXPECT_EQ(view->previousArrow->getOpacity(), 150);
    EXPECT_EQ(view->nextArrow->getOpacity(), 255);
    EXPECT_TRUE(greyedItems().empty());

    // The door covers the items for 1 s, then slides off in 0.5 s.
    const Vec2 closed = view->cupboardDoor->getPosition();
    // 0.9 s is just before the slide begins and 0.9 + 0.7 = 1.6 s just after it ends, so the door
    // is checked on both sides.
    advance(0.9f);
    EXPECT_EQ(view->cupboardDoor->getPosition(), closed);
    advance(0.7f);
    EXPECT_EQ(view->cupboardDoor->getPosition(), Vec2(-100, 545));

    size_t spoken = 0;
    // A negative time means the line was not played. Those played must start at about 1 s, and the
    // sum of 1 rules out both silence and two alternatives at once.
    for (const std::string& line : c.instructions) {
        const float at = firstPlayed(line);
        if (at >= 0) {
            EXPECT_NEAR(at, 1.0f, 0.05f) << line;
        }
        spoken += countPlayed(line);
    }
    EXPECT_EQ(spoken, 1u);
}

// Level and kind run in different orders: level 13 is kind 6 and level 16 kind 4. The hair styles
// stand 50 lower than the glasses, so their item 1 is at 818 - 50 = 768.
INSTANTIATE_TEST_SUITE_P(
    EveryLevel, DressupCatalogueTest,
    ::testing::Values(
        Catalogue{
            12, 1, 3, {142, 899}, {"Help her to put on her dress.mp3", "Choose your favourite dress.mp3"}},
        Catalogue{15, 2, 5, {142, 818}, {"Select your favourite shades of your choice.mp3"}},
        Catalogue{16, 4, 5, {142, 818 - 50}, {"Select your favourite hairstyle.mp3"}},
        Catalogue{17, 5, 5, {142, 825}, {"Hair should be neatly tied.mp3"}},
        Catalogue{13,
                  6,
                  5,
                  {142, 825},
                  {"Help her to put on her shoes.mp3", "Pick an amazing pair of shoes.mp3",
                   "Shoes are must to protect our feet.mp3"}},
        Catalogue{14, 7, 5, {142, 825}, {"Select your favourite socks for her.mp3"}}));

TEST(DressupKinds, AnyOtherLevelPlaysTheHairStyles) {
    // 11 and 18 lie just outside the range 12 to 17; the fallback is kind 4, the same as level 16.
    for (int level : {0, 1, 11, 18, 43}) EXPECT_EQ(dressupKindForLevel(level).kind, 4) << level;
}

struct PageTurn {
    char arrow;  // 'F' forward, 'B' back
    std::set<int> shown;
    bool nextLit;
    bool previousLit;
};

struct Paging {
    const char* name;
    int level;
    // Gaps also decide where paging stops: with dress picture 5 missing the second page shows 4
    // and 6 and the forward arrow dims, although 7 to 10 have pictures.
    std::vector<std::string> missing;
    std::vector<PageTurn> turns;
};

void PrintTo(const Paging& p, std::ostream* os) {
    *os << p.name;
}

class DressupPagingTest : public DressupMissingArtTest, public ::testing::WithParamInterface<Paging> {};

TEST_P(DressupPagingTest, ArrowsTurnThePagesAndDimAtTheEnds) {
    const Paging& p = GetParam();
    useDressingArtWithout(p.missing);
    LevelSelection = p.level;
    open(p.level);
    DressupView* view = scene<DressupView>();
    ASSERT_NE(view, nullptr);
    advance(1.6f);
    int step = 0;
    // The turns run on in one scene, so each starts from the page the one before has reached.
    for (const PageTurn& turn : p.turns) {
        SCOPED_TRACE("turn " + std::to_string(++step));
        tapOn(turn.arrow == 'F' ? view->nextArrow : view->previousArrow);
        advance(0.3f);
        std::set<int> shown;
        for (int n = 1; n <= kDressupItems; ++n) {
            stage::Sprite* item = view->items[n - 1];
            if (!item) continue;
            // The 0.3 s must be enough for the animation: a scale between 0 and 1 would mean an
            // item still growing or shrinking.
            EXPECT_TRUE(item->getScale() == 0.0f || item->getScale() == 1.0f)
                << "item " << n << " came to rest";
            if (item->getScale() == 1.0f) shown.insert(n);
        }
        EXPECT_EQ(shown, turn.shown);
        EXPECT_EQ(view->nextArrow->getOpacity() == 255, turn.nextLit);
        EXPECT_EQ(view->previousArrow->getOpacity() == 255, turn.previousLit);
    }
}

// Kind 1 has four pages, the last holding item 10 alone: paging reads slots
// 9 to 11, and the two past the ten count as empty.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, DressupPagingTest,
    ::testing::Values(Paging{"DressesForwardToTheFourthPageAndBack",
                             12,
                             {},
                             {{'F', {4, 5, 6}, true, true},
                              {'F', {7, 8, 9}, true, true},
                              {'F', {10}, false, true},
                              {'F', {10}, false, true},  // a dimmed arrow ignores the tap
                              {'B', {7, 8, 9}, true, true},
                              {'B', {4, 5, 6}, true, true},
                              {'B', {1, 2, 3}, true, false},
                              {'B', {1, 2, 3}, true, false}}},
                      Paging{"GlassesHaveTwoPages",
                             15,
                             {},
                             {{'F', {6, 7, 8, 9, 10}, false, true}, {'B', {1, 2, 3, 4, 5}, true, false}}},
                      Paging{"AMissingDressEndsThePagingThere",
                             12,
                             {"Dressup_2_5.png"},
                             {{'F', {4, 6}, false, true}, {'B', {1, 2, 3}, true, false}}},
                      Paging{"ThreeShoesMissing",
                             13,
                             {"Dressup_6_8.png", "Dressup_6_9.png", "Dressup_6_10.png"},
                             {{'F', {6, 7}, false, true}}},
                      Paging{"AMissingFirstPictureDimsTheWayBack",
                             17,
                             {"Dressup_5_1.png"},
                             {{'F', {6, 7, 8, 9, 10}, false, true}, {'B', {2, 3, 4, 5}, true, false}}}));

TEST_F(DressupMissingArtTest, MissingPicturesLeaveEmptySlotsThatTakeNoTap) {
    // The number in the file name is not the kind's: the glasses are kind 2 but their pictures are
    // Dressup_3.
    useDressingArtWithout({"Dressup_3_2.png", "Dressup_3_3.png"});
    LevelSelection = 15;
    open(15);
    DressupView* view = scene<DressupView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->items[1], nullptr);
    EXPECT_EQ(view->items[2], nullptr);
    advance(1.6f);
    // Where picture 2 would stand.
    tapAt({142, 679 + 35});
    EXPECT_EQ(SelectedGlass, 0);
    // Slots keep their numbers around a gap: items[3] is picture 4 and stores 4.
    tapOn(view->items[3]);
    EXPECT_EQ(SelectedGlass, 4);
}

TEST_F(DressupTest, TheHairCataloguesTenthPictureIsNeverPlaced) {
    openOpened(16);
    turnTo(1);
    // Far off the screen: the slot exists but its place in the panel stays empty, so the second
    // page ends with item 9.
    EXPECT_EQ(view->items[9]->getPosition(), Vec2(100000, 100000));
    EXPECT_EQ(view->items[8]->getPosition(), Vec2(142, 356 - 50));
}

TEST_F(DressupTest, ItemsGrowingOrShrinkingIgnoreTaps) {
    openOpened(12);
    stage::Sprite* first = view->items[0];
    stage::Sprite* fourth = view->items[3];
    const Vec2 firstAt = centreOf(first);
    tapOn(view->nextArrow);
    advance(0.1f);
    tapOn(fourth);
    tapAt(firstAt);
    EXPECT_EQ(SelectedDress, 0);
    EXPECT_EQ(countPlayed("common pick.mp3"), 0u);
    // 0.1 + 0.2 = 0.3 s completes the page turn, and the tap refused before is now taken.
    advance(0.2f);
    tapOn(fourth);
    EXPECT_EQ(SelectedDress, 4);
}

// --- choosing ---------------------------------------------------------------------------

struct Choice {
    const char* name;
    int level;
    Outfit before;
    int item;
    // The complete outfit, so a change to a sort of clothes that should be left alone fails as
    // well.
    Outfit after;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
};

void PrintTo(const Choice& c, std::ostream* os) {
    *os << c.name;
}

class DressupChoiceTest : public DressupTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(DressupChoiceTest, PutsTheItemOnAndKeepsIt) {
    const Choice& c = GetParam();
    storeOutfit(c.before);
    openOpened(c.level);
    choose(c.item);
    EXPECT_EQ(storedOutfit(), c.after);
    expectShown(c.shown, c.hidden);
    EXPECT_EQ(greyedItems(), std::set<int>{c.item});
    EXPECT_EQ(countPlayed("common pick.mp3"), 1u);
    EXPECT_EQ(
        linesPlayed({"tap sparkle 1.mp3", "tap sparkle 2.mp3", "tap sparkle 3.mp3", "tap sparkle 4.mp3"}),
        1u);
}

// The number stored for an item can differ from its place in the catalogue: dresses 9 and 10 are
// exchanged, item 9 storing 10 and wearing Body_10, and shoe item 1 stores 11. L_Shoes_1 and
// R_Shoes_1 are the pair she wears by default. Shoes and socks exclude each other, so choosing one
// sets the other to 0; hair style and hair band combine, and the band replaces the flower.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, DressupChoiceTest,
    ::testing::Values(
        Choice{"FirstDress", 12, {}, 1, {.dress = 1}, {"Body_1"}, {"Body_1_1", "Body_1_2", "Body_2"}},
        Choice{
            "NinthDressShowsSlotTen", 12, {.dress = 3}, 9, {.dress = 10}, {"Body_10"}, {"Body_9", "Body_3"}},
        Choice{"TenthDressShowsSlotNine", 12, {}, 10, {.dress = 9}, {"Body_9"}, {"Body_10", "Body_1_1"}},
        Choice{"Glasses", 15, {.glass = 7}, 2, {.glass = 2}, {"Gogolas_2"}, {"Gogolas_7"}},
        Choice{"FirstShoesAreSlotEleven",
               13,
               {},
               1,
               {.shoes = 11},
               {"L_Shoes_11", "R_Shoes_11"},
               {"L_Shoes_1", "R_Shoes_1"}},
        Choice{"ShoesAfterSocks",
               13,
               {.socks = 4},
               3,
               {.shoes = 3},
               {"L_Shoes_3", "R_Shoes_3"},
               {"Socks/L_4", "Socks/R_4", "L_Shoes_1"}},
        Choice{"SocksAfterShoesTakeTheDefaultPairOffToo",
               14,
               {},
               2,
               {.socks = 2},
               {"Socks/L_2", "Socks/R_2"},
               {"L_Shoes_1", "R_Shoes_1"}},
        Choice{"SocksAfterChosenShoes",
               14,
               {.shoes = 6},
               7,
               {.socks = 7},
               {"Socks/L_7", "Socks/R_7"},
               {"L_Shoes_6", "R_Shoes_6"}},
        Choice{"HairStyleKeepsTheFlower",
               16,
               {},
               3,
               {.hair = 3},
               {"Hair_3", "Hair_Flower"},
               {"Hair", "Hair_Band_1"}},
        Choice{"HairStyleKeepsTheBand",
               16,
               {.hairband = 2},
               4,
               {.hair = 4, .hairband = 2},
               {"Hair_4", "Hair_4_B", "Hair_Band_2"},
               {"Hair", "Hair_Flower"}},
        // "Hair_1" is part of the name "Hair_10": style 1 must not bring style 10 with it.
        Choice{"HairStyleOneIsNotTen", 16, {}, 1, {.hair = 1}, {"Hair_1"}, {"Hair_10", "Hair"}},
        Choice{"HairBandTakesTheFlowersPlace",
               17,
               {.hair = 2},
               5,
               {.hair = 2, .hairband = 5},
               {"Hair_Band_5", "Hair_2"},
               {"Hair_Flower", "Hair"}}));

TEST_F(DressupTest, AChoiceMovesTheGreyMarkToTheNewItem) {
    openOpened(15);
    choose(2);
    choose(4);
    EXPECT_EQ(greyedItems(), std::set<int>{4});
    EXPECT_EQ(SelectedGlass, 4);
    expectShown({"Gogolas_4"}, {"Gogolas_2"});
}

TEST_F(DressupTest, TappingTheChosenHairStyleAgainGivesHerOwnHairBack) {
    SelectedHairband = 3;
    openOpened(16);
    choose(2);
    tapOn(view->items[1]);
    EXPECT_EQ(SelectedHair, 0);
    EXPECT_TRUE(greyedItems().empty());
    expectShown({"Hair", "Hair_Band_3"}, {"Hair_2", "Hair_Flower"});

    // Changed while the scene is open: the next choices read the global afresh, so the flower
    // comes back in the band's place.
    SelectedHairband = 0;
    choose(2);
    tapOn(view->items[1]);
    expectShown({"Hair", "Hair_Flower"}, {"Hair_2"});
}

TEST_F(DressupTest, NoOtherKindTakesAChoiceOff) {
    for (int level : {12, 13, 14, 15, 17}) {
        SCOPED_TRACE(level);
        openOpened(level);
        choose(2);
        // Compared with a snapshot because the outfit builds up over the levels: by level 15 she
        // also has the dress and socks of the earlier rounds.
        const Outfit chosen = storedOutfit();
        tapOn(view->items[1]);
        EXPECT_EQ(storedOutfit(), chosen);
        EXPECT_EQ(greyedItems(), std::set<int>{2});
    }
}

// --- restore across visits -------------------------------------------------------------

struct Restore {
    const char* name;
    int level;
    Outfit stored;
    std::set<int> greyed;
    // Differs from stored where entry corrects it: shoes 1 becomes 11, and shoes stored along with
    // socks become 0.
    Outfit after;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
};

void PrintTo(const Restore& r, std::ostream* os) {
    *os << r.name;
}

class DressupRestoreTest : public DressupTest, public ::testing::WithParamInterface<Restore> {};

TEST_P(DressupRestoreTest, EntryPutsTheStoredOutfitOnAndGreysTheChosenItem) {
    const Restore& r = GetParam();
    storeOutfit(r.stored);
    // The door is still closed here: the outfit and the grey mark must be right on entry, without
    // a wait.
    openLevel(r.level);
    EXPECT_EQ(greyedItems(), r.greyed);
    EXPECT_EQ(storedOutfit(), r.after);
    expectShown(r.shown, r.hidden);
    // The school clothes are never worn here.
    expectShown({}, {"School_Dress", "School_L_Shoes", "School_R_Shoes", "School_L_Sliv", "School_R_Sliv"});
}

// greyed turns the stored number back into an item: dress 10 greys item 9, dress 9 item 10, shoes
// 11 item 1. The mark belongs to the level's own sort of clothes, so a stored dress is worn on
// level 13 but greys nothing there.
INSTANTIATE_TEST_SUITE_P(
    EveryVariant, DressupRestoreTest,
    ::testing::Values(
        Restore{"DefaultLook",
                12,
                {},
                {},
                {},
                {"Body_1_1", "Body_1_2", "L_Shoes_1", "R_Shoes_1", "Hair", "Hair_Flower"},
                {"Body_1", "Leg1", "Leg3", "Gogolas_1", "Hair_1", "Socks/L_1"}},
        Restore{
            "DressSlotTenGreysItemNine", 12, {.dress = 10}, {9}, {.dress = 10}, {"Body_10"}, {"Body_1_1"}},
        Restore{"DressSlotNineGreysItemTen", 12, {.dress = 9}, {10}, {.dress = 9}, {"Body_9"}, {"Body_10"}},
        Restore{
            "TheDressIsWornInOtherVariants", 13, {.dress = 4}, {}, {.dress = 4}, {"Body_4"}, {"Body_1_1"}},
        Restore{"Glasses",
                15,
                {.glass = 6, .hair = 5},
                {6},
                {.glass = 6, .hair = 5},
                {"Gogolas_6", "Hair_5"},
                {"Hair"}},
        Restore{
            "HairStyleWithTheFlower", 16, {.hair = 2}, {2}, {.hair = 2}, {"Hair_2", "Hair_Flower"}, {"Hair"}},
        Restore{"HairBand",
                17,
                {.hair = 3, .hairband = 4},
                {4},
                {.hair = 3, .hairband = 4},
                {"Hair_3", "Hair_Band_4"},
                {"Hair_Flower", "Hair"}},
        Restore{"ShoesSlotElevenGreysItemOne",
                13,
                {.shoes = 11},
                {1},
                {.shoes = 11},
                {"L_Shoes_11"},
                {"L_Shoes_1"}},
        Restore{"AStoredShoesOneBecomesEleven",
                13,
                {.shoes = 1},
                {1},
                {.shoes = 11},
                {"L_Shoes_11", "R_Shoes_11"},
                {"L_Shoes_1", "R_Shoes_1"}},
        Restore{"SocksWinOverShoes",
                14,
                {.shoes = 5, .socks = 3},
                {3},
                {.socks = 3},
                {"Socks/L_3", "Socks/R_3"},
                {"L_Shoes_5", "L_Shoes_1"}},
        // A value past the ten items greys nothing (and reads no slot past the ten).
        Restore{"AValuePastTheTenGreysNothing", 15, {.glass = 12}, {}, {.glass = 12}, {}, {"Gogolas_1"}},
        Restore{"ADressPastTheTen", 12, {.dress = 11}, {}, {.dress = 11}, {}, {"Body_1_1"}}));

TEST_F(DressupTest, TheOutfitSurvivesLeavingAndComingBackUntilTheMainScreenResetsIt) {
    openOpened(12);
    choose(2);
    // Each opening builds a new scene, so what she wears now can come from the globals alone.
    openOpened(13);
    expectShown({"Body_2"}, {"Body_1_1"});
    choose(1);
    openOpened(14);
    expectShown({"Body_2", "L_Shoes_11"}, {"L_Shoes_1"});
    EXPECT_TRUE(greyedItems().empty());
    // Socks take the shoes off and clear their number, so back on level 13 no chosen shoes are
    // worn and nothing is grey.
    choose(3);
    openLevel(13);
    expectShown({"Body_2", "Socks/L_3"}, {"L_Shoes_11", "L_Shoes_1"});
    EXPECT_TRUE(greyedItems().empty());
    openLevel(12);
    EXPECT_EQ(greyedItems(), std::set<int>{2});

    runScene(MainScreen::createScene());
    // Two frames let the main screen enter and reset the six globals.
    runFrames(2);
    EXPECT_EQ(storedOutfit(), Outfit{});
    openLevel(12);
    EXPECT_TRUE(greyedItems().empty());
    expectShown({"Body_1_1", "L_Shoes_1"}, {"Body_2", "Socks/L_3"});
}

// --- the tap animation --------------------------------------------------------------------

TEST_F(DressupTest, AChoiceWithinTheReactionDressesHerWithoutAnotherReaction) {
    // Idle lines, so that the character's animations have voices to time.
    for (const char* name : {"Idle", "Idle_EB", "Left", "Down", "Lookaround", "Think"})
        provideFile(std::string("Dressup_") + name + ".mp3");
    openOpened(12);
    runFrames(2);
    choose(1);
    ASSERT_NE(view->character->getCurrent(1), nullptr);
    // The entry itself is kept, not just its name: a restarted reaction might pick the same
    // animation but would be a new entry.
    stage::TrackEntry* reaction = view->character->getCurrent(1);
    const std::string action = reaction->getAnimationName();
    EXPECT_TRUE(action == "Dress_Up_1" || action == "Dress_Up_2") << action;
    EXPECT_EQ(appreciationsPlayed(), 1u);
    const float d = view->character->getAnimationDuration(action);
    // The idle voices so far, to compare with after the reaction; the voice files above make
    // speaking possible in the first place.
    const size_t idleVoices = countPlayed("Dressup_Idle.mp3") + countPlayed("Dressup_Idle_EB.mp3");

    advance(1.0f);
    choose(2);
    EXPECT_EQ(SelectedDress, 2);
    expectShown({"Body_2"}, {"Body_1"});
    EXPECT_EQ(view->character->getCurrent(1), reaction);
    EXPECT_EQ(appreciationsPlayed(), 1u);

    // The reaction ends and idle animations follow while the re-arm wait
    // (d + 2 s) runs on her: they neither cancel it nor speak.
    advance(d + 0.9f);
    EXPECT_NE(view->character->getCurrent(1)->getAnimationName(), action);
    EXPECT_FALSE(view->tapAnimationArmed);
    EXPECT_EQ(countPlayed("Dressup_Idle.mp3") + countPlayed("Dressup_Idle_EB.mp3"), idleVoices);
    // The wait is d + 2 s from the first choice. The check before stood at 1.0 + d + 0.9 = d + 1.9
    // s, still unarmed; this step reaches d + 2.1 s.
    advance(0.2f);
    EXPECT_TRUE(view->tapAnimationArmed);

    choose(3);
    EXPECT_EQ(appreciationsPlayed(), 2u);
    const std::string again = view->character->getCurrent(1)->getAnimationName();
    EXPECT_TRUE(again == "Dress_Up_1" || again == "Dress_Up_2") << again;
}

TEST_F(DressupTest, IdleAnimationsQueueFourAtATime) {
    openLevel(14);
    runFrames(2);
    std::vector<std::string> queued;
    for (stage::TrackEntry* e = view->character->getCurrent(1); e; e = e->getNext())
        queued.push_back(e->getAnimationName());
    // One playing and four queued: an idle animation from the scene's list, then Idle, Idle_EB and
    // Idle.
    ASSERT_EQ(queued.size(), 5u);
    EXPECT_EQ(queued[0], "Idle");
    EXPECT_NE(std::find(view->idleAnimations.begin(), view->idleAnimations.end(), queued[1]),
              view->idleAnimations.end());
    EXPECT_EQ(std::vector<std::string>(queued.begin() + 2, queued.end()),
              (std::vector<std::string>{"Idle", "Idle_EB", "Idle"}));
}

// --- completion ------------------------------------------------------------------------------

TEST_F(DressupTest, DoneBeforeAnyChoiceCompletesOnceAndThePopupFollows) {
    openOpened(17);
    tapOn(view->doneButton);
    const float done = elapsed();
    // With the listener off the second tap below cannot complete the scene again, which is why the
    // particle sound stays at one.
    EXPECT_FALSE(view->touchListener->isEnabled());
    EXPECT_EQ(countPlayed("Other button.mp3"), 1u);
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);
    tapOn(view->doneButton);
    EXPECT_EQ(countPlayed("LevelCompletedParticle.mp3"), 1u);

    const float popup = runUntilPopup(5);
    ASSERT_GT(popup, 0);
    // The press (0.3 s) and the 3 s wait.
    EXPECT_NEAR(popup - done, 3.3f, 0.05f);
    EXPECT_EQ(storedOutfit(), Outfit{});
}

TEST_F(DressupTest, NeitherAChoiceNorTheLevelButtonRestartsTheIdleReminder) {
    openOpened(13);
    choose(2);
    // 25 s is longer than the 20 s of the first reminder and the 15 s after a claimed touch, so
    // silence shows that neither is running.
    advance(25);
    EXPECT_EQ(idleLinesSpoken(), 0u);

    tapOn(view->levelButton);
    advance(0.5f);
    ExitPopUp* exit = exitPopup();
    ASSERT_NE(exit, nullptr);
    tapOn(exit->noButton);
    advance(1);
    ASSERT_EQ(exitPopup(), nullptr);
    advance(25);
    EXPECT_EQ(idleLinesSpoken(), 0u);

    // A touch that chooses nothing is claimed: the reminder speaks 15 s after it ends.
    tapAt({450, 700});
    advance(14.5f);
    EXPECT_EQ(idleLinesSpoken(), 0u);
    advance(1);
    EXPECT_EQ(idleLinesSpoken(), 1u);
}

TEST_F(DressupTest, WithoutTouchesTheFirstReminderSpeaksOnce) {
    openLevel(15);
    // The first reminder falls between 19.5 and 20.5 s after opening.
    advance(19.5f);
    EXPECT_EQ(idleLinesSpoken(), 0u);
    advance(1);
    EXPECT_EQ(idleLinesSpoken(), 1u);
    // One reminder does not start the next; a touch would be needed for that.
    advance(30);
    EXPECT_EQ(idleLinesSpoken(), 1u);
}

}  // namespace
