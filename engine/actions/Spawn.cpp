/*
 * Runs several interval actions side by side on one target. Construction stores each member's end
 * as a fraction of the longest duration; advance() rescales the common time to each member's own 0
 * to 1 and finishes a member when its end is passed. m_finished keeps finished members out of
 * later passes until startWithTarget() clears it for a new run.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/core/EventLog.h"

namespace stage {

Spawn* Spawn::create(const std::vector<ActionInterval*>& actions) {
    std::vector<ActionInterval*> members;
    for (ActionInterval* a : actions) {
        if (!a) continue;
        // The member is kept all the same, and its finite part takes part in the spawn.
        if (a->hasOpenEnd()) logError("actions", "a forever step inside a spawn never runs its forever part");
        members.push_back(a);
    }
    return autoreleased(new Spawn(std::move(members)));
}

Spawn::Spawn(std::vector<ActionInterval*> members) : ActionInterval(0), m_members(std::move(members)) {
    for (ActionInterval* m : m_members) {
        m->retain();
        m_duration = std::max(m_duration, m->getDuration());
    }
    // Members of 1 s and 4 s get ends 0.25 and 1.
    for (ActionInterval* m : m_members)
        m_ends.push_back(m_duration > 0 && m->getDuration() < m_duration ? m->getDuration() / m_duration
                                                                         : 1.0f);
    m_finished.assign(m_members.size(), false);
}

Spawn::~Spawn() {
    for (ActionInterval* m : m_members) m->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_finished.assign(m_members.size(), false);
}

void Spawn::advance(float t, bool last) {
    const unsigned run = runNumber();
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (m_finished[i]) continue;
        ActionInterval* m = m_members[i];
        if (!m->isRunning()) {
            m->startWithTarget(m_target);
            if (!stillRunning(run)) return;
        }
        const float end = m_ends[i];
        // An end of 1 does not count as passed, so the longest members finish only when last is
        // set and can follow an overshoot until then.
        const bool done = last || m->getDuration() <= 0 || (end <= t && end < 1.0f);
        if (!done) {
            // At t = 0.1 a member with end 0.25 is at 0.4 of its own run.
            m->advance(end > 0 ? t / end : 1.0f, false);
            if (!stillRunning(run)) return;
            continue;
        }
        m->advance(1.0f, true);
        if (!stillRunning(run)) return;
        if (m->isRunning()) m->stop();
        if (!stillRunning(run)) return;
        m_finished[i] = true;
    }
}

void Spawn::update(float t) {
    advance(t, t >= 1.0f);
}

void Spawn::stop() {
    for (ActionInterval* m : m_members)
        if (m->isRunning()) m->stop();
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    std::vector<ActionInterval*> copies;
    for (ActionInterval* m : m_members) copies.push_back(m->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<ActionInterval*> reversed;
    // Reversed members still all start together: a 1 s member beside a 4 s one runs back in the
    // first second.
    for (ActionInterval* m : m_members) {
        ActionInterval* r = m->reverse();
        if (!r) {
            logError("actions", "a spawn member has no reverse");
            return nullptr;
        }
        reversed.push_back(r);
    }
    return create(reversed);
}

}  // namespace stage
