/*
 * Moves a node in a straight line or along jump arcs, with the position computed from the start
 * and the progress rather than summed up step by step. The "To" actions hold their start fixed, so
 * a position set by others during the run is overwritten at the next update. The "By" actions
 * compare the node's position with the one they last set and shift their start by the difference,
 * which keeps outside moves.
 */
#include "engine/actions/MoveActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace stage {

// The fraction within the current jump goes into 4f(1 - f), which is 0 at take-off and 1 halfway.
// With height 100 and 2 jumps, t = 0.25 gives f = 0.5 and the full 100, and t = 0.5 gives f = 0, a
// landing. A negative t is wrapped into 0..1, so the arc keeps its sign.
float jumpArc(float t, float height, int jumps) {
    if (jumps <= 0 || t == 1.0f) return 0;
    float frac = std::fmod(t * static_cast<float>(jumps), 1.0f);
    if (frac < 0) frac += 1.0f;
    return height * 4.0f * frac * (1.0f - frac);
}

// --- MoveTo ---------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t) {
    m_target->setPosition(Vec2{lerpExact(m_start.x, m_end.x, t), lerpExact(m_start.y, m_end.y, t)});
}

MoveTo* MoveTo::clone() const {
    return create(m_duration, m_end);
}

// --- MoveBy ---------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    // Makes the first correction in update() count only moves made after the start.
    m_previous = m_start;
}

void MoveBy::update(float t) {
    // Whatever moved the node since the last update moves the start with it.
    const Vec2 current = m_target->getPosition();
    // With a start of x = 0 and a delta of 100, t = 0.25 puts the node at 25. If the game then
    // sets it to 65, the start shifts by 40, and t = 0.5 gives 40 + 50 = 90.
    m_start += current - m_previous;
    const Vec2 next = m_start + m_delta * t;
    m_target->setPosition(next);
    m_previous = next;
}

MoveBy* MoveBy::clone() const {
    return create(m_duration, m_delta);
}

MoveBy* MoveBy::reverse() const {
    return create(m_duration, -m_delta);
}

// --- JumpBy ---------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    m_previous = m_start;
}

void JumpBy::update(float t) {
    const Vec2 current = m_target->getPosition();
    m_start += current - m_previous;
    const Vec2 next = m_start + Vec2{m_delta.x * t, m_delta.y * t + jumpArc(t, m_height, m_jumps)};
    m_target->setPosition(next);
    // Stored with the arc included, so that the height of the jump is not taken for an outside
    // move at the next update.
    m_previous = next;
}

JumpBy* JumpBy::clone() const {
    return create(m_duration, m_delta, m_height, m_jumps);
}

JumpBy* JumpBy::reverse() const {
    // Only the travel is negated; the height keeps its sign, so the way back jumps in the same
    // direction.
    return create(m_duration, -m_delta, m_height, m_jumps);
}

// --- JumpTo ---------------------------------------------------------------------------

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

// The arc is 0 at t = 1, so it adds nothing to the end position.
void JumpTo::update(float t) {
    m_target->setPosition(Vec2{lerpExact(m_start.x, m_end.x, t),
                               lerpExact(m_start.y, m_end.y, t) + jumpArc(t, m_height, m_jumps)});
}

JumpTo* JumpTo::clone() const {
    return create(m_duration, m_end, m_height, m_jumps);
}

}  // namespace stage
