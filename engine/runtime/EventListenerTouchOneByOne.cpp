/*
 * Makes auto-released touch listeners and tells whether one has claimed a touch, matching by
 * serial, not id; a null touch is unclaimed.
 */
#include "engine/runtime/EventListenerTouchOneByOne.h"

#include <algorithm>

#include "engine/core/Create.h"
#include "engine/runtime/Touch.h"

namespace stage {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return touch && std::find(m_claimed.begin(), m_claimed.end(), touch->serial()) != m_claimed.end();
}

}  // namespace stage
