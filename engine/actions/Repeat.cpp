/*
 * Runs an inner action over and over, by count in Repeat and without end in RepeatForever. Repeat
 * maps its own progress to a number of finished passes plus a progress within the current one,
 * while RepeatForever steps the inner action in seconds and passes on what is left over. Both
 * start the inner action only when it is stepped and stop it between passes. Any call into the
 * inner action may end the outer run through a call-back, so the run number is taken first and
 * checked after such calls.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/EventLog.h"

namespace stage {

namespace {
// Passes that one frame may run for an inner action much shorter than a frame.
constexpr int kMaxPassesPerStep = 1000;
}  // namespace

// --- Repeat ---------------------------------------------------------------------------

Repeat* Repeat::create(ActionInterval* action, unsigned times) {
    if (!action) {
        logError("actions", "repeat given no action");
        return nullptr;
    }
    // Only a log line: the repeat is still created.
    if (action->hasOpenEnd()) logError("actions", "a repeated sequence never runs its forever step");
    if (action->getDuration() <= 0 && times > kMaxInstantPasses) {
        logError("actions",
                 "repeat of an instant action cut to " + std::to_string(kMaxInstantPasses) + " passes");
        times = kMaxInstantPasses;
    }
    return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(ActionInterval* action, unsigned times)
    : ActionInterval(static_cast<float>(static_cast<double>(action->getDuration()) * times)),
      m_inner(action),
      m_times(times) {
    m_inner->retain();
}

Repeat::~Repeat() {
    m_inner->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_passes = 0;
}

// Runs the current pass to its end; false when that stopped this repeat.
bool Repeat::finishPass(unsigned run) {
    // The inner action is not running yet when a long frame skips over a whole pass; starting it
    // here lets it run in full all the same.
    if (!m_inner->isRunning()) {
        m_inner->startWithTarget(m_target);
        if (!stillRunning(run)) return false;
    }
    // Brings the inner action to its exact end before it is stopped, even if no frame fell on that
    // moment.
    m_inner->advance(1.0f, true);
    if (!stillRunning(run)) return false;
    if (m_inner->isRunning()) m_inner->stop();
    if (!stillRunning(run)) return false;
    ++m_passes;
    return true;
}

void Repeat::advance(float t, bool last) {
    if (m_times == 0) return;
    const unsigned run = runNumber();
    // With 3 times, t = 0.5 gives p = 1.5: one pass is finished and the inner action stands at
    // 0.5. An eased t = 1.1 that is not last gives 3.3, where the cap at 2 finished passes hands
    // 1.3 to the third.
    const double p = static_cast<double>(t) * m_times;
    unsigned target = m_times;
    if (!last) {
        // The final pass ends only with the run, so it may take eased times beyond 1.
        const double whole = std::floor(std::max(0.0, p));
        target = static_cast<unsigned>(std::min(whole, static_cast<double>(m_times - 1)));
        // Finished passes are not undone when eased progress runs backwards.
        target = std::max(target, m_passes);
    }
    while (m_passes < target)
        if (!finishPass(run)) return;
    if (last || m_passes >= m_times) return;

    if (!m_inner->isRunning()) {
        m_inner->startWithTarget(m_target);
        if (!stillRunning(run)) return;
    }
    float local = static_cast<float>(p - m_passes);
    // Progress that falls back behind a finished pass holds the current pass at its start: p = 0.9
    // after one pass would give -0.1. In the first pass a negative value is let through, for
    // easing that dips below the start.
    if (m_passes > 0 && local < 0) local = 0;
    m_inner->advance(local, false);
}

void Repeat::update(float t) {
    advance(t, t >= 1.0f);
}

void Repeat::stop() {
    // Stopped first, so the inner action's stop hook runs before this run ends.
    if (m_inner->isRunning()) m_inner->stop();
    ActionInterval::stop();
}

Repeat* Repeat::clone() const {
    return create(m_inner->clone(), m_times);
}

Repeat* Repeat::reverse() const {
    ActionInterval* r = m_inner->reverse();
    // An inner action without a reverse makes the whole repeat irreversible, reported as null.
    return r ? create(r, m_times) : nullptr;
}

// --- RepeatForever --------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logError("actions", "repeat-forever given no action");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

RepeatForever::RepeatForever(ActionInterval* action) : m_inner(action) {
    m_inner->retain();
}

RepeatForever::~RepeatForever() {
    m_inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Clears a pass still open, so that step() begins this run with a fresh start.
    if (m_inner->isRunning()) m_inner->stop();
}

void RepeatForever::step(float dt) {
    const unsigned run = runNumber();
    // Such an action is done as soon as it is stepped, so the carry-over loop below would run up
    // to its limit in each frame.
    if (m_inner->getDuration() <= 0 && !m_inner->hasOpenEnd()) {
        // A pass of no duration: one pass a frame.
        if (m_inner->isRunning()) {
            m_inner->stop();
            if (!stillRunning(run)) return;
        }
        m_inner->startWithTarget(m_target);
        if (!stillRunning(run)) return;
        m_inner->step(0);
        return;
    }
    if (!m_inner->isRunning()) {
        m_inner->startWithTarget(m_target);
        if (!stillRunning(run)) return;
    }
    m_inner->step(dt);
    for (int pass = 0; stillRunning(run) && m_inner->isDone() && pass < kMaxPassesPerStep; ++pass) {
        // For an inner action of 1 s that stands at 1.05 s, the next pass begins with 0.05 s. A
        // frame of 0.25 s over an action of 0.1 s ends two passes and leaves the third at about
        // 0.05 s.
        const double over = std::max(0.0, m_inner->getElapsed() - m_inner->getDuration());
        m_inner->stop();
        // The stop hook may have ended this run; starting the inner action again would then leave
        // it running without its repeat.
        if (!stillRunning(run)) return;
        m_inner->startWithTarget(m_target);
        if (!stillRunning(run)) return;
        m_inner->step(static_cast<float>(over));
    }
}

void RepeatForever::stop() {
    if (m_inner->isRunning()) m_inner->stop();
    Action::stop();
}

float RepeatForever::getDuration() const {
    return std::numeric_limits<float>::infinity();
}

RepeatForever* RepeatForever::clone() const {
    return create(m_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? create(r) : nullptr;
}

}  // namespace stage
