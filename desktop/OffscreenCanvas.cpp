#include "desktop/OffscreenCanvas.h"

#include <cerrno>
#include <cstring>

#include "desktop/SdlRenderer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace desktop {

std::unique_ptr<OffscreenCanvas> OffscreenCanvas::create(int width, int height, bool forceSoftware,
                                                         std::string* why) {
    std::unique_ptr<OffscreenCanvas> canvas(new OffscreenCanvas());
    std::string eglProblem;
    if (!forceSoftware) {
        bool videoUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
        if (!videoUp) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                canvas->m_ownsVideo = true;
                videoUp = true;
            } else {
                eglProblem = SDL_GetError();
            }
        }
        if (videoUp) {
            canvas->m_window = SDL_CreateWindow("Nuvelorima (off screen)", 0, 0, width, height,
                                                SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
            if (canvas->m_window)
                canvas->m_renderer = SDL_CreateRenderer(canvas->m_window, -1,
                                                        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (canvas->m_renderer) {
                SDL_RendererInfo info;
                SDL_GetRendererInfo(canvas->m_renderer, &info);
                canvas->m_how = std::string("off-screen ") + info.name + " (" + SDL_GetCurrentVideoDriver() + ")";
                return canvas;
            }
            eglProblem = SDL_GetError();
            if (canvas->m_window) SDL_DestroyWindow(canvas->m_window);
            canvas->m_window = nullptr;
        }
    }
    canvas->m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (canvas->m_surface) canvas->m_renderer = SDL_CreateSoftwareRenderer(canvas->m_surface);
    if (!canvas->m_renderer) {
        *why = std::string("no renderer for screenshots: ") + SDL_GetError();
        return nullptr;
    }
    canvas->m_how = "software surface" + (eglProblem.empty() ? std::string() : " (EGL: " + eglProblem + ")");
    return canvas;
}

OffscreenCanvas::~OffscreenCanvas() {
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<uint8_t> renderToPixels(SdlRenderer& renderer, const stage::DrawList& list, int width, int height,
                                    std::string* why) {
    SDL_Renderer* sdl = renderer.sdl();
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (target && SDL_SetRenderTarget(sdl, target) == 0) {
        renderer.render(list);
        int rc = SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4);
        SDL_SetRenderTarget(sdl, previous);
        SDL_DestroyTexture(target);
        if (rc != 0) {
            *why = std::string("cannot read the frame back: ") + SDL_GetError();
            return {};
        }
        return pixels;
    }
    if (target) SDL_DestroyTexture(target);
    *why = std::string("the renderer has no render targets: ") + SDL_GetError();
    return {};
}

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height, std::string* why) {
    if (rgba.size() != size_t(width) * size_t(height) * 4) {
        *why = "no pixels to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        *why = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace desktop
