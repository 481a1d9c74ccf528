#pragma once
#include <functional>

#include "engine/runtime/EventListener.h"
#include "engine/runtime/KeyCode.h"

namespace stage {

class Event;

// Key presses and releases (the game only listens for the back key's release).
// Every listener that can hear gets the key, front-most first.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace stage
