#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

// The seven food menus of the eating activities as data, one row per menu,
// so each line can be read against the game's design. Categories run 1 to 7:
// 1 breakfast, 2 fast food, 3 food, 4 fruit, 5 juice, 6 special, 7 vegetables.

inline constexpr int kDishCount = 8;
inline constexpr int kJuiceCategory = 5;
inline constexpr int kFastFoodCategory = 2;

struct MealCategory {
    const char* name;         // shown in the cupboard's text box
    const char* instruction;  // spoken 1 s after entry
    // Compliments chosen by a random index; an empty line says nothing and
    // starts no cooldown.
    std::vector<std::string> compliments;
    // Where each dish stands on its cupboard plate (anchor bottom centre),
    // items 1 to 8; juice has no plates.
    std::array<stage::Vec2, kDishCount> dishOffsets;
};

// The category an activity number plays (any other number gives breakfast).
int mealCategoryFor(int level);
// The row of category 1 to 7 (any other value gives breakfast's).
const MealCategory& mealCategory(int category);

// --- the cupboard (design units, items 1 to 8 at index 0 to 7) ---
extern const std::array<stage::Vec2, kDishCount> kDishJumpTargets;
extern const std::array<stage::Vec2, kDishCount> kCupboardPlates;
extern const std::array<stage::Vec2, kDishCount> kCupboardGlasses;

// --- the tray ---
// An extra piece of a dish served in several: its place from the plate's
// centre (plate space) and its rotation.
struct ExtraPiece {
    stage::Vec2 fromCentre;
    float rotation = 0;
};
// How one dish differs when it is put on the tray.
struct DishAdjustment {
    int category;
    int dish;
    stage::Vec2 firstShift;  // moves the first piece
    const char* carried;     // the picture it shows while carried; null: its own
    std::vector<ExtraPiece> extras;
};
// The adjustment of a dish, or null for a dish served as it is.
const DishAdjustment* dishAdjustment(int category, int dish);

// Where a juice glass stands while she drinks it (design), glasses 1 to 8.
extern const std::array<stage::Vec2, kDishCount> kDrinkingGlassPlaces;
