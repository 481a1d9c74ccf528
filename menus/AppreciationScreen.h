#pragma once
#include <array>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/runtime/KeyCode.h"
#include "engine/scene/Layer.h"

namespace stage {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class Node;
class Scene;
class ScrollView;
class Sprite;
class Touch;
}  // namespace stage

// The weekly record as a table: one row per activity, one cell per weekday
// with the picture of the praise text earned that day, or nothing. Reached
// from the level screen's calendar; its level button opens the exit popup.
// The class also owns the record's writer and the popup's entry point.
class AppreciationScreen : public stage::Layer {
public:
    static stage::Scene* createScene();
    static AppreciationScreen* create();
    bool init() override;

    // Stores `value` for today and the current activity (LevelSelection; the
    // `level` argument is not used), then flushes. Nothing is written for an
    // activity number outside 1 to 43.
    static void UpdateActivity(int level, int value);
    // Adds the appreciation popup to `parent` at z 10000 with tag 5689 (`level` is not used).
    static void addAppreciationScreen(stage::Node* parent, int level);

    bool onTouchesBegan(stage::Touch* touch, stage::Event* event);
    void onTouchesMoved(stage::Touch* touch, stage::Event* event);
    void onTouchesEnded(stage::Touch* touch, stage::Event* event);
    void onKeyReleased(stage::KeyCode key, stage::Event* event);
    void EnableKeyBack();

    // The activities by number (1 to 43) as the table names them.
    static const std::array<const char*, 43> kActivityNames;

    stage::Sprite* background = nullptr;
    stage::Sprite* levelButton = nullptr;
    stage::Label* header = nullptr;
    stage::ScrollView* scrollView = nullptr;
    std::vector<stage::Sprite*> rows;   // 43 row panels
    std::vector<stage::Sprite*> cells;  // 7 a row, Monday first
    stage::EventListenerTouchOneByOne* touchListener = nullptr;
    stage::EventListenerKeyboard* keyListener = nullptr;
    stage::Vec2 touchPoint;

protected:
    AppreciationScreen() = default;
};
