#pragma once
#include "engine/core/Ref.h"

namespace stage {

class Node;

// A timed change of a node, run by the action manager once per frame.
// Lifecycle: startWithTarget() → step(dt) every frame → stop() once, when it
// ends, is stopped (by pointer, tag or stop-all) or its node is cleaned up.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target) { m_target = target; }
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Stop hook: custom actions release what they hold here (a sound, say).
    virtual void stop() { m_target = nullptr; }
    // Progress 0..1 for interval actions; composites and eases drive children through it.
    virtual void update(float /*t*/) {}
    virtual float getDuration() const { return 0; }

    Node* getTarget() const { return m_target; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

protected:
    Node* m_target = nullptr;
    int m_tag = kInvalidTag;
};

}  // namespace stage
