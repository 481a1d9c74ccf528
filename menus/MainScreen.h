#pragma once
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
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace stage
class MoreAppBTNCommon;

// The home screen: a room with the character and a cat, an animated title,
// the play button to the level screen, the voice and music switches, the
// privacy link and the more-apps button. It also finishes the weekly reset
// the splash started.
class MainScreen : public stage::Layer {
public:
    static stage::Scene* createScene();
    static MainScreen* create();
    bool init() override;

    // Every frame: keeps idle animations queued on the character and the cat.
    void RandomAnimation();
    // The second stage of the weekly reset: "CurrentWeek", zeros for 1 to 46,
    // a flush, and only then "isResetUserInMain" false; input on again.
    void MaintainUserdefault();
    // Once per process, on the first main screen: the running scene squashes to 0.91.
    void ViewScaleFirstTime(float dt);

    bool onTouchesBegan(stage::Touch* touch, stage::Event* event);
    void onTouchesMoved(stage::Touch* touch, stage::Event* event);
    void onTouchesEnded(stage::Touch* touch, stage::Event* event);
    void onKeyReleased(stage::KeyCode key, stage::Event* event);
    void EnableKeyBack();
    void Tap_Sound();

    stage::Sprite* background = nullptr;
    stage::Sprite* jumper = nullptr;
    stage::Sprite* spinner = nullptr;
    stage::Sprite* rocker = nullptr;
    stage::Sprite* title = nullptr;
    stage::Sprite* playButton = nullptr;
    stage::Sprite* voiceSwitch = nullptr;
    stage::Sprite* captionsSwitch = nullptr;
    stage::Sprite* musicSwitch = nullptr;
    stage::SkeletonAnimation* character = nullptr;
    stage::SkeletonAnimation* cat = nullptr;
    std::vector<std::string> characterIdle;
    std::vector<std::string> catIdle;
    stage::Label* privacyLink = nullptr;
    MoreAppBTNCommon* moreButton = nullptr;
    stage::EventListenerTouchOneByOne* touchListener = nullptr;
    stage::EventListenerKeyboard* keyListener = nullptr;
    stage::Vec2 touchPoint;

protected:
    MainScreen() = default;

private:
    void createSprites();
    void startEntrance();
    void createSkeletons();
    void play();
};
