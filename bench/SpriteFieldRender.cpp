/*
 * Times the drawing of one recorded frame, with the scene's own stepping kept out of the measured
 * loop. renderField lets a scene run, copies the Director's draw list and draws that same list in
 * every iteration into a target texture of fixed size. Two of the ways send the list through
 * desktop::SdlRenderer under different TextureCache packings, while for the third buildAnchor
 * turns it into one texture and one vertex array beforehand. An iteration ends by reading a pixel
 * back, so that the drawing is finished inside the measured time. The cache's packing and the
 * canvas's render target are shared state, so both are put back after use.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRuntime.h"
#include "bench/Benchmarks.h"
#include "bench/SpriteField.h"
#include "desktop/ExactFit.h"
#include "desktop/OffscreenCanvas.h"
#include "desktop/SdlRenderer.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "engine/render/AtlasPacker.h"
#include "engine/runtime/Director.h"

// The sprite field at three sizes on the off-screen OpenGL renderer, three
// ways in one run: the program's renderer with its shared pages, the same
// renderer with every picture in a texture of its own (as before the pages),
// and the anchor: the same quads, in the same order, from one texture page
// holding every picture, sent in one SDL_RenderGeometry call built in
// advance — the least any renderer could do for this frame.

namespace bench {

namespace {

constexpr int kWidth = 768, kHeight = 1024;
// Pictures are placed with kGap empty pixels on every side, so that linear filtering at an edge
// mixes in transparent black and not the neighbouring picture. A 100 × 50 picture therefore asks
// the packer for 104 × 54.
constexpr int kPage = 2048, kGap = 2;

enum class Way { Pages, OwnTextures, Anchor };

// One picture of the anchor's page: where it went.
struct Placed {
    // In page pixels and without the gap, so that a quad's texture coordinates from 0 to 1 span
    // exactly the picture.
    int x = 0, y = 0, w = 0, h = 0;
};

// The frame's pictures on one page, premultiplied (the OpenGL renderer
// blends premultiplied), with a white block for solid quads; false when they
// do not fit.
bool buildAnchor(SDL_Renderer* sdl, const stage::DrawList& list, SDL_Texture** page,
                 std::vector<SDL_Vertex>* vertices, std::vector<int>* indices, std::string* why) {
    // Works in two passes over the list: the first places and copies the pictures, the second
    // writes the vertices, which need the final places for their texture coordinates.
    stage::AtlasPacker packer(kPage);
    std::map<const stage::Texture2D*, Placed> placed;
    std::vector<uint8_t> pixels(size_t(kPage) * kPage * 4, 0);
    stage::AtlasPacker::Place white;
    // The comma expression stores the message and then returns false; the other failures below do
    // the same.
    if (!packer.place(4 + 2 * kGap, 4 + 2 * kGap, &white)) return *why = "no room", false;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 4; ++c)
                pixels[(size_t(white.y + kGap + y) * kPage + size_t(white.x + kGap + x)) * 4 + size_t(c)] =
                    255;
    for (const stage::DrawQuad& q : list.quads()) {
        // A picture that many quads share is copied once; quads without a texture use the white
        // block.
        if (!q.texture || placed.count(q.texture)) continue;
        const int w = q.texture->getPixelsWide(), h = q.texture->getPixelsHigh();
        stage::AtlasPacker::Place p;
        if (!packer.place(w + 2 * kGap, h + 2 * kGap, &p))
            return *why = "the pictures do not fit one page", false;
        const std::vector<uint8_t>& src = q.texture->pixels();
        // A texture that holds no pixels keeps its place on the page but stays transparent; the
        // test also keeps the loop from indexing an empty vector.
        for (int y = 0; y < h && !src.empty(); ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* s = &src[(size_t(y) * size_t(w) + size_t(x)) * 4];
                uint8_t* d = &pixels[(size_t(p.y + kGap + y) * kPage + size_t(p.x + kGap + x)) * 4];
                const unsigned a = s[3];
                const bool pma = q.premultipliedTexture;
                // Colour is scaled by alpha unless the quad says that this was already done.
                // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) /
                // 255 = 100.
                for (int c = 0; c < 3; ++c) d[c] = pma ? s[c] : uint8_t((s[c] * a + 127) / 255);
                d[3] = uint8_t(a);
            }
        placed[q.texture] = {p.x + kGap, p.y + kGap, w, h};
    }
    *page = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kPage, kPage);
    if (!*page) return *why = SDL_GetError(), false;
    SDL_UpdateTexture(*page, nullptr, pixels.data(), kPage * 4);
    SDL_SetTextureScaleMode(*page, SDL_ScaleModeLinear);
    // The result is source + destination × (1 − source alpha). The source colour is not multiplied
    // by alpha again, which fits both the premultiplied page and the premultiplied vertex colours
    // made below.
    SDL_SetTextureBlendMode(
        *page, SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));

    const desktop::ExactFit fit(list.designSize(), {float(kWidth), float(kHeight)});
    // Turns one corner into an SDL vertex: position from design to window units, colour
    // premultiplied, texture coordinates from the picture to the page. With a white tint, a quad
    // colour of 200 and alpha 128, the channel becomes 255 × 200 / 255 = 200, then 200 × 128 / 255
    // = 100.
    auto add = [&](const stage::DrawQuad& q, stage::Vec2 pos, stage::Vec2 uv, stage::Color4B tint) {
        // Solid quads sample the inner 2 × 2 pixels of the 4 × 4 white block. The white pixel left
        // around them keeps linear filtering from reaching the transparent gap.
        Placed p = q.texture ? placed[q.texture] : Placed{white.x + kGap + 1, white.y + kGap + 1, 2, 2};
        const stage::Vec2 at = fit.designToWindow(pos);
        const unsigned a = unsigned(tint.a) * q.color.a / 255;
        auto channel = [&](uint8_t v, uint8_t w) { return uint8_t(unsigned(v) * w / 255 * a / 255); };
        vertices->push_back(
            {{at.x, at.y},
             {channel(tint.r, q.color.r), channel(tint.g, q.color.g), channel(tint.b, q.color.b), uint8_t(a)},
             {(float(p.x) + uv.x * float(p.w)) / kPage, (float(p.y) + uv.y * float(p.h)) / kPage}});
    };
    for (const stage::DrawQuad& q : list.quads()) {
        // An invisible quad adds neither vertices nor indices.
        if (q.color.a == 0) continue;
        // Taken before the quad's vertices are added. The list's indices count from the quad's own
        // first vertex, so with 40 vertices already stored, index 3 becomes 43.
        const int base = int(vertices->size());
        if (q.isTriangles()) {
            for (uint32_t k = 0; k < q.vertexCount; ++k) {
                const stage::DrawVertex& v = list.vertices()[q.firstVertex + k];
                add(q, v.pos, v.uv, v.color);
            }
            for (uint32_t k = 0; k < q.indexCount; ++k)
                indices->push_back(base + list.indices()[q.firstIndex + k]);
            continue;
        }
        for (int c = 0; c < 4; ++c) add(q, q.corners[c], q.uv[c], {255, 255, 255, 255});
        // The two triangles share the edge between corners 1 and 2, so corners 0 and 3 must lie
        // opposite each other.
        for (int k : {0, 1, 2, 1, 3, 2}) indices->push_back(base + k);
    }
    return true;
}

void renderField(benchmark::State& state, int sprites, Way way) {
    SpriteFieldCounts counts;
    showScene(createSpriteField(&counts, sprites));
    runFor(2);
    // A copy taken once, after the scene has run for a while, so that the iterations and the
    // counters all refer to the same quads.
    const stage::DrawList list = stage::Director::getInstance()->getDrawList();

    std::string why;
    std::unique_ptr<desktop::OffscreenCanvas> canvas =
        desktop::OffscreenCanvas::create(kWidth, kHeight, false, &why);
    // Besides a missing canvas, one whose description begins with "software" is turned down,
    // because its times would not belong under the "opengl" name. The benchmark is then reported
    // as skipped with the reason.
    if (!canvas || canvas->how().rfind("software", 0) == 0) {
        why = "no off-screen OpenGL: " + (canvas ? canvas->how() : why);
        state.SkipWithError(why.c_str());
        return;
    }
    SDL_Renderer* sdl = canvas->renderer();
    SDL_Texture* target =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    // Remembered so that the canvas gets its own target back before this texture is destroyed.
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    if (!target || SDL_SetRenderTarget(sdl, target) != 0) {
        why = std::string("no render target: ") + SDL_GetError();
        state.SkipWithError(why.c_str());
        if (target) SDL_DestroyTexture(target);
        return;
    }
    // One pixel is enough: reading it makes SDL send its queued commands and wait for the result,
    // at little copying cost.
    const SDL_Rect one{kWidth / 2, kHeight / 2, 1, 1};
    uint32_t pixel = 0;

    if (way == Way::Anchor) {
        SDL_Texture* page = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        // On failure the page is still null, which is why it is tested before being destroyed
        // below.
        if (!buildAnchor(sdl, list, &page, &vertices, &indices, &why)) {
            state.SkipWithError(why.c_str());
        } else {
            for (auto _ : state) {
                SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
                SDL_RenderClear(sdl);
                SDL_RenderGeometry(sdl, page, vertices.data(), int(vertices.size()), indices.data(),
                                   int(indices.size()));
                SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
                benchmark::DoNotOptimize(pixel);
            }
            state.counters["calls"] = 1;
            state.counters["textures"] = 1;
        }
        if (page) SDL_DestroyTexture(page);
    } else {
        stage::TextureCache& cache = stage::TextureCache::instance();
        const stage::TextureCache::Packing before = cache.packing();
        // The packing is set before the renderer exists, so that its first frame already uploads
        // the pictures under the wanted setting.
        cache.setPacking(way == Way::OwnTextures ? stage::TextureCache::Packing{false, false, false}
                                                 : stage::TextureCache::Packing{});
        {
            // The inner block destroys the renderer before the old packing returns, so it lives
            // under a single setting.
            desktop::SdlRenderer renderer(sdl);
            renderer.render(list);  // textures are uploaded on the first frame
            for (auto _ : state) {
                renderer.render(list);
                SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
                benchmark::DoNotOptimize(pixel);
            }
            // These describe the last frame drawn, which stands for the others because they all
            // draw the same list.
            state.counters["calls"] = renderer.lastFrame().calls;
            state.counters["blended"] = renderer.lastFrame().blendedScreens;  // windows' worth of pixels
            state.counters["copied"] = renderer.lastFrame().copiedScreens;
            state.counters["textures"] = renderer.lastFrame().textures;
        }
        // The cache is shared by the whole process, so benchmarks that run later must find the
        // setting they had before.
        cache.setPacking(before);
    }
    SDL_SetRenderTarget(sdl, previous);
    SDL_DestroyTexture(target);
    state.counters["quads"] = double(list.size());
    state.SetLabel(canvas->how());
}

}  // namespace

// Registers nine benchmarks, three sizes by three ways, under names such as
// "Render/SpriteField300/opengl/pages". Nothing is drawn here; renderField gets the size and the
// way as arguments when the benchmark runs.
void registerSpriteFieldBenchmarks() {
    struct Case {
        const char* name;
        Way way;
    };
    static const Case kWays[] = {
        {"pages", Way::Pages}, {"own-textures", Way::OwnTextures}, {"anchor", Way::Anchor}};
    for (int sprites : {300, 1000, 3000})
        for (const Case& c : kWays)
            // Real time: llvmpipe rasterises on threads of its own.
            benchmark::RegisterBenchmark(
                ("Render/SpriteField" + std::to_string(sprites) + "/opengl/" + c.name).c_str(), renderField,
                sprites, c.way)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
}

}  // namespace bench
