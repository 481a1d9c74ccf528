/*
 * Holds the dress-up kinds as one table and turns stored choices into visible slots on the
 * character. A level number picks an entry, whose function pointers translate between picture
 * number, stored value and slot names. Each wear function hides the slots it replaces before it
 * shows the chosen ones. On entry wearDefaultLook sets the starting look and restoreOutfit then
 * replays the stored choices over it in table order. The choices live in globals that the table
 * points to, so a restore can also rewrite or clear them.
 */
#include "activities/dressing/DressupCatalogue.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "app/Globals.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/SkeletonHelpers.h"

using stage::SkeletonAnimation;

namespace {

// The pattern must hold exactly one %d. Text past 63 characters is cut, and the returned string is
// a copy that outlives the local buffer.
std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// Every slot whose name holds "Hair_<n>" as a whole number: hair style 1 is
// "Hair_1" (and a part such as "Hair_1_B"), never "Hair_10".
void showHairStyle(SkeletonAnimation* character, int n) {
    if (!character) return;
    const std::string part = numbered("Hair_%d", n);
    for (stage::Slot& slot : character->getSlots()) {
        const std::string& name = slot.getName();
        // After a rejected match the search goes on from the next character, so a later occurrence
        // in the same name still counts.
        for (size_t at = name.find(part); at != std::string::npos; at = name.find(part, at + 1)) {
            const size_t end = at + part.size();
            // The length test comes first, so name[end] is read only inside the name. For style 1
            // end is 6: "Hair_10" has a digit there and is passed over. The cast keeps isdigit
            // defined for negative char values.
            if (end == name.size() || !std::isdigit(static_cast<unsigned char>(name[end]))) {
                slot.setAlpha(1.0f);
                break;
            }
        }
    }
}

// --- what each kind's items put on ---------------------------------------------------

void wearDress(SkeletonAnimation* character, int value) {
    HideSlot(character, "Body_1_1");
    HideSlot(character, "Body_1_2");
    // Has to run before the show below, because the chosen slot's name contains "Body_" too, such
    // as Body_10 for picture 9.
    HideSlotSubStr(character, "Body_");
    ShowSlot(character, numbered("Body_%d", value));
}

// The value is not 0 here: a restore skips unset glasses, and a second tap does not take them off.
void wearGlasses(SkeletonAnimation* character, int value) {
    HideSlotSubStr(character, "Gogolas_");
    ShowSlot(character, numbered("Gogolas_%d", value));
}

// The head decoration: the chosen hair band, or the flower when none is chosen.
void wearHairband(SkeletonAnimation* character, int value) {
    // Hidden by its own name, since "Hair_Band_" is no part of it.
    HideSlot(character, "Hair_Flower");
    HideSlotSubStr(character, "Hair_Band_");
    if (value != 0)
        ShowSlot(character, numbered("Hair_Band_%d", value));
    else
        ShowSlot(character, "Hair_Flower");
}

// A hair style (0: her own "Hair"); the head decoration stays.
void wearHair(SkeletonAnimation* character, int value) {
    // "Hair" is also part of the flower's and the bands' names, so the head decoration has to be
    // put back at the end.
    HideSlotSubStr(character, "Hair");
    if (value != 0)
        showHairStyle(character, value);
    else
        ShowSlot(character, "Hair");
    // Reads the global because value is the hair style. With style 3 and no band chosen she ends
    // up with Hair_3 and the flower.
    wearHairband(character, SelectedHairband);
}

// Shared by shoes and socks so that either replaces the other, the default pair included. It
// touches slots only; the globals are cleared in chooseItem and restoreOutfit.
void takeOffFeet(SkeletonAnimation* character) {
    HideSlotSubStr(character, "Socks/");
    HideSlotSubStr(character, "L_Shoes_");
    HideSlotSubStr(character, "R_Shoes_");
}

// Expects the stored value, not the picture number: picture 1 arrives as 11 and shows L_Shoes_11
// and R_Shoes_11.
void wearShoes(SkeletonAnimation* character, int value) {
    takeOffFeet(character);
    ShowSlot(character, numbered("L_Shoes_%d", value));
    ShowSlot(character, numbered("R_Shoes_%d", value));
}

void wearSocks(SkeletonAnimation* character, int value) {
    takeOffFeet(character);
    ShowSlot(character, numbered("Socks/L_%d", value));
    ShowSlot(character, numbered("Socks/R_%d", value));
}

// --- item numbers and stored values ----------------------------------------------------

int sameNumber(int n) {
    // Serves both directions for the kinds that store the picture number unchanged.
    return n;
}

// Dress pictures 9 and 10 show each other's slot (the art was numbered so).
int dressSlotOfItem(int n) {
    // The swap is its own inverse (9 to 10 and back to 9), which is why the table uses it for both
    // directions.
    return n == 9 ? 10 : n == 10 ? 9 : n;
}

// The first pair of shoes is worn as slot 11: slot 1 is her default pair.
int shoesValueOfItem(int n) {
    // With ten pictures, 11 cannot collide with another pair's number.
    return n == 1 ? 11 : n;
}

// Undoes shoesValueOfItem. A stored 1 passes through as item 1, so both 1 and 11 lead to the first
// picture.
int shoesItemOfValue(int value) {
    return value == 11 ? 1 : value;
}

// Each entry that uses this list takes its own copy when the table is first built, so the table
// must not be asked for before this list is initialised.
const std::vector<std::string> kHairCompliments = {"Beautiful choice.mp3", "beatufulsound.mp3",
                                                   "Awesome.mp3"};

// Built once on the first call and never changed, so references and pointers to its entries stay
// valid. The order is part of the behaviour: hair comes before hair bands, because wearing hair
// hides the bands, and shoes come before socks, because socks clear the shoes.
const std::vector<DressupKind>& table() {
    static const std::vector<DressupKind> kinds = {
        {
            .kind = 1,
            .picturePattern = "Dressup_2_%d.png",
            .itemsPerPage = 3,
            .itemAnchor = {0.5f, 1.0f},
            .shelf = "Cupboard_2.png",
            .shelfAt = {152, 602},
            .actionAnimations = {"Dress_Up_1", "Dress_Up_2"},
            .itemY = {899, 657, 413, 901, 657, 413, 899, 656, 412, 900},
            .placedItems = 10,
            .itemDrop = 0,
            .choice = &SelectedDress,
            .clearedByChoice = nullptr,
            .clearedAtEntry = nullptr,
            .restoredWhenUnset = false,
            .unchoosable = false,
            .particleAt = {496, 449},
            .instructions = {"Help her to put on her dress.mp3", "Choose your favourite dress.mp3"},
            // The second line has no ".mp3": the game has always played it under this name.
            .compliments = {"ChangeSound4.mp3", "Hmm this dress looks perfect on her."},
            .valueOfItem = &dressSlotOfItem,
            .itemOfValue = &dressSlotOfItem,
            .wear = &wearDress,
        },
        {
            .kind = 2,
            .picturePattern = "Dressup_3_%d.png",
            .itemsPerPage = 5,
            .itemAnchor = {0.5f, 0.0f},
            .shelf = "Cupboard_3.png",
            .shelfAt = {110, 504},
            .actionAnimations = {"Goggles_Action", "Goggles"},
            .itemY = {818, 679, 527, 376, 234, 818, 679, 527, 376, 234},
            .placedItems = 10,
            .itemDrop = 0,
            .choice = &SelectedGlass,
            .clearedByChoice = nullptr,
            .clearedAtEntry = nullptr,
            .restoredWhenUnset = false,
            .unchoosable = false,
            .particleAt = {506, 690},
            .instructions = {"Select your favourite shades of your choice.mp3"},
            .compliments = kHairCompliments,
            .valueOfItem = &sameNumber,
            .itemOfValue = &sameNumber,
            .wear = &wearGlasses,
        },
        {
            .kind = 4,
            .picturePattern = "Dressup_4_%d.png",
            .itemsPerPage = 5,
            .itemAnchor = {0.5f, 0.05f},
            .shelf = nullptr,
            .shelfAt = {},
            .actionAnimations = {"Hair", "Hat_Action"},
            // A tenth hair style is never given a place.
            .itemY = {818, 679, 527, 376, 234, 818, 679, 495, 356, 0},
            .placedItems = 9,
            .itemDrop = 50,
            .choice = &SelectedHair,
            .clearedByChoice = nullptr,
            .clearedAtEntry = nullptr,
            .restoredWhenUnset = false,
            .unchoosable = true,
            .particleAt = {501, 777},
            .instructions = {"Select your favourite hairstyle.mp3"},
            .compliments = kHairCompliments,
            .valueOfItem = &sameNumber,
            .itemOfValue = &sameNumber,
            .wear = &wearHair,
        },
        {
            .kind = 5,
            .picturePattern = "Dressup_5_%d.png",
            .itemsPerPage = 5,
            .itemAnchor = {0.5f, 0.05f},
            .shelf = "Cupboard_3.png",
            .shelfAt = {110, 504},
            .actionAnimations = {"Hair", "Hat_Action"},
            .itemY = {825, 679, 532, 380, 234, 825, 679, 532, 380, 234},
            .placedItems = 10,
            .itemDrop = 0,
            .choice = &SelectedHairband,
            .clearedByChoice = nullptr,
            .clearedAtEntry = nullptr,
            // No band chosen: the flower is put back in her hair.
            .restoredWhenUnset = true,
            .unchoosable = false,
            .particleAt = {501, 777},
            .instructions = {"Hair should be neatly tied.mp3"},
            .compliments = {"This looks fantastic.mp3", "Try some more options.mp3"},
            .valueOfItem = &sameNumber,
            .itemOfValue = &sameNumber,
            .wear = &wearHairband,
        },
        {
            .kind = 6,
            .picturePattern = "Dressup_6_%d.png",
            .itemsPerPage = 5,
            .itemAnchor = {0.5f, 0.05f},
            .shelf = "Cupboard_3.png",
            .shelfAt = {110, 504},
            .actionAnimations = {"Shoes"},
            .itemY = {825, 679, 532, 380, 234, 820, 679, 528, 380, 234},
            .placedItems = 10,
            .itemDrop = 0,
            .choice = &SelectedShoes,
            .clearedByChoice = &SelectedShocks,
            .clearedAtEntry = nullptr,
            .restoredWhenUnset = false,
            .unchoosable = false,
            .particleAt = {509, 125},
            .instructions = {"Help her to put on her shoes.mp3", "Pick an amazing pair of shoes.mp3",
                             "Shoes are must to protect our feet.mp3"},
            .compliments = {"Select a nice one.mp3", "This will suit her.mp3"},
            .valueOfItem = &shoesValueOfItem,
            .itemOfValue = &shoesItemOfValue,
            .wear = &wearShoes,
        },
        {
            .kind = 7,
            .picturePattern = "Dressup_7_%d.png",
            .itemsPerPage = 5,
            .itemAnchor = {0.5f, 0.05f},
            .shelf = "Cupboard_3.png",
            .shelfAt = {110, 504},
            .actionAnimations = {"Shoes"},
            .itemY = {825, 679, 532, 380, 234, 820, 679, 528, 380, 234},
            .placedItems = 10,
            .itemDrop = 0,
            .choice = &SelectedShocks,
            .clearedByChoice = &SelectedShoes,
            // Socks are restored after shoes: she wears one or the other.
            .clearedAtEntry = &SelectedShoes,
            .restoredWhenUnset = false,
            .unchoosable = false,
            .particleAt = {509, 125},
            .instructions = {"Select your favourite socks for her.mp3"},
            .compliments = {"bbbbba.mp3", "This will suit her.mp3"},
            .valueOfItem = &sameNumber,
            .itemOfValue = &sameNumber,
            .wear = &wearSocks,
        },
    };
    return kinds;
}

const DressupKind& kindNumbered(int kind) {
    for (const DressupKind& k : table())
        if (k.kind == kind) return k;
    // Index 2 is kind 4, as the table has no kind 3. Moving entries changes this fallback.
    return table()[2];
}

}  // namespace

const std::vector<DressupKind>& dressupKinds() {
    return table();
}

// The result refers into the shared table, so callers can keep its address, and restoreOutfit can
// recognise the entry by it.
const DressupKind& dressupKindForLevel(int levelSelection) {
    switch (levelSelection) {
        case 12:
            return kindNumbered(1);
        case 15:
            return kindNumbered(2);
        case 17:
            return kindNumbered(5);
        case 13:
            return kindNumbered(6);
        case 14:
            return kindNumbered(7);
        // Level 16 comes through here as well.
        default:
            return kindNumbered(4);
    }
}

void wearDefaultLook(SkeletonAnimation* character) {
    // The broad hiding has to come first, since it also covers the default clothes and shoes shown
    // below. "Hair_" leaves the plain "Hair" slot alone but covers Hair_Flower, which
    // restoreOutfit brings back when no band is chosen.
    for (const char* part : {"Shoes_", "Hair_", "Gogolas_", "Cap_", "Body_", "Socks/"})
        HideSlotSubStr(character, part);
    ShowSlot(character, "Body_1_1");
    ShowSlot(character, "Body_1_2");
    HideSlot(character, "Leg1");
    HideSlot(character, "Leg3");
    ShowSlot(character, "L_Shoes_1");
    ShowSlot(character, "R_Shoes_1");
    // Named one by one because "Shoes_" with its underscore does not occur in School_L_Shoes or
    // School_R_Shoes.
    for (const char* school :
         {"School_L_Shoes", "School_L_Sliv", "School_R_Shoes", "School_R_Sliv", "School_Dress"})
        HideSlot(character, school);
}

// Expects the default look to be in place, since kinds without a choice are mostly skipped and
// keep what is already showing.
int restoreOutfit(SkeletonAnimation* character, const DressupKind& shown) {
    int shownItem = 0;
    for (const DressupKind& kind : table()) {
        // A reference to the global itself, so the assignment further down changes the stored
        // choice.
        int& value = *kind.choice;
        // Zero means nothing chosen. Only the hair band entry goes on with it, to show the flower.
        if (value == 0 && !kind.restoredWhenUnset) continue;
        // Placed after the skip, so unset socks leave the stored shoes alone.
        if (kind.clearedAtEntry) *kind.clearedAtEntry = 0;
        if (value != 0) {
            const int item = kind.itemOfValue(value);
            // Compares addresses, so shown must be an entry of this table; a copy would never
            // match and the result would stay 0.
            if (&kind == &shown) shownItem = item;
            // A stored shoes 1 (her default pair) is worn as the first pair of the cupboard, 11.
            value = kind.valueOfItem(item);
        }
        // Later kinds act on top of earlier ones: with shoes 3 and socks 5 both stored, the shoes
        // go on first and the socks then take them off.
        kind.wear(character, value);
    }
    // Counted from 1. The caller subtracts one, so 0 becomes slot -1, which itemAt answers with no
    // item.
    return shownItem;
}

// The result refers into lines or to the static empty string, so lines must outlive its use.
const std::string& pickLine(const std::vector<std::string>& lines) {
    static const std::string none;
    if (lines.size() == 1) return lines.front();
    // An empty result, meaning no index was drawn, gives the empty string instead of reading past
    // the list.
    std::optional<size_t> pick = randomIndex(lines.size());
    return pick ? lines[*pick] : none;
}
