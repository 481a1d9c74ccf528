#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace stage {
class SkeletonAnimation;
}  // namespace stage

// The six dress-up catalogues as data: what the cupboard shows for each kind
// and what the character wears when one of its items is chosen. The dress-up
// choices (SelectedDress … SelectedHairband) are the only state that passes
// between the six activities and from one visit to the next.
struct DressupKind {
    int kind;                    // 1, 2, 4, 5, 6 or 7
    const char* picturePattern;  // item n shows this pattern with n
    int itemsPerPage;
    stage::Vec2 itemAnchor;
    const char* shelf;  // the cupboard shelf picture; nullptr: none
    stage::Vec2 shelfAt;
    std::vector<std::string> actionAnimations;  // the character's reaction, one at random
    std::array<float, 10> itemY;                // design y of items 1 to 10 (x is 142)
    int placedItems;                            // items given a place; the others stay parked
    float itemDrop;                             // screen points each placed item sits lower
    int* choice;                                // the dress-up global this kind writes
    int* clearedByChoice;                       // the global a choice sets to 0 (shoes and socks)
    int* clearedAtEntry;                        // the global its restore sets to 0
    bool restoredWhenUnset;                     // its restore runs for a choice of 0 too
    bool unchoosable;                           // the chosen item tapped again takes it off
    stage::Vec2 particleAt;                     // design
    std::vector<std::string> instructions;      // the spoken instruction, one at random
    std::vector<std::string> compliments;       // after a choice, one at random
    int (*valueOfItem)(int item);               // what the global stores for item n
    int (*itemOfValue)(int value);              // the item that shows a stored value
    void (*wear)(stage::SkeletonAnimation* character, int value);  // its slots for a value
};

inline constexpr int kDressupItems = 10;

// The kind a level plays: 12 → 1, 15 → 2, 16 → 4, 17 → 5, 13 → 6, 14 → 7;
// any other number → 4.
const DressupKind& dressupKindForLevel(int levelSelection);
// The six kinds in the order the outfit is restored at entry: 1, 2, 4, 5, 6, 7.
const std::vector<DressupKind>& dressupKinds();

// The character's own look before any choice: the default clothes, shoes and
// hair; every other piece (and the school clothes) hidden.
void wearDefaultLook(stage::SkeletonAnimation* character);

// Puts on the whole outfit of the six choices, kind by kind, as at entry
// (socks win over shoes; a stored shoes 1 becomes 11). Returns the item of
// `shown` that shows its stored choice (to be greyed), 0 for none; it may lie
// beyond the ten items.
int restoreOutfit(stage::SkeletonAnimation* character, const DressupKind& shown);

// One of `lines`, picked at random when there is more than one (no random
// value is drawn for a single line).
const std::string& pickLine(const std::vector<std::string>& lines);
