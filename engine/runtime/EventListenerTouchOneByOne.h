#pragma once
#include <functional>
#include <vector>

#include "engine/runtime/EventListener.h"

namespace stage {

class Event;
class Touch;

// One touch at a time. onTouchBegan claims the touch by returning true; only
// claimed touches are given moved, ended and cancelled. A swallowing listener
// that claims keeps the touch from the listeners behind it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }
    bool hasClaimed(const Touch* touch) const;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    friend class EventDispatcher;

    bool m_swallow = false;
    std::vector<unsigned long> m_claimed;  // serials of the touches this listener claimed
};

}  // namespace stage
