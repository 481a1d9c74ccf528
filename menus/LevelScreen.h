#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/runtime/KeyCode.h"
#include "engine/scene/Layer.h"

namespace stage {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Scene;
class Sprite;
class Touch;
}  // namespace stage
class MoreAppBTNCommon;

// The 43 activities as picture tiles on a strip that scrolls sideways, then a
// tile for each scene without a number (the clothes cupboard); a tap on a
// tile starts that activity. Home leads to the main screen, the calendar
// to the weekly screen.
class LevelScreen : public stage::Layer {
public:
    static stage::Scene* createScene();
    static LevelScreen* create();
    bool init() override;

    // Replaces the running scene with a new scene of activity LevelSelection
    // (the activity table), through a 1 s circular fade (none for 18). An
    // unregistered number does nothing. A number outside 1 to 43 (a scene
    // without a number, LevelSelection 0) restarts the running scene's class
    // from the named table (its layer's name), or does nothing.
    static void replacePlayarea();
    // Replaces the running scene with a new scene from the named table,
    // through a 1 s circular fade; nothing for an unknown name.
    static void openNamedScene(const std::string& name);
    // The spoken reminder when the child is idle; its id goes to TagVocal.
    static void idleVocal();

    bool onTouchesBegan(stage::Touch* touch, stage::Event* event);
    void onTouchesMoved(stage::Touch* touch, stage::Event* event);
    void onTouchesEnded(stage::Touch* touch, stage::Event* event);
    void onKeyReleased(stage::KeyCode key, stage::Event* event);
    void EnableKeyBack();

    // The strip's x stays within these (a drag past them stops where it was).
    static constexpr float kStripMinX = -1130;
    static constexpr float kStripMaxX = 10;
    // A finger that moves this far sideways scrolls and never starts an activity.
    static constexpr float kScrollThreshold = 20;

    stage::Sprite* background = nullptr;  // runs the 1.6 s entry delay, during which touches are ignored
    stage::Sprite* homeButton = nullptr;
    stage::Sprite* calendarButton = nullptr;
    stage::Node* strip = nullptr;
    std::vector<stage::Vec2> tilePositions;  // 48, column by column, six rows from the top
    std::vector<stage::Sprite*> tiles;       // tile n at index n − 1
    // The scenes without a number, each on a tile of its own after tile 43:
    // "LevelScreen_Item_<name>.png".
    std::vector<std::pair<std::string, stage::Sprite*>> namedTiles;
    MoreAppBTNCommon* moreButton = nullptr;
    stage::EventListenerTouchOneByOne* touchListener = nullptr;
    stage::EventListenerKeyboard* keyListener = nullptr;
    stage::Vec2 touchPoint;
    stage::Vec2 touchBeganPoint;
    stage::Vec2 dragOffset;

protected:
    LevelScreen() = default;

private:
    void leaveBy(stage::Sprite* button, stage::Scene* (*next)());
    void switchInputOff();
    void pressTile(stage::Sprite* tile, std::function<void()> then);
};
