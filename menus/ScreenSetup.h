#pragma once
#include <string>

namespace stage {
class Layer;
class Sprite;
}  // namespace stage

// What a screen says about the head of its init: every menu screen and every
// activity starts the same way (the activities through ActivitySetup).
struct ScreenSetup {
    std::string name{};        // the layer's name, the screen's class name (replays read it)
    std::string screenName{};  // analytics screen, as the design spells it; empty sends none
    std::string background{};  // full-window image; empty: none
};

// The shared head: the layer's name, the analytics screen, the host's home
// popup and more-apps button hidden, and the background (centred, the
// background rule, z 0) when there is one. Returns the background, or none.
stage::Sprite* beginScreen(stage::Layer* layer, const ScreenSetup& setup);
// The background alone, for a screen that adds it later in its init.
stage::Sprite* addScreenBackground(stage::Layer* layer, const std::string& file);
