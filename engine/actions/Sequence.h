#pragma once
#include <type_traits>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace stage {

// Runs its steps one after the other; the duration is the sum of theirs.
//
// create() takes the steps as arguments, with or without a trailing nullptr
// (Sequence::create(a, b, c) and Sequence::create(a, b, c, nullptr) are the
// same), or a vector. A nullptr step (a factory that found nothing) is skipped.
//
// Rules the game relies on:
// - Zero-duration steps take no time: the step after them starts in the same frame.
// - Each step starts and stops once per run, in order; an instant step fires once.
// - Under an ease whose curve goes back (bounce, back) the sequence never
//   goes back to an earlier step: the running step holds its start until the
//   eased time passes it again. The last step receives eased times beyond 1
//   (a back-out move overshoots), but steps of no duration at the very end (the
//   trailing call-back) fire only at the real end of the run, exactly once.
// - A forever step (RepeatForever, or a sequence that ends in one) may be the
//   last step: "show after 2 s, then bob forever". Such a sequence ends only
//   when stopped, and only its own step() drives the forever part (an ease or
//   a repeat around it runs the finite part only). Steps after a forever step
//   never run and are dropped with a log line.
class Sequence final : public ActionInterval {
public:
    template <typename... Actions>
    requires(std::is_convertible_v<Actions, Action*>&&...) static Sequence* create(Actions... actions) {
        return create(std::vector<Action*>{static_cast<Action*>(actions)...});
    }
    static Sequence* create(const std::vector<Action*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    void update(float t) override;
    void advance(float t, bool last) override;
    bool hasOpenEnd() const override { return m_tail != nullptr; }
    Sequence* clone() const override;
    Sequence* reverse() const override;

    size_t getStepCount() const { return m_steps.size() + (m_tail ? 1 : 0); }

private:
    Sequence(std::vector<ActionInterval*> steps, Action* tail);
    size_t passedAt(float t) const;

    std::vector<ActionInterval*> m_steps;  // retained
    std::vector<float> m_starts, m_ends;   // fractions of the duration
    Action* m_tail = nullptr;              // retained; the forever step
    size_t m_passed = 0;                   // steps finished in this run
    bool m_tailStarted = false;
};

}  // namespace stage
