#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchRuntime.h"
#include "bench/Benchmarks.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/EventLog.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#ifdef NUVELORIMA_HAVE_GAME
#include "app/Globals.h"
#include "menus/ActivityRegistry.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#endif

namespace bench {

#ifdef NUVELORIMA_HAVE_GAME

namespace {

using Clock = std::chrono::steady_clock;

struct GameScene {
    std::function<stage::Scene*()> make;
    int activity = 0;  // the activity number the scene is opened for, 0 for a menu
};

stage::Scene* makeScene(const GameScene& g) {
    // As a level screen tile does before it calls the factory.
    if (g.activity) LevelSelection = g.activity;
    return g.make();
}

enum class Textures { Cached, Cold };

// A scene switch as the player waits for it: the factory, then the frame that
// tears the old scene down and enters the new one (first update and draw list
// included). `factory_ms` is the factory's share. With cold textures the
// texture cache is emptied first, so every image's header is read again, as
// on the first visit (pixels are decoded later, by the renderer).
void sceneCreate(benchmark::State& state, GameScene g, Textures textures) {
    stage::EventLog::instance().clear();
    double factoryMs = 0;
    for (auto _ : state) {
        if (textures == Textures::Cold) {
            state.PauseTiming();
            stage::TextureCache::instance().removeAll();
            state.ResumeTiming();
        }
        Clock::time_point start = Clock::now();
        stage::Scene* scene = makeScene(g);
        factoryMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!scene) {
            state.SkipWithError("the factory made no scene");
            return;
        }
        showScene(scene);
    }
    state.counters["factory_ms"] = benchmark::Counter(factoryMs, benchmark::Counter::kAvgIterations);
    state.SetLabel(runningSceneName());
}

// A frame of the scene left alone: its entrance played (2 s), then idle
// animations, timers and reminders as they come.
void sceneFrame(benchmark::State& state, GameScene g) {
    stage::Scene* scene = makeScene(g);
    if (!scene) {
        state.SkipWithError("the factory made no scene");
        return;
    }
    showScene(scene);
    runFor(2);
    stage::EventLog::instance().clear();
    const std::string name = runningSceneName();
    stage::Director* director = stage::Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrame);
    state.counters["quads"] = double(director->getDrawList().size());
    state.counters["actions"] = double(director->getActionManager()->getNumberOfRunningActions());
    const std::string after = runningSceneName();
    state.SetLabel(after == name ? name : name + ", then " + after);
}

void add(const std::string& name, const GameScene& g) {
    benchmark::RegisterBenchmark(("Scene/" + name + "/create").c_str(), sceneCreate, g, Textures::Cached)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Scene/" + name + "/createColdTextures").c_str(), sceneCreate, g,
                                 Textures::Cold)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Scene/" + name + "/frame").c_str(), sceneFrame, g)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

void registerSceneBenchmarks() {
    addRenderBenchmarks("MainScreen", &MainScreen::createScene, false);
    // The scenes that draw the most pixels: first with every picture whole in
    // a texture of its own and blended (as before the renderer's shortcuts),
    // then as the program draws them.
    for (const auto& [n, name] : {std::pair{33, "WakeUpOnTime"}, std::pair{37, "LightOff"}}) {
        const int number = n;
        for (bool own : {true, false})
            addRenderBenchmarks(
                std::string(name) + (own ? "+own-textures" : ""),
                [number, own] {
                    stage::TextureCache::instance().setPacking(
                        own ? stage::TextureCache::Packing{false, false, false}
                            : stage::TextureCache::Packing{});
                    return makeScene({activityFactory(number), number});
                },
                false);
    }
    add("MainScreen", {&MainScreen::createScene, 0});
    add("LevelScreen", {&LevelScreen::createScene, 0});
    for (int n = 1; n <= 43; ++n) {
        ActivitySceneFactory factory = activityFactory(n);
        if (!factory) continue;
        // One scene made now names the benchmark after the scene's class.
        GameScene g{factory, n};
        stage::Scene* probe = makeScene(g);
        if (!probe) continue;
        showScene(probe);
        add("Activity" + std::to_string(n) + ":" + runningSceneName(), g);
    }
}

#else

void registerSceneBenchmarks() {}

#endif

}  // namespace bench
