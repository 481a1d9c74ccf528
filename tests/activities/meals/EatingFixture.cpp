/*
 * Plays an eating visit through simulated touches. Opening a level stores the scene in `view`; the
 * cupboard, plate and piece lookups start from that pointer and give null when there is nothing to
 * find. One carry is three steps that share `finger`: pickFrom sets it, carryTo moves it, and
 * release lifts it where it last was. carryTo reads `view` and its carried sprite unchecked, so a
 * scene must be open and a pick made before it.
 */
#include "tests/activities/meals/EatingFixture.h"

#include "activities/meals/EatingItemSelection.h"
#include "activities/meals/EatingView.h"
#include "activities/meals/MealMenu.h"
#include "app/Globals.h"
#include "engine/scene/Sprite.h"

EatingView* EatingFixture::openEating(int level, float settle) {
    // As the level screen's tile does: the scene keeps the number it finds.
    LevelSelection = level;
    open(level);
    view = scene<EatingView>();
    advance(settle);
    return view;
}

EatingItemSelection* EatingFixture::cupboard() const {
    return view ? dynamic_cast<EatingItemSelection*>(view->cupboard()) : nullptr;
}

void EatingFixture::choose(int item) {
    EatingItemSelection* popup = cupboard();
    if (!popup) {
        ADD_FAILURE() << "no cupboard to choose dish " << item << " from";
        return;
    }
    // Dishes count from 1 and the array from 0, so dish 8 is dishes[7]; item 0 would wrap to a
    // huge index.
    tapOn(popup->dishes[static_cast<size_t>(item - 1)]);
}

void EatingFixture::closeCupboard() {
    if (EatingItemSelection* popup = cupboard()) tapOn(popup->closeButton);
    advance(0.5f);
}

EatingView* EatingFixture::serve(int level, std::initializer_list<int> items) {
    openEating(level);
    for (int item : items) choose(item);
    closeCupboard();
    return view;
}

stage::Sprite* EatingFixture::plate(int tag) const {
    return view ? view->plate(tag) : nullptr;
}

stage::Sprite* EatingFixture::piece(int tag, size_t index) const {
    stage::Sprite* p = plate(tag);
    if (!p || index >= p->getChildrenCount()) return nullptr;
    return dynamic_cast<stage::Sprite*>(p->getChildren()[index]);
}

void EatingFixture::pickFrom(int tag) {
    stage::Sprite* p = plate(tag);
    if (!p) {
        ADD_FAILURE() << "no plate " << tag;
        return;
    }
    finger = centreOf(p);
    downAt(finger);
}

void EatingFixture::carryTo(const stage::Vec2& centre) {
    const stage::Rect box = view->carriedFood->getBoundingBox();
    const stage::Vec2 fromPosition =
        stage::Vec2(box.getMidX(), box.getMidY()) - view->carriedFood->getPosition();
    // Solves centre = finger + carryOffset + fromPosition for the finger. fromPosition is the gap
    // between the sprite's position and the middle of its box, so the result holds whatever its
    // anchor is.
    finger = centre - fromPosition - view->carryOffset;
    moveTo(finger);
}

void EatingFixture::release() {
    upAt(finger);
}

void EatingFixture::feedFrom(int tag) {
    pickFrom(tag);
    carryTo(view->category == kJuiceCategory ? drinkingMouth() : eatingMouth());
    release();
    advance(1.1f);
}

stage::Vec2 EatingFixture::eatingMouth() {
    return {400, 580};
}

stage::Vec2 EatingFixture::drinkingMouth() {
    return {400, 500};
}

stage::Vec2 EatingFixture::awayFromMouth() {
    return {650, 700};
}
