#pragma once
#include "tests/support/ActivityFixture.h"

namespace stage {
class Sprite;
}  // namespace stage
class EatingItemSelection;
class EatingView;

// ActivityFixture with the kitchen's art (the meals manifest) and the
// character's skeleton (the dressing manifest), and steps of an eating visit
// in the scene's own coordinates.
class EatingFixture : public ActivityFixture {
protected:
    EatingFixture() : ActivityFixture({"meals", "dressing"}) {}

    // Opens the eating activity `level` and runs `settle` seconds (past its first second).
    EatingView* openEating(int level, float settle = 1.1f);
    EatingItemSelection* cupboard() const;
    // Taps dish `item` (1 to 8) in the cupboard.
    void choose(int item);
    // Taps the cupboard's close button and lets it go.
    void closeCupboard();
    // Opens `level`, chooses `items` in this order and closes the cupboard.
    EatingView* serve(int level, std::initializer_list<int> items);

    stage::Sprite* plate(int tag) const;
    stage::Sprite* piece(int tag, size_t index) const;
    // Puts the finger down on a plate's top piece (the first the scan tries).
    void pickFrom(int tag);
    // Moves the finger so that the carried food's centre is at `centre`.
    void carryTo(const stage::Vec2& centre);
    void release();
    // Picks from a plate, takes it to her mouth (the drinking one for juice)
    // and lets go; then waits out
    // the bite (1.1 s).
    void feedFrom(int tag);

    // Centres inside the mouth: where she eats, where she drinks, and a
    // point on neither.
    static stage::Vec2 eatingMouth();
    static stage::Vec2 drinkingMouth();
    static stage::Vec2 awayFromMouth();

    EatingView* view = nullptr;
    stage::Vec2 finger;
};
