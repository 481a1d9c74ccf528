#include "engine/runtime/EventListenerTouchOneByOne.h"

#include <algorithm>

#include "engine/runtime/Touch.h"

namespace stage {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return touch && std::find(m_claimed.begin(), m_claimed.end(), touch->serial()) != m_claimed.end();
}

}  // namespace stage
