#pragma once
#include "engine/actions/ActionInterval.h"

namespace stage {

// Runs an action `times` times in a row. A count of 0 does nothing for its
// (zero) duration; a count of -1 taken as unsigned is about four billion
// passes, practically forever. Each pass starts and stops the inner action once.
class Repeat final : public ActionInterval {
public:
    // Repeats of an action of no duration run all their passes in one step;
    // counts above this are cut to it (with a log line) so that no frame hangs.
    static constexpr unsigned kMaxInstantPasses = 100000;

    static Repeat* create(ActionInterval* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advance(float t, bool last) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    ActionInterval* getInnerAction() const { return m_inner; }
    unsigned getTimes() const { return m_times; }

private:
    Repeat(ActionInterval* action, unsigned times);
    bool finishPass(unsigned run);

    ActionInterval* m_inner;  // retained
    unsigned m_times;
    unsigned m_passes = 0;  // finished passes in this run
};

// Runs an action again and again until stopped. Time left over at the end of
// a pass carries into the next one, so a 1 s spin repeated keeps its pace.
// The running-action count of its node includes it for as long as it runs.
class RepeatForever final : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    float getDuration() const override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    ActionInterval* getInnerAction() const { return m_inner; }

private:
    explicit RepeatForever(ActionInterval* action);

    ActionInterval* m_inner;  // retained
};

}  // namespace stage
