/*
 * Gives headless runs an SDL renderer, draws a frame with it into memory and saves the pixels as a
 * PNG. A canvas borrows the process-wide GL renderer when that could be made, and otherwise owns a
 * software renderer on its own surface. Drawing goes through a temporary target texture, so the
 * size of the frame need not match that of the window or surface. The pixel buffer passed between
 * the steps is tightly packed RGBA, four bytes a pixel, and an empty one means failure.
 */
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

namespace {

// The off-screen GL context, once made, lives as long as the process: Mesa
// frees its state only in part when torn down, and what it keeps would show
// as leaks in code already unloaded. Frames are drawn into target textures,
// so one hidden window serves every size.
struct SharedGl {
    SDL_Renderer* renderer = nullptr;
    std::string how;
    std::string problem;
};

// The static is filled by the first call only, and a failure is kept as well as a success: later
// canvases then go straight to the software renderer with the same `problem` text, without trying
// again.
SharedGl& sharedGl() {
    static SharedGl gl = [] {
        SharedGl made;
        // SDL picks its video driver while the subsystem starts, so the hint has to come first. If
        // video is already running, its driver is kept.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                made.problem = SDL_GetError();
                return made;
            }
        }
        SDL_Window* window = SDL_CreateWindow("Nuvelorima (off screen)", 0, 0, 768, 1024,
                                              SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window)
            made.renderer =
                SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!made.renderer) {
            made.problem = SDL_GetError();
            if (window) SDL_DestroyWindow(window);
            return made;
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(made.renderer, &info);
        made.how = std::string("off-screen ") + info.name + " (" + SDL_GetCurrentVideoDriver() + ")";
        return made;
    }();
    return gl;
}

}  // namespace

std::unique_ptr<OffscreenCanvas> OffscreenCanvas::create(int width, int height, bool forceSoftware,
                                                         std::string* why) {
    std::unique_ptr<OffscreenCanvas> canvas(new OffscreenCanvas());
    std::string eglProblem;
    if (!forceSoftware) {
        SharedGl& gl = sharedGl();
        if (gl.renderer) {
            // Borrowed, so `m_ownsRenderer` stays false and the destructor leaves it alone. Width
            // and height play no part on this path.
            canvas->m_renderer = gl.renderer;
            canvas->m_how = gl.how;
            return canvas;
        }
        eglProblem = gl.problem;
    }
    canvas->m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (canvas->m_surface) canvas->m_renderer = SDL_CreateSoftwareRenderer(canvas->m_surface);
    // Leaving here destroys the half-made canvas, whose destructor frees the surface if there is
    // one.
    if (!canvas->m_renderer) {
        *why = std::string("no renderer for screenshots: ") + SDL_GetError();
        return nullptr;
    }
    canvas->m_ownsRenderer = true;
    canvas->m_how = "software surface" + (eglProblem.empty() ? std::string() : " (EGL: " + eglProblem + ")");
    return canvas;
}

OffscreenCanvas::~OffscreenCanvas() {
    // The software renderer draws into the surface, so it has to go before the surface does.
    if (m_ownsRenderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

std::vector<uint8_t> renderToPixels(SdlRenderer& renderer, const stage::DrawList& list, int width, int height,
                                    std::string* why) {
    SDL_Renderer* sdl = renderer.sdl();
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_Texture* target =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (target && SDL_SetRenderTarget(sdl, target) == 0) {
        renderer.render(list);
        // Has to run while `target` is still bound, since SDL reads from the current render
        // target. The pitch of width * 4 means rows without padding, as writePng expects.
        int rc = SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4);
        // The caller's target is put back before the texture is destroyed, also when the read
        // failed.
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

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* why) {
    // The PNG writer takes the dimensions on trust and would read past a short buffer. A 576 ×
    // 1024 frame needs 2,359,296 bytes; the empty result of a failed renderToPixels stops here.
    if (rgba.size() != size_t(width) * size_t(height) * 4) {
        *why = "no pixels to write";
        return false;
    }
    // Light compression: a replay's screenshots are looked at, not shipped, and
    // the default level costs more than the frame itself.
    stbi_write_png_compression_level = 1;
    // A fixed filter spares the writer from trying all five on every row to find the best.
    stbi_write_force_png_filter = 1;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        *why = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace desktop
