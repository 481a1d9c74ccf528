#pragma once
#include <array>

#include "activities/meals/MealMenu.h"
#include "engine/runtime/KeyCode.h"
#include "engine/scene/Layer.h"

namespace stage {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace stage

// The food cupboard of the eating activities: a full-screen popup over the
// eating scene with eight dishes of one category on three shelves. Each tap
// on a dish sends a copy jumping into the basket and asks the parent (a
// PlateReceiver) for a plate of it; the close button takes the popup away.
// Its touch listener swallows every touch, so nothing under it reacts.
class EatingItemSelection : public stage::Layer {
public:
    static EatingItemSelection* create();
    bool init() override;

    // The dishes of one category (1 to 7); called right after adding the popup.
    void createPanelItem(int category);

    bool onTouchesBegan(stage::Touch* touch, stage::Event* event);
    void onTouchesMoved(stage::Touch*, stage::Event*) {}
    void onTouchesEnded(stage::Touch*, stage::Event*) {}
    void onKeyReleased(stage::KeyCode, stage::Event*) {}
    void EnabledKeyBack();

    stage::EventListenerKeyboard* keyListener = nullptr;
    stage::EventListenerTouchOneByOne* touchListener = nullptr;
    stage::Vec2 touchPoint;
    stage::Sprite* popupBackground = nullptr;
    std::array<stage::Sprite*, 3> shelves{};
    stage::Sprite* basketBack = nullptr;
    stage::Sprite* basketFront = nullptr;
    stage::Sprite* textBox = nullptr;
    stage::Sprite* closeButton = nullptr;
    std::array<stage::Sprite*, kDishCount> dishes{};  // items 1 to 8; glasses for juice
    std::array<stage::Sprite*, kDishCount> plates{};  // under the dishes; none for juice
    int category = 0;

    // Where the eating scene keeps the cupboard, and at which z.
    static constexpr int kTag = 2373;
    static constexpr int kZ = 10000;

private:
    void chooseDish(size_t index);
    void close();
};
