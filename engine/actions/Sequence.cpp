/*
 * Plays a list of actions one after another on a single target. Construction turns the step
 * durations into start and end fractions of the whole, and advance() maps the run's time onto
 * them, finishing passed steps before it touches the current one. m_passed is the shared cursor:
 * it only grows within a run, and stop() uses it to find the step that may be running. A trailing
 * forever step stays outside the fractions and is driven by step() once the finite part is over.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/core/EventLog.h"

namespace stage {

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    std::vector<ActionInterval*> steps;
    Action* tail = nullptr;
    for (Action* action : actions) {
        if (!action) continue;
        if (tail) {
            logError("actions", "a sequence step after a forever step never runs; dropped");
            break;
        }
        // A step that is no ActionInterval, or one with an open end such as a nested sequence with
        // its own tail, cannot be placed on the timeline and becomes the tail.
        auto* finite = dynamic_cast<ActionInterval*>(action);
        if (finite && !finite->hasOpenEnd())
            steps.push_back(finite);
        else
            tail = action;
    }
    return autoreleased(new Sequence(std::move(steps), tail));
}

Sequence::Sequence(std::vector<ActionInterval*> steps, Action* tail)
    : ActionInterval(0), m_steps(std::move(steps)), m_tail(tail) {
    double total = 0;
    for (ActionInterval* s : m_steps) {
        s->retain();
        total += s->getDuration();
    }
    if (m_tail) m_tail->retain();
    m_duration = static_cast<float>(total);

    // Steps from the last one with a duration onwards end exactly at 1, so
    // the trailing ones are reached only at the end.
    size_t lastTimed = m_steps.size();
    for (size_t i = 0; i < m_steps.size(); ++i)
        if (m_steps[i]->getDuration() > 0) lastTimed = i;
    // Durations 1, 0, 3, 0 give starts 0, 0.25, 0.25, 1 and ends 0.25, 0.25, 1, 1.
    double sum = 0;
    for (size_t i = 0; i < m_steps.size(); ++i) {
        const float start = total > 0 ? static_cast<float>(sum / total) : 0;
        sum += m_steps[i]->getDuration();
        float end = total > 0 ? static_cast<float>(sum / total) : 0;
        if (lastTimed < m_steps.size() && i >= lastTimed) end = 1.0f;
        m_starts.push_back(std::min(start, end));
        m_ends.push_back(end);
    }
}

Sequence::~Sequence() {
    for (ActionInterval* s : m_steps) s->release();
    if (m_tail) m_tail->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_passed = 0;
    m_tailStarted = false;
}

// An end of 1 is never counted, which leaves those steps to advance() with last set. With ends
// 0.25, 0.25, 1, a t of 0.25 gives 2.
size_t Sequence::passedAt(float t) const {
    size_t n = 0;
    while (n < m_ends.size() && m_ends[n] <= t && m_ends[n] < 1.0f) ++n;
    return n;
}

void Sequence::advance(float t, bool last) {
    const unsigned run = runNumber();
    // The maximum keeps the cursor from moving back when an eased t falls.
    const size_t target = last ? m_steps.size() : std::max(m_passed, passedAt(t));

    // Finish the running step and run through every step that t has passed.
    while (m_passed < target) {
        ActionInterval* s = m_steps[m_passed];
        // One long frame can pass a step that has not begun; it is still started here before it is
        // finished.
        if (!s->isRunning()) {
            s->startWithTarget(m_target);
            if (!stillRunning(run)) return;
        }
        s->advance(1.0f, true);
        if (!stillRunning(run)) return;
        if (s->isRunning()) s->stop();
        if (!stillRunning(run)) return;
        // Counted only after the step has stopped, so a stop() of the sequence from inside the
        // step still finds it at m_passed.
        ++m_passed;
    }
    if (last || m_passed >= m_steps.size()) return;

    // The step that t is in; steps of no duration wait here until t passes them.
    ActionInterval* s = m_steps[m_passed];
    if (s->getDuration() <= 0) return;
    if (!s->isRunning()) {
        s->startWithTarget(m_target);
        if (!stillRunning(run)) return;
    }
    const float width = m_ends[m_passed] - m_starts[m_passed];
    float local = width > 0 ? (t - m_starts[m_passed]) / width : 1.0f;
    // Only the first step sees local times below 0: with a width of 0.25, t = -0.05 becomes -0.2.
    if (m_passed > 0 && local < 0) local = 0;
    s->advance(local, false);
}

void Sequence::update(float t) {
    advance(t, t >= 1.0f);
}

void Sequence::step(float dt) {
    if (!m_tail) {
        ActionInterval::step(dt);
        return;
    }
    if (m_tailStarted) {
        m_tail->step(dt);
        return;
    }
    const unsigned run = runNumber();
    ActionInterval::step(dt);
    // The base isDone() is asked because the override stays false until the tail has started.
    if (!stillRunning(run) || !ActionInterval::isDone()) return;
    // The finite part is over: the forever step starts in this frame with the time left over.
    const double over = std::max(0.0, m_elapsed - m_duration);
    m_tailStarted = true;
    m_tail->startWithTarget(m_target);
    if (!stillRunning(run)) return;
    // With a finite part of 2 s and 2.05 s elapsed, the tail's first step is 0.05 s.
    m_tail->step(static_cast<float>(over));
}

bool Sequence::isDone() const {
    if (m_tail) return m_tailStarted && m_tail->isDone();
    return ActionInterval::isDone();
}

void Sequence::stop() {
    // Once all steps are finished m_passed equals the step count, hence the range check.
    if (m_passed < m_steps.size() && m_steps[m_passed]->isRunning()) m_steps[m_passed]->stop();
    if (m_tail && m_tail->isRunning()) m_tail->stop();
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    std::vector<Action*> copies;
    for (ActionInterval* s : m_steps) copies.push_back(s->clone());
    if (m_tail) copies.push_back(m_tail->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    if (m_tail) {
        logError("actions", "a sequence with a forever step has no reverse");
        return nullptr;
    }
    std::vector<Action*> reversed;
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
        ActionInterval* r = (*it)->reverse();
        if (!r) {
            logError("actions", "a sequence step has no reverse");
            return nullptr;
        }
        reversed.push_back(r);
    }
    return create(reversed);
}

}  // namespace stage
