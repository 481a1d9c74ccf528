#pragma once
#include <type_traits>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace stage {

// Runs its members at the same time; the duration is the longest member's.
// Shorter members finish at their own end and stay finished (an eased time
// that goes back does not restart them); members of no duration fire at the
// first step. create() takes members with or without a trailing nullptr, or
// a vector; nullptr members are skipped.
class Spawn final : public ActionInterval {
public:
    template <typename... Actions>
    requires(std::is_convertible_v<Actions, ActionInterval*>&&...) static Spawn* create(Actions... actions) {
        return create(std::vector<ActionInterval*>{static_cast<ActionInterval*>(actions)...});
    }
    static Spawn* create(const std::vector<ActionInterval*>& actions);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advance(float t, bool last) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    explicit Spawn(std::vector<ActionInterval*> members);

    std::vector<ActionInterval*> m_members;  // retained
    std::vector<float> m_ends;               // fractions of the duration
    std::vector<bool> m_finished;
};

}  // namespace stage
