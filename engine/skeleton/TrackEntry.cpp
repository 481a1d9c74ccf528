/*
 * Turns an entry's running track time into the time at which its clip is posed.
 */
#include "engine/skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace stage {

float TrackEntry::getAnimationTime() const {
    float duration = m_animation->duration;
    // Also keeps a zero duration away from fmod.
    if (duration <= 0) return 0;
    if (m_loop) return std::fmod(m_trackTime, duration);
    return std::min(m_trackTime, duration);
}

}  // namespace stage
