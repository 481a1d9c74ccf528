/*
 * Keeps the bite count of a fast-food piece in its opacity and changes its picture to match.
 * stayingDish finds the row of functions for a dish: picked counts the bite as soon as the piece
 * is lifted, givenBack undoes it, and keepsPlate reads the count after a bite. Each picked
 * therefore needs exactly one outcome, eaten or given back.
 */
#include "activities/meals/StayingDishes.h"

#include <array>
#include <string>

#include "activities/meals/MealMenu.h"
#include "engine/scene/Sprite.h"

namespace {

// Bites taken so far, as the piece's opacity counts them.
int bitesOf(const stage::Sprite* piece) {
    // Relies on an untouched piece being at 255; any other fade on it would be read as bites.
    return 255 - piece->getOpacity();
}

void takeBite(stage::Sprite* piece) {
    piece->setOpacity(static_cast<uint8_t>(piece->getOpacity() - 1));
}

void giveBite(stage::Sprite* piece) {
    piece->setOpacity(static_cast<uint8_t>(piece->getOpacity() + 1));
}

bool threeBites(const stage::Sprite* piece) {
    // 254 and 253 keep the plate; the third bite leaves 252 and ends it.
    return piece->getOpacity() >= 253;
}

bool oneBite(const stage::Sprite*) {
    return false;
}

void dishFourPicked(stage::Sprite* piece) {
    takeBite(piece);
    // The count is read after the bite, so the first pick shows Eating_Popup_2_41.png.
    piece->setTexture("Eating_Popup_2_4" + std::to_string(bitesOf(piece)) + ".png");
}

void dishFourGivenBack(stage::Sprite* piece) {
    giveBite(piece);
    // With no bites left the name has no digit.
    if (piece->getOpacity() == 255)
        piece->setTexture("Eating_Popup_2_4.png");
    else
        piece->setTexture("Eating_Popup_2_4" + std::to_string(bitesOf(piece)) + ".png");
}

void dishSixPicked(stage::Sprite* piece) {
    takeBite(piece);
    piece->setTexture("Eating_Used_2_6" + std::to_string(bitesOf(piece)) + ".png");
}

void dishSixGivenBack(stage::Sprite* piece) {
    giveBite(piece);
    switch (piece->getOpacity()) {
        case 255:
            piece->setTexture("Eating_Popup_2_6.png");
            break;
        case 254:
            piece->setTexture("Eating_Used_2_61.png");
            break;
        case 253:
            piece->setTexture("Eating_Used_2_62.png");
            break;
        default:
            break;
    }
}

void dishEightPicked(stage::Sprite* piece) {
    // No bite is counted, as this dish is gone after one.
    piece->setTexture("Eating_Used_2_83.png");
}

void dishEightGivenBack(stage::Sprite* piece) {
    piece->setTexture("Eating_Used_2_8.png");
}

const std::array<StayingDish, 3> kStayingDishes = {{
    {4, &dishFourPicked, &threeBites, &dishFourGivenBack},
    {6, &dishSixPicked, &threeBites, &dishSixGivenBack},
    {8, &dishEightPicked, &oneBite, &dishEightGivenBack},
}};

}  // namespace

const StayingDish* stayingDish(int category, int dish) {
    if (category != kFastFoodCategory) return nullptr;
    for (const StayingDish& d : kStayingDishes)
        if (d.dish == dish) return &d;
    return nullptr;
}
