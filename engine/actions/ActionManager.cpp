/*
 * Keeps one Element per node, holding that node's action entries, and steps them all from
 * update(). m_elements owns the elements and gives the order, while m_targets maps a node to its
 * element for lookups. The remove calls go through detach(), which marks an entry and stops its
 * action, and then collect(), which erases marked entries and gives back the references. While
 * m_updating is set collect() does nothing, so indexes stay valid during the loop, and update()
 * calls it once the loop is over.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/EventLog.h"

namespace stage {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Stop hooks still run (a sound started by an action stops with it).
    removeAllActions();
    collect();
}

// A null target finds nothing, because addAction() refuses null nodes and so never makes null a
// key.
ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = m_targets.find(target);
    return it == m_targets.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logError("actions", "addAction given no action or no node");
        return;
    }
    if (action->isRunning()) {
        logError("actions", "an action already running cannot run a second time; run a clone()");
        return;
    }
    // This reference belongs to the entry and is given back in collect().
    action->retain();
    action->startWithTarget(target);
    // Looked up only after the start, since starting the action may itself run actions on this
    // node and so create the element.
    Element* element = find(target);
    if (!element) {
        // Held by pointer, so the raw pointers in m_targets stay valid when m_elements grows.
        m_elements.push_back(std::make_unique<Element>());
        element = m_elements.back().get();
        element->target = target;
        m_targets[target] = element;
    }
    // An element whose entries are all marked removed but not yet collected has live == 0 too, so
    // it takes the pause state afresh like a new one.
    if (element->live == 0) element->paused = paused;
    // During update() the stamp equals the running pass, which makes the loop skip the entry.
    // Outside it, the stamp is that of a finished pass: added after pass 7, the entry carries 7
    // and is stepped in pass 8.
    element->entries.push_back(Entry{action, m_pass});
    ++element->live;
}

// Marks and counts down before stop() runs, so a stop hook that removes the same action again
// finds it already removed, and counts read from the hook are up to date. The entry itself stays
// in place until collect().
void ActionManager::detach(Element& element, size_t index) {
    Entry& entry = element.entries[index];
    if (entry.removed) return;
    entry.removed = true;
    --element.live;
    m_garbage = true;
    // Copied out because the stop hook may run new actions, which can reallocate entries and leave
    // the reference dangling.
    Action* action = entry.action;
    if (action->isRunning()) action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    auto removeFrom = [&](Element* element) {
        if (!element) return false;
        for (size_t i = 0; i < element->entries.size(); ++i) {
            if (!element->entries[i].removed && element->entries[i].action == action) {
                detach(*element, i);
                return true;
            }
        }
        return false;
    };
    // The action's own target is tried first as the quick way; the scan over all elements covers
    // an action that is registered under another node.
    if (!removeFrom(find(action->getOriginalTarget()))) {
        for (size_t i = 0; i < m_elements.size(); ++i)
            if (removeFrom(m_elements[i].get())) break;
    }
    collect();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Element* element = find(target)) {
        for (size_t i = 0; i < element->entries.size(); ++i) {
            const Entry& e = element->entries[i];
            if (!e.removed && e.action->getTag() == tag) {
                detach(*element, i);
                break;
            }
        }
    }
    collect();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (Element* element = find(target)) {
        // Only what runs now: actions that stop hooks run are left alone.
        const size_t count = element->entries.size();
        for (size_t i = 0; i < count; ++i) {
            const Entry& e = element->entries[i];
            if (!e.removed && e.action->getTag() == tag) detach(*element, i);
        }
    }
    collect();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Element* element = find(target)) {
        // Counted before the first stop hook runs, so actions that hooks append to this node are
        // not removed. Entries already marked are skipped by detach().
        const size_t count = element->entries.size();
        for (size_t i = 0; i < count; ++i) detach(*element, i);
    }
    collect();
}

void ActionManager::removeAllActions() {
    // Nodes that get their first action from a stop hook lie beyond this count and keep it.
    const size_t elements = m_elements.size();
    for (size_t k = 0; k < elements; ++k) {
        Element* element = m_elements[k].get();
        const size_t count = element->entries.size();
        for (size_t i = 0; i < count; ++i) detach(*element, i);
    }
    collect();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Element* element = find(target)) {
        for (const Entry& e : element->entries)
            if (!e.removed && e.action->getTag() == tag) return e.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    // Uses live, not entries.size(), which still includes removed entries until they are
    // collected.
    return element ? element->live : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& element : m_elements) n += element->live;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // The pause flag lives in the element, so for a node without one nothing is remembered.
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    // A nested pass would raise m_pass, and the entries added earlier in the outer pass would no
    // longer be skipped by it.
    if (m_updating) {
        logError("actions", "action manager update called from inside an update; ignored");
        return;
    }
    const unsigned long pass = ++m_pass;
    ++m_updating;
    // Elements and entries are only freed by collect(), never during the loop;
    // both vectors may grow while call-backs run, so they are indexed afresh.
    for (size_t k = 0; k < m_elements.size(); ++k) {
        Element* element = m_elements[k].get();
        for (size_t i = 0; i < element->entries.size(); ++i) {
            // Tested before each entry, so an action that pauses its own node also holds back the
            // node's later actions in this same frame.
            if (element->paused) break;
            if (element->entries[i].removed || element->entries[i].added == pass) continue;
            Action* action = element->entries[i].action;
            action->step(dt);
            // The entry is read again because step() may have grown the vector or removed this
            // action. The action pointer is still valid even then, as its reference is held until
            // collect().
            if (!element->entries[i].removed && action->isDone()) detach(*element, i);
        }
    }
    // Has to come before collect(), which returns at once while the count is not zero.
    --m_updating;
    collect();
}

void ActionManager::collect() {
    if (m_updating || !m_garbage) return;
    // Cleared before the releases below, so that a removal made by a destructor can set it again
    // and be collected by its own nested call.
    m_garbage = false;
    std::vector<Action*> released;
    std::vector<std::unique_ptr<Element>> emptied;
    for (auto& element : m_elements) {
        auto& entries = element->entries;
        for (const Entry& e : entries)
            if (e.removed) released.push_back(e.action);
        entries.erase(
            std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.removed; }),
            entries.end());
        if (entries.empty()) {
            // The node is used only as a key here and not dereferenced, which matters because
            // nodes are not retained.
            m_targets.erase(element->target);
            // The move leaves a null pointer in m_elements, which the erase after the loop takes
            // out.
            emptied.push_back(std::move(element));
        }
    }
    m_elements.erase(std::remove(m_elements.begin(), m_elements.end(), nullptr), m_elements.end());
    // Released last: an action's destructor may free nodes, whose destructors call back in here.
    for (Action* a : released) a->release();
}

}  // namespace stage
