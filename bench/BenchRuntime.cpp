/*
 * Sets up the engine with fixed inputs for benchmarks and drives it frame by frame. The search
 * path, store, seed and clock are set before the view is made and the game launched, so that the
 * launch runs with them in place. Frames advance by the constant kFrame, so the game time that
 * passes doesn't depend on the machine's speed.
 */
#include "bench/BenchRuntime.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "desktop/GameEntry.h"
#include "desktop/Options.h"
#include "desktop/SceneProbe.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"

namespace fs = std::filesystem;

namespace bench {

// The pointer must not be null: it is written without a check on failure.
bool BenchRuntime::start(std::string* why) {
    m_placeholders = NUVELORIMA_PLACEHOLDER_DIR;
    if (!fs::is_directory(m_placeholders) || !fs::exists(fs::path(m_placeholders) / "Kiroan.json")) {
        *why = "no generated placeholders in " + m_placeholders + " (build the placeholder_assets target)";
        return false;
    }
    stage::setVerboseLog(false);
    stage::EventLog::instance().clear();
    stage::EventLog::instance().setSink(nullptr);

    // The process id keeps benchmark runs that go on at the same time in separate folders.
    m_tempDir = (fs::temp_directory_path() / ("nuvelorima-bench-" + std::to_string(::getpid()))).string();
    std::error_code ec;
    fs::create_directories(m_tempDir, ec);
    if (ec) {
        *why = "cannot make " + m_tempDir + ": " + ec.message();
        return false;
    }
    stage::FileUtils& files = stage::FileUtils::instance();
    files.setWritablePath(m_tempDir);
    files.setSearchPaths({m_placeholders});
    stage::UserDefault::setStorePath((fs::path(m_tempDir) / "store.sqlite").string());

    stage::seedRandom(1);
    if (auto now = desktop::parseLocalTime("2026-12-22T09:00:00")) stage::setClockStart(*now);

    stage::Director* director = stage::Director::getInstance();
    director->setOpenGLView(stage::GLView::createWithRect("Nuvelorima", stage::Rect(0, 0, 768, 1024)));
    desktop::GameEntry game = desktop::gameEntry();
    // A failed launch is only logged, and start still returns true.
    if (!game.start()) stage::logError("bench", "the game's launch reported failure");
    // The splash hands over to the main screen and the weekly reset runs.
    runFor(8);
    return true;
}

void BenchRuntime::shutDown() {
    stage::Director::getInstance()->reset();
    stage::AutoreleasePool::instance().drain();
    stage::UserDefault::instance().close();
    std::error_code ignored;
    // The path is empty when start stopped at the placeholder check, and then there is no folder
    // to remove.
    if (!m_tempDir.empty()) fs::remove_all(m_tempDir, ignored);
}

void showScene(stage::Scene* scene) {
    stage::Director* director = stage::Director::getInstance();
    director->replaceScene(scene);
    director->mainLoop(kFrame);
}

void runFor(float seconds) {
    stage::Director* director = stage::Director::getInstance();
    // Rounding makes up for float error: 0.35f lies just under 0.35, so times 60 it gives about
    // 20.9999996, which becomes 21 frames where truncation would give 20.
    const int frames = int(std::lround(double(seconds) * 60.0));
    for (int i = 0; i < frames; ++i) director->mainLoop(kFrame);
}

std::string runningSceneName() {
    return desktop::SceneProbe(stage::Director::getInstance()->getRunningScene()).sceneName();
}

}  // namespace bench
