/*
 * Sets a progress timer's percentage from the interval's progress; both ends are fixed at
 * creation, so nothing is read from the node at the start.
 */
#include "engine/actions/ProgressFromTo.h"

#include "engine/scene/ProgressTimer.h"

namespace stage {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return autoreleased(new ProgressFromTo(duration, fromPercentage, toPercentage));
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target))
        timer->setPercentage(lerpExact(m_from, m_to, t));
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(m_duration, m_from, m_to);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    // Swapping the ends gives the exact way back.
    return create(m_duration, m_to, m_from);
}

}  // namespace stage
