#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace stage {

// Moves from where the node is at the start to `position`, landing exactly on it.
class MoveTo final : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

private:
    MoveTo(float duration, const Vec2& position) : ActionInterval(duration), m_end(position) {}
    Vec2 m_start, m_end;
};

// Moves by `delta`. Each update adds only its own share of the delta to the
// node's current position, so set-position calls made while it runs compose
// with it (bobbing arrows that the game re-places keep bobbing where they are).
class MoveBy final : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

private:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), m_delta(delta) {}
    Vec2 m_delta;
    Vec2 m_start, m_previous;
};

// Jumps `jumps` times of `height` while moving by `delta`; composes with
// set-position like MoveBy.
class JumpBy final : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

private:
    JumpBy(float duration, const Vec2& delta, float height, int jumps)
        : ActionInterval(duration), m_delta(delta), m_height(height), m_jumps(jumps) {}
    Vec2 m_delta;
    float m_height;
    int m_jumps;
    Vec2 m_start, m_previous;
};

// Jumps to `position`, landing exactly on it.
class JumpTo final : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override;

private:
    JumpTo(float duration, const Vec2& position, float height, int jumps)
        : ActionInterval(duration), m_end(position), m_height(height), m_jumps(jumps) {}
    Vec2 m_end;
    float m_height;
    int m_jumps;
    Vec2 m_start;
};

// The height of a jump arc at progress t: `jumps` parabolas of `height`, 0 at
// every landing.
float jumpArc(float t, float height, int jumps);

}  // namespace stage
