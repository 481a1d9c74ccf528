#pragma once
#include "engine/actions/ActionInterval.h"

namespace stage {

// Moves a progress timer's percentage from one value to another over the
// duration, landing exactly on the end value. On any other node it does nothing.
class ProgressFromTo final : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    void update(float t) override;
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;

private:
    ProgressFromTo(float duration, float from, float to) : ActionInterval(duration), m_from(from), m_to(to) {}
    float m_from, m_to;
};

}  // namespace stage
