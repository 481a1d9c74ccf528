#pragma once
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace stage {

class Action;
class Node;

// Runs every node's actions once per frame (the scheduler ticks it after the
// timers).
// - Order: nodes in the order they got their first action, each node's
//   actions in the order they were run, so frames are deterministic.
// - An action is retained while it runs and removed when it ends; stop() is
//   called exactly once per run: at its end, or when it is removed by pointer,
//   by tag, by stop-all, or by the node's cleanup.
// - Removals take effect at once: the running-action count (which includes
//   paused and forever actions) drops right away, also in the middle of a frame.
// - Call-backs may remove their own node, stop other actions or run new ones
//   during update(); an action run during update() takes its first step in
//   the next frame.
// - Nodes are not retained: a node's destructor removes what it still runs.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`. `paused` is taken when the node has no
    // actions yet; otherwise the node's current pause state holds.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);  // the first one with this tag
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    // Freezes the node's actions as they are; resume goes on where they stood.
    // A node with no actions has nothing to freeze: actions it runs later run.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Entry {
        Action* action;       // retained until collected
        unsigned long added;  // update pass during which it was added
        bool removed = false;
    };
    struct Element {
        Node* target = nullptr;
        std::vector<Entry> entries;
        size_t live = 0;
        bool paused = false;
    };

    Element* find(const Node* target) const;
    // Marks the entry removed and runs the action's stop hook.
    void detach(Element& element, size_t index);
    // Frees removed entries and empty nodes, when no update is running.
    void collect();

    std::unordered_map<const Node*, Element*> m_targets;
    std::vector<std::unique_ptr<Element>> m_elements;  // insertion order
    unsigned long m_pass = 0;
    int m_updating = 0;
    bool m_garbage = false;
};

}  // namespace stage
