// nuvelorima_empty_window [SECONDS] [--draw]: opens what the program opens
// before the game starts (a 576 × 1024 OpenGL window with SDL's accelerated
// renderer, the sound device) and presents empty frames for SECONDS (default
// 3). Its peak memory is the part of a windowed run that is not the game's
// own: scripts/bench-window subtracts it.
// With --draw every frame also draws one small picture in each way the game's
// renderer draws (its four blend modes and no blending, straight to the window
// and through a target texture, as a wipe does). On a machine without a GPU the
// driver compiles its rasteriser for each of them the first time and keeps the
// code: that is the driver's price of drawing anything, not the game's memory.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A 64 × 64 picture drawn once in each blend mode, then solid quads the same
// way, onto the current target.
void drawEveryWay(SDL_Renderer* renderer, SDL_Texture* picture) {
    static const SDL_BlendMode modes[] = {
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                   SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                   SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD),
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD),
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                   SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                   SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD),
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                   SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                   SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD),
        SDL_BLENDMODE_NONE,
    };
    const SDL_Vertex corners[4] = {{{10, 10}, {255, 255, 255, 255}, {0, 0}},
                                   {{300, 10}, {255, 255, 255, 200}, {1, 0}},
                                   {{10, 300}, {255, 255, 255, 255}, {0, 1}},
                                   {{300, 300}, {255, 255, 255, 255}, {1, 1}}};
    const int indices[6] = {0, 1, 2, 1, 3, 2};
    for (SDL_BlendMode mode : modes) {
        SDL_SetTextureBlendMode(picture, mode);
        SDL_RenderGeometry(renderer, picture, corners, 4, indices, 6);
        SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_RenderGeometry(renderer, nullptr, corners, 4, indices, 6);
    }
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3.0;
    bool draw = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--draw") == 0) {
            draw = true;
        } else {
            seconds = std::atof(argv[i]);
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "nuvelorima_empty_window: no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 576, 1024,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
               : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "nuvelorima_empty_window: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    // The sound device as the program opens it (silence where there is none).
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
    }
    SDL_Texture* picture = nullptr;
    SDL_Texture* target = nullptr;
    if (draw) {
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
        const std::vector<unsigned char> pixels(64 * 64 * 4, 128);
        if (picture) {
            SDL_UpdateTexture(picture, nullptr, pixels.data(), 64 * 4);
            SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
        }
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 576, 1024);
        if (!picture || !target) {
            std::fprintf(stderr, "nuvelorima_empty_window: no textures: %s\n", SDL_GetError());
            return 1;
        }
    }
    const Uint64 end = SDL_GetTicks64() + Uint64(seconds * 1000);
    while (SDL_GetTicks64() < end) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (draw) {
            drawEveryWay(renderer, picture);
            SDL_SetRenderTarget(renderer, target);
            drawEveryWay(renderer, picture);
            SDL_SetRenderTarget(renderer, nullptr);
            drawEveryWay(renderer, target);
        }
        SDL_RenderPresent(renderer);
        SDL_Delay(16);
    }
    std::printf("empty window: %.1f s\n", seconds);
    return 0;
}
