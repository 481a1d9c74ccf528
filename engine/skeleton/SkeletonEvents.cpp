#include "engine/skeleton/SkeletonEvents.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {
// A frame that spans more passes of a very short loop than this fires the
// keys of the last passes only (a stalled game must not flood its listener).
constexpr double kMostPasses = 64;
}  // namespace

void eventsPassed(const std::vector<SkeletonEvent>& keys, float duration, bool loop, float from, float to,
                  std::vector<const SkeletonEvent*>& out) {
    if (keys.empty() || !(to > from)) return;
    if (!loop || duration <= 0) {
        // Past the end of an animation that does not loop nothing is passed again.
        float end = duration > 0 ? std::min(to, duration) : to;
        for (const SkeletonEvent& k : keys)
            if (k.time > from && k.time <= end) out.push_back(&k);
        return;
    }
    // Pass n covers track times n·duration .. (n + 1)·duration; a key at the
    // very end of a pass is that pass's, not the next one's start.
    double d = duration;
    double first = std::max(0.0, std::floor(double(from) / d));
    double last = std::floor(double(to) / d);
    first = std::max(first, last - kMostPasses);
    for (double pass = first; pass <= last; ++pass) {
        for (const SkeletonEvent& k : keys) {
            double at = pass * d + double(k.time);
            if (at > double(from) && at <= double(to)) out.push_back(&k);
        }
    }
}

}  // namespace stage
