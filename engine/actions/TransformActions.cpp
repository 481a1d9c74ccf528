/*
 * Interval actions that change a node's scale, rotation or skew. They share one pattern:
 * startWithTarget() reads the node's current value, and update() writes a value between that start
 * and the end for the given t. The To kinds hold a fixed end, while the By kinds work theirs out
 * from the start value on each run, so running one again builds on the last result. Clones carry
 * only the constructor arguments, never the captured start.
 */
#include "engine/actions/TransformActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace stage {

// --- ScaleTo --------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

// The start is read here rather than in create(), so an action that runs after another begins from
// what that one left behind.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    m_target->setScaleX(lerpExact(m_startX, m_endX, t));
    m_target->setScaleY(lerpExact(m_startY, m_endY, t));
}

ScaleTo* ScaleTo::clone() const {
    return create(m_duration, m_endX, m_endY);
}

// --- ScaleBy --------------------------------------------------------------------------

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleBy(duration, scaleX, scaleY));
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    // A scale of 0.5 with factor 3 ends at 1.5; a second run goes from 1.5 to 4.5.
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

void ScaleBy::update(float t) {
    m_target->setScaleX(lerpExact(m_startX, m_endX, t));
    m_target->setScaleY(lerpExact(m_startY, m_endY, t));
}

ScaleBy* ScaleBy::clone() const {
    return create(m_duration, m_byX, m_byY);
}

// Inverts the factors, so a factor of 2 becomes 0.5. Played after the original it leads back to
// the scale that one started from, within float rounding.
ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 has no inverse; it stays 0 rather than dividing by it.
    return create(m_duration, m_byX != 0 ? 1 / m_byX : 0, m_byY != 0 ? 1 / m_byY : 0);
}

// --- RotateTo -------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle) {
    return autoreleased(new RotateTo(duration, angle));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const float current = target->getRotation();
    // fmod keeps the sign of the current angle: 450 becomes 90 and -450 becomes -90.
    m_start = current > 0 ? std::fmod(current, 360.0f) : std::fmod(current, -360.0f);
    m_distance = m_angle - m_start;
    // From 350 to 10 the distance is -340, folded to 20. From 0 to 720 one fold leaves 360, a full
    // turn.
    if (m_distance > 180) m_distance -= 360;
    if (m_distance < -180) m_distance += 360;
}

// The last update lands on the angle as given (720 stays 720), which looks the
// same as where the turn got to.
void RotateTo::update(float t) {
    // Only a t of exactly 1 sets the given angle; an eased t of 1.05 still follows the line past
    // the end.
    m_target->setRotation(t == 1.0f ? m_angle : m_start + m_distance * t);
}

RotateTo* RotateTo::clone() const {
    return create(m_duration, m_angle);
}

// --- RotateBy -------------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float angle) {
    return autoreleased(new RotateBy(duration, angle));
}

// Unlike RotateTo, neither the start nor the distance is reduced: 350 turned by 20 ends at 370,
// and 720 makes two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    m_end = m_start + m_angle;
}

void RotateBy::update(float t) {
    m_target->setRotation(lerpExact(m_start, m_end, t));
}

RotateBy* RotateBy::clone() const {
    return create(m_duration, m_angle);
}

RotateBy* RotateBy::reverse() const {
    return create(m_duration, -m_angle);
}

// --- SkewTo / SkewBy ------------------------------------------------------------------

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return autoreleased(new SkewTo(duration, skewX, skewY));
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getSkewX();
    m_startY = target->getSkewY();
}

void SkewTo::update(float t) {
    m_target->setSkewX(lerpExact(m_startX, m_endX, t));
    m_target->setSkewY(lerpExact(m_startY, m_endY, t));
}

SkewTo* SkewTo::clone() const {
    return create(m_duration, m_endX, m_endY);
}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    return autoreleased(new SkewBy(duration, deltaX, deltaY));
}

// The ends are sums, not products: a skew of 5 with a delta of 10 goes to 15, and a second run
// goes to 25.
void SkewBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getSkewX();
    m_startY = target->getSkewY();
    m_endX = m_startX + m_deltaX;
    m_endY = m_startY + m_deltaY;
}

void SkewBy::update(float t) {
    m_target->setSkewX(lerpExact(m_startX, m_endX, t));
    m_target->setSkewY(lerpExact(m_startY, m_endY, t));
}

SkewBy* SkewBy::clone() const {
    return create(m_duration, m_deltaX, m_deltaY);
}

// Negating the deltas is enough, since the start is read again when the reversed action begins.
SkewBy* SkewBy::reverse() const {
    return create(m_duration, -m_deltaX, -m_deltaY);
}

}  // namespace stage
