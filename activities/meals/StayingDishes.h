#pragma once

namespace stage {
class Sprite;
}

// Three fast-food dishes whose piece stays on its plate while it is carried.
// Dishes 4 and 6 are eaten in three bites, counted in the piece's opacity
// (255 none, 254, 253; the third bite leaves 252 and the plate goes); the
// piece shows the bitten picture. Dish 8 shows an empty wrapper while carried.
struct StayingDish {
    int dish;
    void (*picked)(stage::Sprite* piece);
    // After a bite: whether the plate stays for more.
    bool (*keepsPlate)(const stage::Sprite* piece);
    // Let go away from the mouth: the bite is given back.
    void (*givenBack)(stage::Sprite* piece);
};

// The rules of a fast-food dish that stays, or null for any other dish.
const StayingDish* stayingDish(int category, int dish);
