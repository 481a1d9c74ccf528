#pragma once
#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/StillItems.h"
#include "desktop/TexturePages.h"
#include "engine/render/DrawList.h"
#include "engine/render/FlatArea.h"

namespace desktop {

class ExactFit;
struct ClipVertex;

// Draws the engine's draw list with SDL_RenderGeometry into the renderer's
// current target (window or texture), stretched with the exact-fit policy.
//
// Textures are uploaded premultiplied where the renderer takes custom blend
// modes (OpenGL, GLES2), so that linear filtering never darkens the edges of
// straight-alpha art; SDL's software renderer gets straight alpha instead.
// Consecutive quads that share texture, blend and clip go in one call.
//
// How pictures are stored follows the texture cache's packing: small ones on
// shared pages (TexturePages), large ones cut to their part that is not fully
// transparent (the geometry is cut to it too, so nothing on screen moves). A
// picture with no transparent pixel is drawn without blending, and a frame
// whose opaque picture covers the whole window starts there, without a clear.
class SdlRenderer : public stage::Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the current target to black and draws the frame, transitions included.
    void render(const stage::DrawList& list) override;

    SDL_Renderer* sdl() const { return m_renderer; }
    // Draws a tiny picture once in every way frames are drawn (each blend mode,
    // opaque, into a texture as a wipe does), then shows a black frame: a
    // driver that compiles its rasteriser for each way the first time (llvmpipe,
    // without a GPU: 15–20 ms for the first picture drawn) does it now, before
    // the first scene, and the window's first present is paid here too.
    void warmUp();
    // Pictures decoded ahead are uploaded in the frames before they are
    // drawn, within a time budget a frame. For the window only: the budget
    // is wall-clock time, and the order pictures reach shared pages decides
    // their place there (so a shared page's linear filtering may differ by a
    // unit), so headless screenshots upload in draw order, the same every run.
    void setUploadAhead(bool on) { m_uploadAhead = on; }
    // Uploads pictures decoded ahead while a frame's upload budget lasts;
    // false when none was ready.
    bool uploadDecodedAhead();
    // Large pictures are decoded at the scale the output shows the design at,
    // where that is smaller (a 576-pixel-wide window of a 768-wide design
    // keeps three quarters of their columns): the texture cache's large scale
    // follows the output from frame to frame. For the window only: headless
    // screenshots keep every pixel.
    void setStoreAtOutputScale(bool on) { m_storeAtOutputScale = on; }
    // Pages of 256 × 256 for pictures up to 128 pixels a side, instead of
    // 1024 × 1024 ones for pictures up to 512. A page costs its whole size
    // however little of it is in use, and a picture that outlives its scene
    // (the level button, the hint's hand) keeps its page alive with the few
    // others left there: through every activity 1024-pixel pages held
    // 12–16 MB for 1–3 MB of pictures. The larger pictures get textures of
    // their own, stored at the output's scale (above) and cut as large ones
    // are; the heaviest scenes' frames took no longer for their
    // extra calls. For the window only: headless screenshots keep the
    // pages their pictures were always drawn from.
    void setSmallPages(bool on);
    static constexpr int kSmallPagesMaxSide = 128;
    // The first items of a frame that are drawn exactly as in the frame
    // before are drawn once into a texture of the target's size, and each
    // frame copies it pixel for pixel (without filtering) and draws the rest
    // on top. Without a GPU each pixel costs: a background drawn with
    // linear filtering and the still pictures over it take more than one
    // plain copy. For the window only: a texture target rasterises a
    // picture's edge as a window does only up to the rounding of its last
    // pixel, and headless screenshots stay drawn as they always were. SDL's
    // software renderer (no GPU driver at all) draws every frame whole.
    void setKeepStill(bool on) { m_keepStill = on && m_premultiplied; }
    // A large picture's box of one colour (a dimming veil's inside) is
    // filled with that colour where a sprite shows it unrotated: no texel is
    // read or filtered there. Around the box the sprite is drawn from the
    // texture as before, its own triangles under a scissor, so every pixel
    // is what drawing it whole gives. Set for the window, where each pixel's
    // cost shows; headless frames are drawn as they always were.
    void setFillFlatBoxes(bool on) { m_fillFlat = on && m_premultiplied; }
    // While a new scene waits to come in without a transition (the window's
    // scene gate holds it until its pictures are uploaded), the frame shown
    // is the leaving scene's as it was when the wait began: drawn once into
    // the texture of the target's size and copied from it each frame. The
    // pictures only the leaving scene asked for go then, before the new
    // scene's are uploaded, so that the two scenes' pictures are not held
    // at once: the leaving one is never drawn again. For the window only
    // (headless frames have no gate); SDL's software renderer draws every
    // frame whole, as it does the still items.
    void setHoldLastFrame(bool on) { m_holdLastFrame = on && m_premultiplied; }
    std::string name() const;
    bool premultiplied() const { return m_premultiplied; }

    struct Stats {
        int quads = 0;         // items drawn: quads and triangle runs
        int calls = 0;         // SDL_RenderGeometry calls of the last frame
        int uploads = 0;       // texture uploads of the last frame
        int textures = 0;      // distinct textures drawn from (a shared page counts once)
        bool cleared = true;   // false when an opaque picture covering the window made the clear needless
        int keptStill = 0;     // items not drawn but copied from the texture keeping the still ones
        int uploadsAhead = 0;  // of them, pictures decoded ahead and uploaded before they are drawn
        // Pixels drawn, in windows' worth (clear not counted): blended, and
        // copied without blending; of the blended, those filled with a
        // picture's flat colour (no texel read).
        double blendedScreens = 0, copiedScreens = 0, flatScreens = 0;
    };
    const Stats& lastFrame() const { return m_stats; }

    // How a picture is held since it was last drawn: on which shared page (or
    // none), and the size of the part kept (smaller than the picture when
    // its transparent margins were cut off).
    struct Stored {
        bool drawn = false;
        int page = -1;
        int width = 0, height = 0;
        bool opaque = false;
    };
    Stored stored(const stage::Texture2D* texture, bool premultipliedSource = false) const;

private:
    // Where a picture's uv (0..1 over the whole picture) lands in the SDL texture.
    struct UvPlacement {
        stage::Vec2 scale{1, 1}, offset{0, 0};
        bool trimmed = false;
        stage::Vec2 keptMin, keptMax;  // the uv kept when trimmed; geometry outside is cut off
    };
    struct CachedTexture {
        SDL_Texture* texture = nullptr;  // a texture of its own, or none when on a page
        TexturePages::Slot slot;
        unsigned version = 0;
        int width = 0, height = 0;  // of its own texture
        unsigned long lastUsed = 0;
        UvPlacement uv;
        bool opaque = false;  // every pixel fully opaque (own textures only)
        // Own textures: the picture's box of one colour (in its stored
        // pixels, whose number is pictureW × pictureH) and that colour as
        // uploaded.
        stage::FlatRect flat;
        int pictureW = 0, pictureH = 0;
        uint8_t flatColour[4] = {0, 0, 0, 0};
        unsigned textureId = 0;
        bool counted = false;       // the texture counts this as one of its copies
        bool awaitingDraw = false;  // uploaded ahead and not drawn yet
    };

    // Output size of the current target in pixels.
    void outputSize(int* w, int* h) const;
    // Appends a convex polygon (a fan from its first corner) to the batch.
    void emit(const ClipVertex* polygon, int n, const ExactFit& fit);
    void drawTriangles(const stage::DrawList& list, const stage::DrawQuad& item, const ExactFit& fit);
    // Appends a quad item's two triangles, cut to its clip and its trimmed picture.
    void emitQuad(const stage::DrawQuad& q, const ExactFit& fit);
    // Draws a sprite of a picture with a flat box as that box filled with its
    // colour and the rest from the texture (setFillFlatBoxes); false when it
    // does not apply (rotated, clipped, cut by trimming, no box on screen).
    bool drawSplitAtFlatBox(const stage::DrawQuad& q, const CachedTexture& placed, SDL_Texture* texture,
                            SDL_BlendMode blend, const ExactFit& fit, int outW, int outH);
    void drawQuads(const stage::DrawList& list, size_t begin, size_t end, int outW, int outH);
    // The last item of [begin, end) that covers the whole window with opaque
    // pixels and no blending, or `begin` when there is none.
    size_t coveringItem(const stage::DrawList& list, size_t begin, size_t end);
    void drawVeil(stage::Color3B color, float alpha, int outW, int outH);
    void drawRadialWipe(const stage::DrawList& list, size_t outgoingFrom, int outW, int outH);
    // The texture of the target's size that a wipe draws its incoming scene
    // into, and that keeps still items between transitions.
    SDL_Texture* targetCopy(int outW, int outH);
    // Draws items [begin, end) into the target copy, over black unless they
    // cover the window; false, nothing drawn, when there is no target copy.
    bool drawIntoTargetCopy(const stage::DrawList& list, size_t begin, size_t end, bool covered, int outW,
                            int outH);
    // Copies the texture keeping the frame's still first items onto the
    // target, drawing them there first when they have changed; returns the
    // first item left to draw (`begin` when none is kept).
    size_t drawKeptStill(const stage::DrawList& list, size_t begin, size_t end, bool covered, int outW,
                         int outH);
    // Copies the target copy onto the target, pixel for pixel.
    void copyTargetCopy(int outW, int outH);
    // Whether the target copy holds the leaving scene's frame for the
    // target's size, to be shown again (SdlRendererHandOver.cpp, with the two below).
    bool holdsLeavingFrame(int outW, int outH) const;
    // The first frame a new scene waits: items [begin, end) drawn into the
    // target copy and shown from it, then the leaving scene's pictures let
    // go; false (nothing drawn) when there is no target copy.
    bool drawLeavingFrame(const stage::DrawList& list, size_t begin, size_t end, bool covered, int outW,
                          int outH);
    // Lets go of pictures read from files that were last asked for before the
    // next scene was (the leaving scene's), but those uploaded ahead and not drawn yet.
    void letGoOfLeavingPictures();
    // The frame's last chores: stats, spare pages, uploads ahead, letting go.
    void finishFrame();
    void flush();
    // Counts the triangles' pixels into the frame's stats.
    double countPixels(const SDL_Vertex* vertices, const int* indices, int indexCount, bool blended);
    static uint64_t cacheKey(const stage::Texture2D* texture, bool premultipliedSource);
    SDL_Texture* textureFor(const stage::Texture2D* texture, bool premultipliedSource,
                            const CachedTexture** placed = nullptr);
    // Makes `cached` hold the picture: on a page or in a texture of its own.
    bool store(CachedTexture& cached, const stage::Texture2D* texture, const uint8_t* pixels,
               bool premultipliedArt);
    void forget(CachedTexture& cached);
    void countTexture(SDL_Texture* texture);
    SDL_BlendMode blendFor(stage::BlendMode mode) const;
    SDL_Color vertexColor(stage::Color4B c) const;
    // Lets go of pictures not drawn for 10 s (but those uploaded ahead and not
    // drawn yet), and of those no node holds not drawn for `keepOrphanFrames`.
    void dropUnusedTextures(unsigned long keepOrphanFrames);
    // Hands memory freed by a scene that has gone back to the system.
    static void returnFreedMemory();
    // Uploads the pictures items [begin, end) draw that the renderer lacks
    // (SdlRendererUploads.cpp, with the four below).
    void uploadBeforeDrawing(const stage::DrawList& list, size_t begin, size_t end);
    // Before the frame looks at its pictures: notes those it lacks that are
    // still being decoded, and makes the shared pages they all will need.
    void prepareUploads(const stage::DrawList& list, size_t begin, size_t end);
    // Waits for the picture of item `index` to be decoded, uploading
    // meanwhile the frame's pictures of their own drawn after it as they come.
    void awaitDecode(const stage::Texture2D* texture, size_t index);
    bool uploadFinishedOwn(size_t after);
    bool lacks(const stage::Texture2D* texture, bool premultipliedSource) const;
    bool goesOnPage(const stage::Texture2D* texture) const;
    bool hasSlotFor(const stage::Texture2D* texture, bool premultipliedSource) const;
    struct Coming {
        size_t index;  // of the first item that draws it
        const stage::Texture2D* texture;
        bool premultipliedSource;
    };
    // Sets the texture cache's large scale to the output's (setStoreAtOutputScale).
    void followOutputScale(stage::Size design, int outW, int outH);

    SDL_Renderer* m_renderer;
    bool m_premultiplied = false;
    bool m_uploadAhead = false;
    bool m_storeAtOutputScale = false;
    SDL_BlendMode m_normal = SDL_BLENDMODE_BLEND;
    SDL_BlendMode m_additive = SDL_BLENDMODE_ADD;
    SDL_BlendMode m_multiply = SDL_BLENDMODE_MUL;
    SDL_BlendMode m_screen = SDL_BLENDMODE_ADD;  // nearest straight-alpha mode: brightens, may overshoot
    std::unordered_map<uint64_t, CachedTexture> m_textures;  // by texture id and premultiplied source
    TexturePages m_pages;
    std::vector<Coming> m_coming;           // this frame's pictures still being decoded
    std::vector<SDL_Texture*> m_drawnFrom;  // this frame's, for Stats::textures
    UvPlacement m_uv;                       // of the item being emitted
    SDL_Texture* m_white = nullptr;         // solid quads are drawn with it, like every other
    SDL_Texture* m_targetCopy = nullptr;
    int m_targetCopyW = 0, m_targetCopyH = 0;
    bool m_keepStill = false;
    bool m_fillFlat = false;
    bool m_holdLastFrame = false;
    bool m_leavingFrameHeld = false;  // the target copy holds the leaving scene's frame
    // The texture cache's count of asks when the last frame was done, and
    // when the next scene was asked for (what only the leaving one asked for
    // was asked for by then).
    unsigned long m_asksByLastFrame = 0;
    unsigned long m_asksBeforeNextScene = 0;
    StillItems m_still;
    size_t m_keptStill = 0;    // items the target copy holds; 0: it holds none
    int m_stillLongerFor = 0;  // frames more items than those kept have stood still
    unsigned long m_frame = 0;
    unsigned long m_scenesGone = 0;   // as the last draw list said
    unsigned long m_scenesAsked = 0;  // as the last draw list said
    unsigned long m_returnMemoryAt = 0;
    Stats m_stats;
    double m_outputPixels = 1;

    // The batch being gathered.
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    SDL_Texture* m_batchTexture = nullptr;
    SDL_BlendMode m_batchBlend = SDL_BLENDMODE_BLEND;
};

}  // namespace desktop
