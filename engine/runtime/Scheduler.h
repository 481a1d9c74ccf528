#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stage {

class ActionManager;
class Node;

// Runs timers and per-frame updates once per frame, then the action manager.
//
// Timers are keyed by (target, key). Interval 0 means every frame. `repeat`
// counts the runs after the first (kRepeatForever never stops). A positive
// delay postpones the first run; without one the first run comes after one
// interval (the next tick for interval 0). A timer never runs inside the call
// that schedules it: scheduleOnce with delay 0 fires on the next tick.
//
// Scheduling a key that is already scheduled on the same target keeps that one
// timer and gives it the new call-back, interval, repeat and delay, counted
// from now (the game reschedules idle timers with a fresh first delay this way).
//
// A call-back may unschedule itself or any other timer, or remove its node.
// At most one run per timer per tick; the remainder is carried over, so 0.2 s
// timers keep time (60 runs take 12 s) and sub-frame intervals run once a frame.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void schedule(Callback fn, const void* target, const std::string& key, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Timers and the per-frame update of the target.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    // Per-frame update(): Node::update(dt) every tick, in the order targets were added.
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(const Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // Freezes what the target has now (timers keep their remaining time).
    // Resuming thaws all of the target's. New timers and updates join the
    // target's state while it holds any (frozen with the frozen ones); on a
    // target that holds none they take the `paused` argument, so a frozen node
    // without timers still runs what it is given later (as actions do).
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    // True when the target has timers or an update and all of them are frozen.
    bool isTargetPaused(const void* target) const;

    // Ticked after the timers and updates of every frame.
    void setActionManager(ActionManager* manager) { m_actionManager = manager; }

    void update(float dt);
    size_t timerCount() const;  // live timers, for tests and the monkey run

private:
    struct Timer;
    struct UpdateEntry {
        Node* target = nullptr;
        bool paused = false;
        bool dead = false;
        unsigned long bornTick = 0;
    };
    Timer* findTimer(const std::string& key, const void* target) const;
    void sweep();

    std::vector<std::unique_ptr<Timer>> m_timers;  // in scheduling order, so frames are deterministic
    std::vector<UpdateEntry> m_updates;
    ActionManager* m_actionManager = nullptr;
    unsigned long m_tick = 0;
    bool m_updating = false;
    bool m_needsSweep = false;
};

}  // namespace stage
