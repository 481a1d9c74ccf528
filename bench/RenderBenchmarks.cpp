#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchRuntime.h"
#include "bench/Benchmarks.h"
#include "bench/SpriteField.h"
#include "desktop/OffscreenCanvas.h"
#include "desktop/SdlRenderer.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Director.h"

namespace bench {

namespace {

constexpr int kWidth = 768, kHeight = 1024;

enum class Backend { OpenGl, Software };
// What one iteration does after drawing the frame: read back one pixel (enough
// to wait for the GPU or rasteriser to finish), or the whole frame as a
// screenshot does.
enum class Readback { OnePixel, WholeFrame };

// A scene maker may choose how the renderer stores pictures; the choice ends with its benchmark.
struct KeepPacking {
    stage::TextureCache::Packing packing = stage::TextureCache::instance().packing();
    ~KeepPacking() { stage::TextureCache::instance().setPacking(packing); }
};

void renderFrame(benchmark::State& state, const SceneMaker& make, Backend backend, Readback readback) {
    const KeepPacking keep;
    stage::Scene* scene = make();
    if (!scene) {
        state.SkipWithError("the factory made no scene");
        return;
    }
    showScene(scene);
    // Past a menu's entrance; the frame drawn is the one the scene rests on.
    runFor(2);
    const stage::DrawList list = stage::Director::getInstance()->getDrawList();

    std::string why;
    std::unique_ptr<desktop::OffscreenCanvas> canvas =
        desktop::OffscreenCanvas::create(kWidth, kHeight, backend == Backend::Software, &why);
    if (!canvas) {
        state.SkipWithError(why.c_str());
        return;
    }
    if (backend == Backend::OpenGl && canvas->how().rfind("software", 0) == 0) {
        why = "no off-screen OpenGL: " + canvas->how();
        state.SkipWithError(why.c_str());
        return;
    }
    desktop::SdlRenderer renderer(canvas->renderer());
    SDL_Renderer* sdl = canvas->renderer();
    // Textures are uploaded on the first frame; a running game has them already.
    if (desktop::renderToPixels(renderer, list, kWidth, kHeight, &why).empty()) {
        state.SkipWithError(why.c_str());
        return;
    }

    if (readback == Readback::WholeFrame) {
        for (auto _ : state) {
            std::vector<uint8_t> pixels = desktop::renderToPixels(renderer, list, kWidth, kHeight, &why);
            if (pixels.empty()) {
                state.SkipWithError(why.c_str());
                break;
            }
            benchmark::DoNotOptimize(pixels.data());
        }
    } else {
        SDL_Texture* previous = SDL_GetRenderTarget(sdl);
        SDL_Texture* target =
            SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
        if (!target || SDL_SetRenderTarget(sdl, target) != 0) {
            why = std::string("no render target: ") + SDL_GetError();
            state.SkipWithError(why.c_str());
            if (target) SDL_DestroyTexture(target);
            return;
        }
        const SDL_Rect one{kWidth / 2, kHeight / 2, 1, 1};
        uint32_t pixel = 0;
        for (auto _ : state) {
            renderer.render(list);
            SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
            benchmark::DoNotOptimize(pixel);
        }
        SDL_SetRenderTarget(sdl, previous);
        SDL_DestroyTexture(target);
    }
    state.counters["quads"] = double(list.size());
    state.counters["calls"] = renderer.lastFrame().calls;
    state.counters["blended"] = renderer.lastFrame().blendedScreens;  // windows' worth of pixels
    state.counters["copied"] = renderer.lastFrame().copiedScreens;
    state.counters["uploads"] = renderer.lastFrame().uploads;
    state.SetLabel(canvas->how() + ", " + renderer.name());
}

}  // namespace

void addRenderBenchmarks(const std::string& sceneName, const SceneMaker& make, bool withReadback) {
    struct Case {
        const char* name;
        Backend backend;
        Readback readback;
    };
    static const Case kCases[] = {
        {"opengl", Backend::OpenGl, Readback::OnePixel},
        {"opengl+readback", Backend::OpenGl, Readback::WholeFrame},
        {"software", Backend::Software, Readback::OnePixel},
        {"software+readback", Backend::Software, Readback::WholeFrame},
    };
    for (const Case& c : kCases) {
        if (c.readback == Readback::WholeFrame && !withReadback) continue;
        // Real time: llvmpipe rasterises on threads of its own.
        benchmark::RegisterBenchmark(("Render/" + sceneName + "/" + c.name).c_str(), renderFrame, make,
                                     c.backend, c.readback)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

void registerRenderBenchmarks() {
    addRenderBenchmarks(
        "SpriteField", [] { return createSpriteField(); }, true);
}

}  // namespace bench
