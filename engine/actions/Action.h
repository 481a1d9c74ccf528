#pragma once
#include "engine/core/Ref.h"

namespace stage {

class Node;

// A timed change of a node, run by the action manager once per frame.
// Lifecycle of one run: startWithTarget() → step(dt) every frame → stop()
// exactly once, when it ends, is stopped (by pointer, tag or stop-all) or its
// node is cleaned up. An action object may run again after stop() (repeats do
// that), but on one node at a time.
//
// Writing a custom action: derive from ActionInterval (duration 0 is allowed
// and finishes at its first step), override startWithTarget() (call the base
// first), update(t) for the progress 0..1, stop() for the stop hook (call the
// base last) and clone(). The stop hook runs on normal end, stop-all,
// stop-by-tag, stop-by-pointer and when the node is removed.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop();
    // Progress 0..1 of one run; eases may hand values outside [0, 1].
    virtual void update(float /*t*/) {}
    virtual float getDuration() const { return 0; }
    // A fresh copy (auto-released) with the same parameters, not started.
    virtual Action* clone() const = 0;
    // The action that undoes this one (auto-released), or nullptr for actions without one.
    virtual Action* reverse() const { return nullptr; }

    // Between startWithTarget() and stop().
    bool isRunning() const { return m_running; }
    Node* getTarget() const { return m_target; }
    // The node of the latest run; kept after stop(), unlike getTarget().
    Node* getOriginalTarget() const { return m_originalTarget; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

protected:
    // For create() factories: hands the new action to the auto-release pool.
    template <typename A>
    static A* autoreleased(A* action) {
        action->autorelease();
        return action;
    }
    // Composites call out to children whose call-backs may stop this action or
    // start it again; they compare this before and after to know they must return.
    unsigned runNumber() const { return m_runNumber; }
    bool stillRunning(unsigned run) const { return m_running && m_runNumber == run; }

    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;

private:
    bool m_running = false;
    unsigned m_runNumber = 0;
};

}  // namespace stage
