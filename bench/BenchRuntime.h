#pragma once
#include <string>

namespace stage {
class Scene;
}

namespace bench {

constexpr float kFrame = 1.0f / 60.0f;

// The runtime every benchmark runs in, set up as the headless program sets
// itself up: the generated placeholders on the search path, a store of its
// own in a temporary folder, a 768 × 1024 view, seed 1, the clock at Tuesday
// 22 December 2026 09:00, the silent sound device, and (when the game is
// linked in) the game launched and past its splash.
class BenchRuntime {
public:
    // False, with `why`, when the placeholders are missing.
    bool start(std::string* why);
    // Scenes first, then the store; the temporary folder goes last.
    void shutDown();

    const std::string& placeholderDir() const { return m_placeholders; }

private:
    std::string m_placeholders;
    std::string m_tempDir;
};

// Makes `scene` the running one (no transition) and runs the frame that enters it.
void showScene(stage::Scene* scene);
// Runs `seconds` of game time in fixed frames.
void runFor(float seconds);
// The running scene's main layer name ("MainScreen"), as replays name it.
std::string runningSceneName();

}  // namespace bench
