/*
 * Keeps the list of listeners attached to nodes and hands touches and keys to them, front-most
 * node first. While the global switch is on, a dispatch picks the listeners of the right type
 * whose nodes are running, sorts them by the current draw order and checks each one again just
 * before its handler, since an earlier handler may have changed things. Touches are tracked by id
 * from began to ended or cancelled, while claims sit in the listeners by touch serial; both are
 * cleared in the dispatch that finishes the touch.
 */
#include "engine/runtime/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/EventLog.h"
#include "engine/render/DrawOrder.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace stage {

namespace {
// Walks up the parent chain. A node counts as inside itself, and a null node is inside nothing.
bool isInside(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}
}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// The listener is retained but the node is only a plain pointer, so a node's listeners must be
// removed before it is destroyed.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logError("events", "a listener needs a listener and a node");
        return;
    }
    if (listener->m_registered) {
        logError("events", "the listener is already registered");
        return;
    }
    listener->retain();
    listener->m_node = node;
    listener->m_registered = true;
    // Like timers and actions: a node whose listeners are frozen freezes the
    // new one too; a node without listeners gives it a live start.
    listener->m_paused = false;
    for (const EventListener* other : m_listeners) {
        if (other->m_node == node) {
            listener->m_paused = other->m_paused;
            break;
        }
    }
    // Added only after the search above, so the new listener cannot take its pause state from
    // itself.
    m_listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end()) return;
    m_listeners.erase(it);
    listener->m_registered = false;
    listener->m_node = nullptr;
    // Released last: this may be the final reference, so the fields must be reset first.
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
    // Collected first, because removeEventListener erases from the list and would invalidate a
    // loop over it.
    std::vector<EventListener*> gone;
    for (EventListener* l : m_listeners)
        if (l->m_node == node || (recursive && isInside(l->m_node, node))) gone.push_back(l);
    for (EventListener* l : gone) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all;
    // The member list is already empty when the releases start, so anything they set off finds no
    // half-removed entries.
    all.swap(m_listeners);
    for (EventListener* l : all) {
        l->m_registered = false;
        l->m_node = nullptr;
        l->release();
    }
}

void EventDispatcher::pauseEventListenersForTarget(const Node* node, bool recursive) {
    for (EventListener* l : m_listeners)
        if (l->m_node == node || (recursive && isInside(l->m_node, node))) l->m_paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node, bool recursive) {
    for (EventListener* l : m_listeners)
        if (l->m_node == node || (recursive && isInside(l->m_node, node))) l->m_paused = false;
}

// Paused and disabled listeners count too.
size_t EventDispatcher::listenerCount(const Node* node) const {
    return size_t(std::count_if(m_listeners.begin(), m_listeners.end(),
                                [&](const EventListener* l) { return l->m_node == node; }));
}

bool EventDispatcher::canHear(const EventListener* listener) const {
    return m_enabled && listener->m_registered && listener->m_enabled && !listener->m_paused &&
           listener->m_node && listener->m_node->isRunning();
}

std::vector<EventListener*> EventDispatcher::listenersInPriorityOrder(int type) const {
    std::vector<EventListener*> chosen;
    for (EventListener* l : m_listeners)
        if (int(l->m_type) == type && l->m_node && l->m_node->isRunning()) chosen.push_back(l);
    if (chosen.empty()) return chosen;

    // Rank by the frame's drawing order, hidden nodes included: last drawn hears first.
    std::unordered_map<const Node*, size_t> rank;
    Director* director = Director::getInstance();
    // The outgoing scene takes the low ranks and the running one continues after it. With 10
    // outgoing entries, the running scene's third entry gets 10 + 2 = 12, ahead of the whole old
    // scene.
    size_t base = 0;
    for (Scene* scene : {director->getOutgoingScene(), director->getRunningScene()}) {
        if (!scene) continue;
        std::vector<DrawEntry> order = collectDrawOrder(scene, true);
        for (size_t i = 0; i < order.size(); ++i) rank[order[i].node] = base + i;
        base += order.size();
    }
    // Shifted by one so that 0 is left for nodes found in neither scene; they hear last.
    auto rankOf = [&](const EventListener* l) {
        auto it = rank.find(l->m_node);
        return it == rank.end() ? size_t(0) : it->second + 1;
    };
    // Listeners of one node hear in the order they were added.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&](const EventListener* a, const EventListener* b) { return rankOf(a) > rankOf(b); });
    return chosen;
}

// Drops the claim from every touch listener, paused and disabled ones included.
void EventDispatcher::forgetTouch(unsigned long serial) {
    for (EventListener* l : m_listeners) {
        if (l->m_type != EventListener::Type::TouchOneByOne) continue;
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        t->m_claimed.erase(std::remove(t->m_claimed.begin(), t->m_claimed.end(), serial), t->m_claimed.end());
    }
}

// Tracking goes on even while the switch is off. A touch that begins then is recorded but claimed
// by nobody, so its later events reach no handler; one that ends then loses its claims without an
// ended call.
void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& glPoint) {
    RefPtr<Touch> touch;
    if (phase == TouchPhase::Began) {
        // A new touch-down on an id still held means its touch-up was lost.
        auto old = m_touches.find(id);
        if (old != m_touches.end()) {
            forgetTouch(old->second->serial());
            m_touches.erase(old);
        }
        touch = RefPtr<Touch>(Touch::create(id, glPoint));
        m_touches[id] = touch;
    } else {
        auto it = m_touches.find(id);
        if (it == m_touches.end()) return;  // no touch-down seen for it
        touch = it->second;
        touch->moveTo(glPoint);
    }
    bool finishing = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    // Taken out before the handlers run, so activeTouchCount no longer includes this touch when
    // they ask. The local reference keeps the object alive until the end.
    if (finishing) m_touches.erase(id);

    if (m_enabled) {
        std::vector<EventListener*> order = listenersInPriorityOrder(int(EventListener::Type::TouchOneByOne));
        // Holds a reference to each listener for the whole loop: a handler may remove listeners,
        // and canHear must still be able to read them. Listeners added by a handler are not in
        // this order and wait for the next event.
        std::vector<RefPtr<EventListener>> keep(order.begin(), order.end());
        Event event(Event::Type::Touch);
        for (EventListener* l : order) {
            // Checked one by one: a handler may switch anything off for the rest.
            if (!canHear(l)) continue;
            auto* t = static_cast<EventListenerTouchOneByOne*>(l);
            event.setCurrentTarget(t->m_node);
            if (phase == TouchPhase::Began) {
                if (!t->onTouchBegan) continue;
                bool claimed = t->onTouchBegan(touch.get(), &event);
                // A handler may have removed its own listener; no claim is recorded then, but a
                // swallowing listener still ends the round.
                if (claimed && t->m_registered) t->m_claimed.push_back(touch->serial());
                if (claimed && t->m_swallow) break;
            } else {
                if (!t->hasClaimed(touch.get())) continue;
                if (phase == TouchPhase::Moved) {
                    if (t->onTouchMoved) t->onTouchMoved(touch.get(), &event);
                } else if (phase == TouchPhase::Cancelled && t->onTouchCancelled) {
                    t->onTouchCancelled(touch.get(), &event);
                } else if (t->onTouchEnded) {
                    // A cancelled touch counts as ended for listeners without a cancel handler.
                    t->onTouchEnded(touch.get(), &event);
                }
                // Reached only with a claim, so a swallowing listener that did not claim this
                // touch lets it pass on.
                if (t->m_swallow) break;
            }
            if (event.isStopped()) break;
        }
    }
    // Claims go only now, because the loop above needs them to deliver the ended or cancelled
    // call.
    if (finishing) forgetTouch(touch->serial());
}

// Keys have no claims or swallowing; only stopPropagation keeps one from the listeners behind.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!m_enabled) return;
    std::vector<EventListener*> order = listenersInPriorityOrder(int(EventListener::Type::Keyboard));
    std::vector<RefPtr<EventListener>> keep(order.begin(), order.end());
    Event event(Event::Type::Keyboard);
    for (EventListener* l : order) {
        if (!canHear(l)) continue;
        auto* k = static_cast<EventListenerKeyboard*>(l);
        event.setCurrentTarget(k->m_node);
        if (pressed && k->onKeyPressed) k->onKeyPressed(key, &event);
        if (!pressed && k->onKeyReleased) k->onKeyReleased(key, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace stage
