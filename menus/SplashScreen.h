#pragma once
#include "engine/scene/Layer.h"

namespace stage {
class Scene;
}

// The first scene of every launch: the splash picture for 0.5 s, during
// which the weekly record rolls over when a new ISO week has begun; then the
// main screen. No listeners, no analytics screen.
class SplashScreen : public stage::Layer {
public:
    static stage::Scene* createScene();
    static SplashScreen* create();
    bool init() override;

    // The first stage of the weekly reset, then the main screen.
    void RunMyScene(float dt);

protected:
    SplashScreen() = default;
};
