/*
 * Holds the fixed data of the food menus and the lookups that read it. An activity number goes
 * through mealCategoryFor to become a category, and that category then selects a row in
 * mealCategory or, together with a dish number, an entry in dishAdjustment. Categories and dishes
 * count from 1 while the arrays count from 0, so a reader of the position arrays subtracts one.
 * Nothing here changes after start-up, so the references and pointers handed out stay valid while
 * the program runs.
 */
#include "activities/meals/MealMenu.h"

namespace {

// The row's place is its category number minus one, so rows cannot be reordered: juice, category
// 5, has to stay at index 4. Its empty braces leave its dish offsets without values of their own.
const std::array<MealCategory, 7> kCategories = {{
    {"Breakfast",
     "Select delicious breakfast.mp3",
     {"Give her some more food.mp3", "Give it to Kiroa.mp3", "She looks more hungry."},
     {{{98, 24}, {103, 19}, {101, 23}, {95, 12}, {100, 13}, {94, 13}, {103, 14}, {96, 14}}}},
    {"Fast Food",
     "Pick some tasty food.mp3",
     {"Fast food is so yummy.mp3", "Kiroa finds this really tasty.mp3", "Feed her some more.mp3",
      "Yummy food.mp3", "She is loving it.mp3"},
     {{{100, 16}, {94, 8}, {96, 18}, {97, 6}, {95, 17}, {100, 12}, {93, 9}, {95, 22}}}},
    {"Food",
     "Pick some tasty food.mp3",
     {"Choose some nice dishes.mp3", "aaaa1.mp3"},
     {{{96, 17}, {93, 11}, {94, 18}, {97, 15}, {90, 11}, {101, 14}, {93, 14}, {97, 13}}}},
    {"Fruit",
     "Select the fruits of your choice.mp3",
     {"Fruits are very healthy.mp3", "Kiroa loves it.mp3", "Kiroa likes fruits.mp3", "Perfect choices.mp3"},
     {{{90, 8}, {99, 7}, {94, 12}, {99, 8}, {105, 7}, {96, 12}, {86, 13}, {97, 16}}}},
    {"Juice",
     "Select some healthy juice.mp3",
     {"bbbbba.mp3", "These are her favourite healthy juices.mp3", "This will boost her energy.mp3"},
     {}},
    {"Special",
     "Select delicious breakfast.mp3",
     {"This looks so yummy.mp3", "This is perfect deserts.mp3", "Kiroa loves deserts.mp3",
      "Deserts are her favourite.mp3"},
     {{{100, 15}, {104, 9}, {93, 17}, {100, 17}, {93, 15}, {102, 10}, {99, 11}, {94, 19}}}},
    {"Vegatable",
     "Pick some nice vegetables.mp3",
     {"These are full of nutrients.mp3", ""},
     {{{96, 13}, {96, 13}, {91, 9}, {94, 14}, {88, 14}, {84, 12}, {104, 16}, {92, 6}}}},
}};

// An extra written without a rotation gets 0. Category 6, dish 8 has its first piece moved by
// (-30, 10) and two more pieces, turned by 25 and 30.
const std::vector<DishAdjustment> kAdjustments = {
    {1, 6, {10, -10}, nullptr, {{{50, -20}}}},
    {2, 4, {0, -10}, "Eating_Popup_2_44.png", {}},
    {2, 6, {0, 0}, "Eating_Used_2_64.png", {}},
    {2, 8, {0, 10}, "Eating_Used_2_82.png", {}},
    {4, 2, {-10, 0}, nullptr, {{{10, -30}}}},
    {4, 7, {-40, 0}, nullptr, {{{-10, -30}}}},
    {4, 8, {-40, 0}, nullptr, {{{10, -30}}}},
    {6, 8, {-30, 10}, nullptr, {{{-10, -20}, 25}, {{20, -10}, 30}}},
    {7, 4, {-30, 10}, nullptr, {{{-10, -30}, 25}}},
    {7, 5, {-30, 10}, nullptr, {{{-10, -20}, 25}}},
};

}  // namespace

// The numbers do not run in step: 23 gives category 4 and 24 gives 3, so subtracting 20 would swap
// those two menus. Activity 21 is served by the default.
int mealCategoryFor(int level) {
    switch (level) {
        case 22:
            return 2;
        case 23:
            return 4;
        case 24:
            return 3;
        case 25:
            return 5;
        case 26:
            return 6;
        case 27:
            return 7;
        default:
            return 1;
    }
}

const MealCategory& mealCategory(int category) {
    // Checked before the cast below, where category 0 would otherwise become a huge unsigned
    // index.
    if (category < 1 || category > static_cast<int>(kCategories.size())) category = 1;
    return kCategories[static_cast<size_t>(category - 1)];
}

const std::array<stage::Vec2, kDishCount> kDishJumpTargets = {
    {{327, 3}, {310, 3}, {340, 3}, {360, 3}, {400, 3}, {430, 3}, {450, 3}, {480, 3}}};

// Three rows of three, two and three places; dish 4 is index 3, the first of the middle row.
const std::array<stage::Vec2, kDishCount> kCupboardPlates = {
    {{137, 834}, {384, 834}, {626, 834}, {225, 581}, {558, 581}, {137, 330}, {384, 330}, {626, 330}}};

const std::array<stage::Vec2, kDishCount> kCupboardGlasses = {
    {{137, 786}, {384, 780}, {626, 786}, {225, 526}, {558, 526}, {137, 282}, {384, 282}, {626, 282}}};

// Returns the first match, so a second row for the same category and dish would have no effect.
// The pointer leads into the table itself and is not the caller's to delete.
const DishAdjustment* dishAdjustment(int category, int dish) {
    for (const DishAdjustment& a : kAdjustments)
        if (a.category == category && a.dish == dish) return &a;
    return nullptr;
}

const std::array<stage::Vec2, kDishCount> kDrinkingGlassPlaces = {
    {{401, 410}, {412, 411}, {351, 362}, {393, 373}, {436, 364}, {452, 379}, {370, 364}, {411, 411}}};
