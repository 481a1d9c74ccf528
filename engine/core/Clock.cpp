#include "engine/core/Clock.h"

namespace stage {

namespace {
bool g_fixed = false;
std::time_t g_start = 0;
double g_elapsed = 0;
}  // namespace

void setClockStart(std::time_t localEpoch) {
    g_fixed = true;
    g_start = localEpoch;
    g_elapsed = 0;
}

void useSystemClock() {
    g_fixed = false;
    g_elapsed = 0;
}

void advanceClock(double seconds) {
    g_elapsed += seconds;
}

std::time_t clockNow() {
    if (!g_fixed) return std::time(nullptr);
    return g_start + static_cast<std::time_t>(g_elapsed);
}

std::tm localTime() {
    std::time_t t = clockNow();
    std::tm out{};
    if (g_fixed) {
        // A fixed clock is given in local wall time already; read it back
        // without any time-zone shift so the weekday is what the test asked.
        gmtime_r(&t, &out);
    } else {
        localtime_r(&t, &out);
    }
    return out;
}

}  // namespace stage
