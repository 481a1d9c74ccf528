#pragma once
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
class Sprite;
class Touch;
}  // namespace stage
class MoreAppBTNCommon;

// "Are You Sure You Want To Exit?" over a frozen scene. The caller adds it to
// its scene layer at z 100000 (kExitPopupZ) and calls PauseMethod(). Yes
// leaves for the level screen (banner and full-screen ad on the way) and stops
// the sound effects the popup paused; No removes the popup, resumes them, and
// the scene goes on exactly where it stopped.
class ExitPopUp : public stage::Layer {
public:
    static ExitPopUp* create();
    ~ExitPopUp() override;
    bool init() override;

    // Freezes every node of the running scene (timers, actions, listeners) and
    // the sound effects, then wakes the popup itself and adds its more-apps button.
    void PauseMethod();
    void ResumeMethod();
    void PauseAllActivity();
    void ResumeAllActivity();
    // Pauses (or resumes) `node` and then each of its descendants, in child order.
    static void pauseRecursive(stage::Node* node, bool pause);

    bool onTouchesBegan(stage::Touch* touch, stage::Event* event);
    void onKeyReleased(stage::KeyCode key, stage::Event* event);
    // Keeps Yes and No in their places: No stands where the more-apps button
    // would be while there is no promotion image.
    void update(float dt) override;

    void EnableKeyBack();

    stage::Sprite* dimmer = nullptr;  // "Complete_PopupBg.png"; the press waits run on it
    stage::Node* panel = nullptr;
    stage::Sprite* frame = nullptr;
    stage::Sprite* yesButton = nullptr;
    stage::Sprite* noButton = nullptr;
    stage::Label* question = nullptr;
    stage::EventListenerTouchOneByOne* touchListener = nullptr;
    stage::EventListenerKeyboard* keyListener = nullptr;

protected:
    ExitPopUp() = default;

private:
    MoreAppBTNCommon* m_more = nullptr;     // what this popup put into MoreBTNExit
    std::vector<unsigned> m_pausedEffects;  // what PauseMethod paused; Yes stops them

    void press(stage::Sprite* button, void (ExitPopUp::*action)());
    void yesAction();
    void noAction();
};

inline constexpr int kExitPopupZ = 100000;
// Everything of the popup draws above every other node (whose global z is 0).
inline constexpr float kExitPopupGlobalZ = 500;

// What the level button of an activity (and of the weekly screen) does when
// tapped: the button sound, the whole event dispatcher off, a 0.3 s press
// (each axis 0.1 below its scale and back),
// then the dispatcher on again and the exit popup added to `scene` at
// z 100000 with its PauseMethod(). `afterPause` runs last (unsquashed scenes
// squash the popup there).
void openExitPopupFromLevelButton(stage::Node* scene, stage::Node* levelButton,
                                  void (*afterPause)(ExitPopUp*) = nullptr);
