#include "engine/runtime/EventListenerKeyboard.h"

namespace stage {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

}  // namespace stage
