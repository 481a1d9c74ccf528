#pragma once
#include <functional>

#include "engine/actions/Action.h"

namespace stage {

// Every finite action: it lasts getDuration() seconds (0 allowed) and maps
// its elapsed time to a progress 0..1 for update(). Each step adds its dt, the
// first one included: an action run before a frame's tick (from a touch
// handler, or by a test between frames) has run 1 s after 60 frames of 1/60 s,
// like a scheduler timer. A run of duration 0 shows progress 1 at its first
// step and is done. Instant actions are the ones of duration 0.
class ActionInterval : public Action {
public:
    // Elapsed times within this of the duration count as the end, so that
    // frame steps summing to the duration in float do not need an extra frame.
    static constexpr double kTimeEpsilon = 1e-6;

    float getDuration() const override { return m_duration; }
    double getElapsed() const { return m_elapsed; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    // How sequences, spawns, repeats and eases drive their children: the
    // progress t, and whether this is the final update of the run (trailing
    // call-backs fire only then, even when an eased t touches 1 earlier).
    // Plain actions just see update(t).
    virtual void advance(float t, bool last);
    // True for a sequence that ends in a forever step: it only ends by being
    // stopped, and only step() drives that last part.
    virtual bool hasOpenEnd() const { return false; }

protected:
    explicit ActionInterval(float duration);

    float m_duration = 0;
    double m_elapsed = 0;
    bool m_stepped = false;  // in this run
};

// Waits; the timer of the game's sequences.
class DelayTime final : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override { return clone(); }

private:
    using ActionInterval::ActionInterval;
};

// Calls fn(value) with value going from `from` to `to` over the duration
// (exactly `to` at the end): a progress action without a subclass.
class ActionTween final : public ActionInterval {
public:
    using Func = std::function<void(float value)>;
    static ActionTween* create(float duration, float from, float to, Func fn);
    void update(float t) override;
    ActionTween* clone() const override;
    ActionTween* reverse() const override;

private:
    ActionTween(float duration, float from, float to, Func fn);
    float m_from, m_to;
    Func m_fn;
};

// A custom action made of call-backs instead of a subclass: start, progress
// and the stop hook (which runs on end, stop-all, stop-by-tag and removal).
class CustomAction final : public ActionInterval {
public:
    struct Hooks {
        std::function<void(Node* target)> start;
        std::function<void(Node* target, float t)> update;
        std::function<void(Node* target)> stop;
    };
    static CustomAction* create(float duration, Hooks hooks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    CustomAction* clone() const override;

private:
    CustomAction(float duration, Hooks hooks);
    Hooks m_hooks;
};

// Linear interpolation that lands exactly on b at t == 1 (the game compares
// end values exactly: scale == 1, opacity == 254).
inline float lerpExact(float a, float b, float t) {
    return t == 1.0f ? b : a + (b - a) * t;
}

}  // namespace stage
