#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchRuntime.h"
#include "bench/Benchmarks.h"
#include "desktop/OffscreenCanvas.h"
#include "desktop/SdlRenderer.h"
#include "engine/core/EventLog.h"
#include "engine/io/DecodeQueue.h"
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

constexpr int kWidth = 768, kHeight = 1024;

enum class Decode { Ahead, OnDemand };

// The first frame of a scene as a player meets it the first time: no picture
// decoded, none on the GPU. Timed: the factory, the frame that enters the
// scene and draws it through the off-screen OpenGL renderer (decode,
// premultiply, upload and render), and a one-pixel read that waits for the
// rasteriser. Each iteration starts with an empty texture cache and a fresh
// renderer (untimed).
void firstFrameCold(benchmark::State& state, SceneMaker make, int activity, Decode decode) {
    std::string why;
    std::unique_ptr<desktop::OffscreenCanvas> canvas =
        desktop::OffscreenCanvas::create(kWidth, kHeight, false, &why);
    if (!canvas || canvas->how().rfind("software", 0) == 0) {
        why = canvas ? "no off-screen OpenGL: " + canvas->how() : why;
        state.SkipWithError(why.c_str());
        return;
    }
    SDL_Renderer* sdl = canvas->renderer();
    SDL_Texture* target =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    if (!target || SDL_SetRenderTarget(sdl, target) != 0) {
        why = std::string("no render target: ") + SDL_GetError();
        state.SkipWithError(why.c_str());
        if (target) SDL_DestroyTexture(target);
        return;
    }
    stage::Director* director = stage::Director::getInstance();
    stage::EventLog::instance().clear();
    std::unique_ptr<desktop::SdlRenderer> renderer;
    int uploads = 0;
    const SDL_Rect one{kWidth / 2, kHeight / 2, 1, 1};
    uint32_t pixel = 0;
    for (auto _ : state) {
        state.PauseTiming();
        director->setRenderer(nullptr);
        renderer.reset();
        stage::TextureCache::instance().removeAll();
        renderer = std::make_unique<desktop::SdlRenderer>(sdl);
        if (decode == Decode::Ahead)
            stage::DecodeQueue::instance().start(stage::DecodeQueue::defaultWorkers(),
                                                 renderer->premultiplied());
        director->setRenderer(renderer.get());
        state.ResumeTiming();

        if (activity) LevelSelection = activity;  // as the level screen's tile does
        stage::Scene* scene = make();
        if (!scene) {
            state.SkipWithError("the factory made no scene");
            break;
        }
        showScene(scene);
        SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);

        state.PauseTiming();
        uploads = renderer->lastFrame().uploads;
        stage::DecodeQueue::instance().stop();
        state.ResumeTiming();
    }
    director->setRenderer(nullptr);
    renderer.reset();
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_DestroyTexture(target);
    state.counters["uploads"] = uploads;
    state.SetLabel(runningSceneName());
}

void add(const std::string& name, SceneMaker make, int activity) {
    for (Decode decode : {Decode::Ahead, Decode::OnDemand}) {
        const std::string suffix = decode == Decode::Ahead ? "firstFrameCold" : "firstFrameColdOnDemand";
        // Real time: the workers and llvmpipe decode and rasterise on threads of their own.
        benchmark::RegisterBenchmark(("Scene/" + name + "/" + suffix).c_str(), firstFrameCold, make, activity,
                                     decode)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

}  // namespace

void registerColdSceneBenchmarks() {
    add("MainScreen", &MainScreen::createScene, 0);
    add("LevelScreen", &LevelScreen::createScene, 0);
    for (int n = 1; n <= 43; ++n) {
        ActivitySceneFactory factory = activityFactory(n);
        if (!factory) continue;
        LevelSelection = n;
        stage::Scene* probe = factory();
        if (!probe) continue;
        showScene(probe);
        add("Activity" + std::to_string(n) + ":" + runningSceneName(), factory, n);
    }
}

#else

void registerColdSceneBenchmarks() {}

#endif

}  // namespace bench
