#pragma once
#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace stage {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace stage

// The host's cross-promotion button: hidden until the host has switched
// promotion on and its image is there, then a tap hands over to the host.
// The owner adds the layer and moves `button` to its place.
class MoreAppBTNCommon : public stage::Layer {
public:
    static MoreAppBTNCommon* create();
    bool init() override;

    // Each frame until the button shows: when the host wants the button and
    // `MoreAppPath` names a regular file that decodes as an image, the button
    // takes that image and shows; polling stops.
    void update(float dt) override;

    // Claims every touch without swallowing it, so the owner still sees it.
    bool onTouchesBegan(stage::Touch* touch, stage::Event* event);
    void onTouchesMoved(stage::Touch* touch, stage::Event* event);
    void onTouchesEnded(stage::Touch* touch, stage::Event* event);

    void EnableTouch();
    void DisableTouch();
    void Touch_Method(float seconds);

    stage::Sprite* button = nullptr;  // empty and parked at (100000, 100000) until the owner places it
    stage::EventListenerTouchOneByOne* touchListener = nullptr;
    stage::Vec2 touchPoint;

protected:
    MoreAppBTNCommon() = default;

private:
    // A path whose file did not decode, and the file's size and time then:
    // not decoded again until the host names another or the file changes.
    std::string m_refusedPath;
    std::string m_refusedStamp;
};
