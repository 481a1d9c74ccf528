/*
 * Makes keyboard listeners, handing each one over to the auto-release pool.
 */
#include "engine/runtime/EventListenerKeyboard.h"

#include "engine/core/Create.h"

namespace stage {

EventListenerKeyboard* EventListenerKeyboard::create() {
    return autoreleased(new EventListenerKeyboard());
}

}  // namespace stage
