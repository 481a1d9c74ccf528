#pragma once
#include <array>
#include <string>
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
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace stage
class ArtAhead;
class HintAnimation;

// The reward on top of a finished activity: a character rises and holds up
// a hand; the child's high-five records today's result, then a panel pops up
// with a random praise text (read aloud), a replay button and a menu button.
// Added by AppreciationScreen::addAppreciationScreen (z 10000, tag 5689).
class AppreciationPopup : public stage::Layer {
public:
    static AppreciationPopup* create();
    bool init() override;
    // Asks for the popup's pictures and skeleton, so that they are ready when it shows.
    static void askForArtAhead(ArtAhead& art);

    // Keeps idle animations queued and runs the expression voice ("Dressup_").
    void RandomAnimation();

    bool onTouchesBegan(stage::Touch* touch, stage::Event* event);
    void onTouchesMoved(stage::Touch* touch, stage::Event* event);
    void onTouchesEnded(stage::Touch* touch, stage::Event* event);
    void onKeyReleased(stage::KeyCode key, stage::Event* event);

    void EnabledKeyBack();
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();
    void Tap_Sound();

    // The 20 praise texts, numbered 1 to 20.
    static const std::array<const char*, 20> kAppreciationTexts;
    // Where the hand is: a high-five counts only inside it.
    static constexpr stage::Rect kHighFiveRect{{292, 218}, {150, 150}};

    int appreciationNumber = 1;  // 1 to 20: the text shown and the value recorded
    stage::Node* timerNode = nullptr;
    stage::Sprite* dimmer = nullptr;
    stage::Node* panel = nullptr;
    stage::Sprite* rays = nullptr;
    stage::Sprite* panelBack = nullptr;
    stage::Label* textLabel = nullptr;
    stage::Sprite* replayButton = nullptr;
    stage::Sprite* menuButton = nullptr;
    HintAnimation* hint = nullptr;
    stage::SkeletonAnimation* character = nullptr;
    std::vector<std::string> idleAnimations;
    stage::EventListenerTouchOneByOne* touchListener = nullptr;
    stage::EventListenerKeyboard* keyListener = nullptr;
    stage::Vec2 touchPoint;

protected:
    AppreciationPopup() = default;

private:
    void highFive();
    void revealPanel();
};
