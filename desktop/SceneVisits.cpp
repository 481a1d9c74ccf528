/*
 * Turns the recorded visits into a text report, picking the slowest entry and the highest settled
 * mean in the same pass, and reads the process's peak memory for the closing line.
 */
#include "desktop/SceneVisits.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace desktop {

std::string SceneVisits::text() const {
    std::string out =
        "scene visits (entry: the worst frame from the request to the end of its transition):\n";
    double worstEntry = 0, heaviestMean = 0;
    std::string worstScene, heaviestScene;
    char line[256];
    for (const Visit& v : m_visits) {
        std::snprintf(line, sizeof line,
                      "  %-28s entry %7.2f ms, worst %7.2f ms, mean %6.2f ms once in, %ld frames\n",
                      v.scene.c_str(), v.entryMs, v.worstMs, v.settledMeanMs(), v.frames);
        out += line;
        // Strictly greater, so the earlier of two equal visits is named; if no time is above 0 the
        // name stays empty and prints as "none".
        if (v.entryMs > worstEntry) worstEntry = v.entryMs, worstScene = v.scene;
        if (v.settledMeanMs() > heaviestMean) heaviestMean = v.settledMeanMs(), heaviestScene = v.scene;
    }
    std::snprintf(
        line, sizeof line,
        "worst scene entry: %.2f ms (%s); heaviest scene once in: %.2f ms a frame (%s); max RSS %.1f MB",
        worstEntry, worstScene.empty() ? "none" : worstScene.c_str(), heaviestMean,
        heaviestScene.empty() ? "none" : heaviestScene.c_str(), maxResidentMegabytes());
    return out + line;
}

double maxResidentMegabytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    // For example, 153600 becomes 150.0.
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace desktop
