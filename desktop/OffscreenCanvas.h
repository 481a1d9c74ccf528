#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/DrawList.h"

namespace desktop {

class SdlRenderer;

// A renderer with no window on screen, for headless screenshots: SDL's
// accelerated renderer through the `offscreen` video driver (EGL, Mesa) when
// it can be had, else SDL's software renderer on a memory surface. The GL
// renderer is made once and shared by every canvas.
class OffscreenCanvas {
public:
    // `forceSoftware` skips EGL (tests of the fallback).
    static std::unique_ptr<OffscreenCanvas> create(int width, int height, bool forceSoftware,
                                                   std::string* why);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    SDL_Renderer* renderer() const { return m_renderer; }
    // "offscreen EGL" or "software surface", for the log.
    const std::string& how() const { return m_how; }

private:
    OffscreenCanvas() = default;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_ownsRenderer = false;  // the software one; the GL one is shared and kept
    std::string m_how;
};

// Renders the frame at `width` × `height` pixels into a texture of the
// renderer (or straight onto a software surface) and returns its RGBA pixels,
// first row at the top. Empty, with `why`, when it cannot.
std::vector<uint8_t> renderToPixels(SdlRenderer& renderer, const stage::DrawList& list, int width, int height,
                                    std::string* why);

// Writes RGBA pixels as a PNG file. False, with `why`, when it cannot.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* why);

}  // namespace desktop
