#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace stage {

class Action;
class Node;

// Runs every node's actions once per frame (the scheduler ticks it after the
// timers). An action is retained while it runs and removed when it ends; a
// node's running-action count includes paused and forever actions.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);  // the first one with this tag
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Element;
    std::unordered_map<const Node*, Element*> m_targets;
    std::vector<const Node*> m_order;  // insertion order, so frames are deterministic
    Element* m_current = nullptr;
    bool m_currentSalvaged = false;
};

}  // namespace stage
