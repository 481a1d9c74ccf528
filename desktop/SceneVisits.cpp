#include "desktop/SceneVisits.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace desktop {

std::string SceneVisits::text() const {
    std::string out =
        "scene visits (entry: the worst frame from the request to the end of its transition):\n";
    double worstEntry = 0;
    std::string worstScene;
    char line[256];
    for (const Visit& v : m_visits) {
        std::snprintf(line, sizeof line, "  %-28s entry %7.2f ms, worst %7.2f ms, %ld frames\n",
                      v.scene.c_str(), v.entryMs, v.worstMs, v.frames);
        out += line;
        if (v.entryMs > worstEntry) worstEntry = v.entryMs, worstScene = v.scene;
    }
    std::snprintf(line, sizeof line, "worst scene entry: %.2f ms (%s); max RSS %.1f MB", worstEntry,
                  worstScene.empty() ? "none" : worstScene.c_str(), maxResidentMegabytes());
    return out + line;
}

double maxResidentMegabytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace desktop
