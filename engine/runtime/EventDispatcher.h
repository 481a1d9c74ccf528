#pragma once
#include <map>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/runtime/KeyCode.h"

namespace stage {

class EventListener;
class Node;
class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Delivers touches and keys to listeners attached to nodes, front-most node
// first (the reverse of the draw order, global z included). Listeners are not
// bound to their node's area: every listener that can hear sees every touch,
// and the game does its own hit tests.
//
// The global switch (setEnabled) belongs to the game: while it is off, nobody
// hears anything and what arrives is lost, not queued. A touch claimed before
// stays claimed, so its later events arrive once the switch is on again.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher retains the listener until it is removed (or its node is cleaned up).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    void removeAllEventListeners();
    // Freezes the node's listeners that exist now. A listener added later to a
    // node with frozen listeners is frozen too; on a node with none it hears.
    void pauseEventListenersForTarget(const Node* node, bool recursive = false);
    void resumeEventListenersForTarget(const Node* node, bool recursive = false);
    size_t listenerCount(const Node* node) const;

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // Platform side (the director calls these with queued input at the start of a frame).
    void dispatchTouch(TouchPhase phase, int id, const Vec2& glPoint);
    void dispatchKey(KeyCode key, bool pressed);
    // Fingers down now, by id.
    size_t activeTouchCount() const { return m_touches.size(); }

private:
    std::vector<EventListener*> listenersInPriorityOrder(int type) const;
    bool canHear(const EventListener* listener) const;
    void forgetTouch(unsigned long serial);

    std::vector<EventListener*> m_listeners;  // in registration order
    std::map<int, RefPtr<Touch>> m_touches;
    bool m_enabled = true;
};

}  // namespace stage
