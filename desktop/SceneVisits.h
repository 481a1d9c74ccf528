#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace desktop {

// Frame times per scene visit, for --stats: what a player feels when a scene
// comes in (the frame that asks for it through the end of its transition) and
// at its worst while it runs. Frames are whole frames: logic, draw list,
// render and present.
class SceneVisits {
public:
    struct Visit {
        std::string scene;  // the main layer's name, as replays name it
        long frames = 0;
        double entryMs = 0;  // the worst frame from the request to the end of the transition in
        double worstMs = 0;  // the worst frame of the whole visit, entry included
        // Frames once the scene is in (after its entry): how long one takes
        // as the scene runs, the figure of a scene's steady cost.
        long settledFrames = 0;
        double settledMs = 0;  // their sum
        double settledMeanMs() const { return settledFrames ? settledMs / double(settledFrames) : 0; }
    };

    // One frame: how long it took, the running scene's identity (a new one
    // starts a visit), its name (asked only for a new one) and whether a
    // transition still runs.
    template <class NameOf>
    void add(double ms, const void* scene, bool inTransition, NameOf nameOf) {
        if (scene != m_scene) {
            m_scene = scene;
            Visit v;
            v.scene = scene ? nameOf() : "(none)";
            // The frame before made the scene (its factory ran in it).
            v.entryMs = v.worstMs = m_lastMs;
            m_visits.push_back(v);
            m_entering = true;
        }
        m_lastMs = ms;
        if (m_visits.empty()) return;
        Visit& v = m_visits.back();
        ++v.frames;
        if (m_entering) {
            v.entryMs = std::max(v.entryMs, ms);
        } else {
            ++v.settledFrames;
            v.settledMs += ms;
        }
        v.worstMs = std::max(v.worstMs, ms);
        // The first frame after the transition still shows its last step.
        if (!inTransition) m_entering = false;
    }

    const std::vector<Visit>& visits() const { return m_visits; }
    // One line a visit, then the worst entry, the visit whose frames cost most
    // once in, and the process's peak memory.
    std::string text() const;

private:
    std::vector<Visit> m_visits;
    const void* m_scene = nullptr;
    double m_lastMs = 0;
    bool m_entering = false;
};

// The process's peak resident memory in megabytes (getrusage's max RSS).
double maxResidentMegabytes();

}  // namespace desktop
