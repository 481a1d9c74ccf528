#pragma once
#include "engine/core/Ref.h"

namespace stage {

class Node;

// A listener attached to a node with scene-graph priority: nodes drawn in
// front hear first. It hears nothing while disabled, while its node is paused
// or not in a running scene, or while the dispatcher's global switch is off.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return m_type; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    Node* getAssociatedNode() const { return m_node; }
    bool isRegistered() const { return m_registered; }
    bool isPaused() const { return m_paused; }

protected:
    explicit EventListener(Type type) : m_type(type) {}
    friend class EventDispatcher;

    Type m_type;
    bool m_enabled = true;
    bool m_paused = false;
    bool m_registered = false;
    Node* m_node = nullptr;
};

}  // namespace stage
