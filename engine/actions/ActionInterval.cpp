/*
 * Turns frame times into progress: step() adds up the elapsed seconds, works out t and whether
 * this is the last update, and hands both to advance(), which by default calls update(), where
 * subclasses do their work. startWithTarget() clears the elapsed time, so one object can run again
 * from zero. Copies and reverses are built from the parameters only and begin unstarted.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace stage {

// --- ActionInterval ---------------------------------------------------------------

ActionInterval::ActionInterval(float duration) : m_duration(duration > 0 ? duration : 0) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
    m_stepped = false;
}

void ActionInterval::step(float dt) {
    m_stepped = true;
    // A negative dt counts as 0, so the elapsed time never runs backwards.
    m_elapsed += dt > 0 ? dt : 0;
    const bool last = m_elapsed + kTimeEpsilon >= m_duration;
    // A duration of 0 always makes `last` true, so the division is never by zero; 0.2 s of 0.5 s
    // gives 0.4.
    const float t = last ? 1.0f : std::clamp(static_cast<float>(m_elapsed / m_duration), 0.0f, 1.0f);
    advance(t, last);
}

bool ActionInterval::isDone() const {
    // Without m_stepped an action of duration 0 would count as done before its first step and
    // could end without doing its work.
    return m_stepped && m_elapsed + kTimeEpsilon >= m_duration;
}

void ActionInterval::advance(float t, bool /*last*/) {
    update(t);
}

// --- DelayTime ------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

DelayTime* DelayTime::clone() const {
    return create(m_duration);
}

// --- ActionTween ----------------------------------------------------------------------

ActionTween::ActionTween(float duration, float from, float to, Func fn)
    : ActionInterval(duration), m_from(from), m_to(to), m_fn(std::move(fn)) {}

ActionTween* ActionTween::create(float duration, float from, float to, Func fn) {
    return autoreleased(new ActionTween(duration, from, to, std::move(fn)));
}

void ActionTween::update(float t) {
    if (m_fn) m_fn(lerpExact(m_from, m_to, t));
}

ActionTween* ActionTween::clone() const {
    return create(m_duration, m_from, m_to, m_fn);
}

ActionTween* ActionTween::reverse() const {
    return create(m_duration, m_to, m_from, m_fn);
}

// --- CustomAction ---------------------------------------------------------------------

CustomAction::CustomAction(float duration, Hooks hooks)
    : ActionInterval(duration), m_hooks(std::move(hooks)) {}

CustomAction* CustomAction::create(float duration, Hooks hooks) {
    return autoreleased(new CustomAction(duration, std::move(hooks)));
}

void CustomAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_hooks.start) m_hooks.start(target);
}

void CustomAction::update(float t) {
    if (m_hooks.update) m_hooks.update(m_target, t);
}

void CustomAction::stop() {
    Node* target = m_target;
    // The hook comes before the base call, which clears m_target, so it runs while the action
    // still has its node.
    if (m_hooks.stop) m_hooks.stop(target);
    ActionInterval::stop();
}

CustomAction* CustomAction::clone() const {
    return create(m_duration, m_hooks);
}

}  // namespace stage
