#include "engine/runtime/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/scene/Node.h"

namespace stage {

namespace {
// Frame times are sums of floats; a timer due within this margin runs now
// rather than a frame late.
constexpr double kEpsilon = 1e-5;
}  // namespace

struct Scheduler::Timer {
    const void* target = nullptr;
    std::string key;
    Callback fn;
    double interval = 0;
    double delay = 0;
    unsigned repeat = 0;
    unsigned executed = 0;
    double elapsed = 0;    // towards the next run
    double sinceLast = 0;  // what the call-back is told
    bool useDelay = false;
    bool paused = false;
    bool cancelled = false;
    unsigned long bornTick = 0;

    void restart(Callback f, float iv, unsigned rep, float d) {
        fn = std::move(f);
        interval = iv > 0 ? iv : 0;
        delay = d > 0 ? d : 0;
        repeat = rep;
        executed = 0;
        elapsed = 0;
        sinceLast = 0;
        useDelay = delay > 0;
        cancelled = false;
    }

    bool forever() const { return repeat == kRepeatForever; }

    // One run at most per tick. Returns after running fn (which may cancel this timer).
    void tick(double dt) {
        elapsed += dt;
        sinceLast += dt;
        double due = useDelay ? delay : interval;
        if (due > 0 && elapsed + kEpsilon < due) return;
        if (due > 0) {
            elapsed -= due;
            // Intervals shorter than a frame run once a frame; do not pile up a debt.
            if (interval > 0 && elapsed > interval) elapsed = std::fmod(elapsed, interval);
            if (elapsed < 0) elapsed = 0;
        } else {
            elapsed = 0;
        }
        useDelay = false;
        ++executed;
        float told = float(sinceLast);
        sinceLast = 0;
        if (!forever() && executed > repeat) cancelled = true;
        // A copy: the call-back may reschedule this very key and replace fn.
        Callback run = fn;
        run(told);
    }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    for (const auto& t : m_timers)
        if (t->target == target && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(Callback fn, const void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!fn) return;
    // A target that holds timers or an update keeps its pause state for new
    // ones; a target that holds none takes what the caller says.
    for (const auto& other : m_timers) {
        if (other->target == target && !other->cancelled) {
            paused = other->paused;
            break;
        }
    }
    for (const auto& u : m_updates) {
        if (u.target == target && !u.dead) {
            paused = u.paused;
            break;
        }
    }
    Timer* t = findTimer(key, target);
    if (t) {
        t->restart(std::move(fn), interval, repeat, delay);
        t->paused = paused;
    } else {
        auto timer = std::make_unique<Timer>();
        timer->target = target;
        timer->key = key;
        timer->restart(std::move(fn), interval, repeat, delay);
        timer->paused = paused;
        t = timer.get();
        m_timers.push_back(std::move(timer));
    }
    // Made during a tick, it first runs on the next one.
    t->bornTick = m_tick;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* t = findTimer(key, target)) {
        t->cancelled = true;
        m_needsSweep = true;
    }
    if (!m_updating) sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    Timer* t = findTimer(key, target);
    return t && !t->cancelled;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : m_timers) {
        if (t->target == target && !t->cancelled) {
            t->cancelled = true;
            m_needsSweep = true;
        }
    }
    unscheduleUpdate(static_cast<const Node*>(target));
    if (!m_updating) sweep();
}

void Scheduler::unscheduleAll() {
    for (auto& t : m_timers) t->cancelled = true;
    for (auto& u : m_updates) u.dead = true;
    m_needsSweep = true;
    if (!m_updating) sweep();
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    for (auto& u : m_updates) {
        if (u.target == target && !u.dead) return;
    }
    for (const auto& t : m_timers) {
        if (t->target == target && !t->cancelled) {
            paused = t->paused;
            break;
        }
    }
    m_updates.push_back({target, paused, false, m_tick});
}

void Scheduler::unscheduleUpdate(const Node* target) {
    for (auto& u : m_updates) {
        if (u.target == target && !u.dead) {
            u.dead = true;
            m_needsSweep = true;
        }
    }
    if (!m_updating) sweep();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return std::any_of(m_updates.begin(), m_updates.end(),
                       [&](const UpdateEntry& u) { return u.target == target && !u.dead; });
}

void Scheduler::pauseTarget(const void* target) {
    for (auto& t : m_timers)
        if (t->target == target) t->paused = true;
    for (auto& u : m_updates)
        if (u.target == target) u.paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    for (auto& t : m_timers)
        if (t->target == target) t->paused = false;
    for (auto& u : m_updates)
        if (u.target == target) u.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    bool any = false;
    for (const auto& t : m_timers) {
        if (t->target != target || t->cancelled) continue;
        if (!t->paused) return false;
        any = true;
    }
    for (const auto& u : m_updates) {
        if (u.target != target || u.dead) continue;
        if (!u.paused) return false;
        any = true;
    }
    return any;
}

size_t Scheduler::timerCount() const {
    return size_t(
        std::count_if(m_timers.begin(), m_timers.end(), [](const auto& t) { return !t->cancelled; }));
}

void Scheduler::sweep() {
    if (!m_needsSweep) return;
    m_timers.erase(
        std::remove_if(m_timers.begin(), m_timers.end(), [](const auto& t) { return t->cancelled; }),
        m_timers.end());
    m_updates.erase(
        std::remove_if(m_updates.begin(), m_updates.end(), [](const UpdateEntry& u) { return u.dead; }),
        m_updates.end());
    m_needsSweep = false;
}

void Scheduler::update(float dt) {
    ++m_tick;
    bool outer = !m_updating;
    m_updating = true;

    // Timers first. The vector may grow while call-backs run; entries made
    // during this tick carry this tick's number and wait for the next.
    for (size_t i = 0; i < m_timers.size(); ++i) {
        Timer* t = m_timers[i].get();
        if (t->cancelled || t->paused || t->bornTick == m_tick) continue;
        t->tick(dt);
        if (t->cancelled) m_needsSweep = true;
    }

    // Then the per-frame updates, by index: update() may add or remove entries.
    for (size_t i = 0; i < m_updates.size(); ++i) {
        UpdateEntry u = m_updates[i];
        if (u.dead || u.paused || u.bornTick == m_tick) continue;
        RefPtr<Node> keep(u.target);
        u.target->update(dt);
    }

    if (m_actionManager) m_actionManager->update(dt);

    if (outer) {
        m_updating = false;
        sweep();
    }
}

}  // namespace stage
