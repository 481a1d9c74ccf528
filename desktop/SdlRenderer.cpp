#include "desktop/SdlRenderer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>

#include "desktop/ExactFit.h"
#include "desktop/FlatSplit.h"
#include "desktop/UploadBudget.h"
#include "engine/core/EventLog.h"
#include "engine/io/Premultiply.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "engine/render/TextureTrim.h"

// Sections: clipping, set-up, textures, quads, transitions, the frame.

namespace desktop {

// A corner on its way to the batch.
struct ClipVertex {
    stage::Vec2 pos, uv;
    float color[4];  // 0..255, straight; interpolated along a cut edge like the uv
};

namespace {

constexpr unsigned long kKeepUnusedFrames = 600;  // textures not drawn for 10 s are let go
// A picture no node holds any more goes after a second; a scene that asks for
// it again has it decoded ahead. When a scene has left (its nodes are gone),
// the pictures no node holds go before the next frame is drawn, so that two
// scenes' pictures are never kept past the hand-over between them.
constexpr unsigned long kKeepOrphanFrames = 60;
constexpr int kMaxClipped = 16;
// Frames after a scene has gone before its freed memory is handed back (the
// next scene's entry is over by then).
constexpr unsigned long kReturnMemoryAfterFrames = 30;
// Frames more items must stand still than are kept before they are kept too.
constexpr int kKeepMoreStillAfterFrames = 30;

// --- clipping ----------------------------------------------------------------

// Axes a polygon can be cut along: 0 and 1 position, 2 and 3 uv.
float coordinate(const ClipVertex& v, int axis) {
    switch (axis) {
        case 0:
            return v.pos.x;
        case 1:
            return v.pos.y;
        case 2:
            return v.uv.x;
        default:
            return v.uv.y;
    }
}

// One edge of the clip rectangle at a time (Sutherland–Hodgman). Scissor
// rectangles become geometry, which every SDL renderer draws the same way
// and which never splits a batch. Cutting along uv keeps the part of a
// trimmed picture that is left.
int clipEdge(const ClipVertex* in, int n, ClipVertex* out, int axis, float bound, bool keepAbove) {
    auto inside = [&](const ClipVertex& v) {
        float c = coordinate(v, axis);
        return keepAbove ? c >= bound : c <= bound;
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        bool ina = inside(a), inb = inside(b);
        if (ina) out[m++] = a;
        if (ina != inb) {
            float ca = coordinate(a, axis), cb = coordinate(b, axis);
            float t = (bound - ca) / (cb - ca);
            ClipVertex& v = out[m++];
            v.pos = a.pos + (b.pos - a.pos) * t;
            v.uv = a.uv + (b.uv - a.uv) * t;
            for (int c = 0; c < 4; ++c) v.color[c] = a.color[c] + (b.color[c] - a.color[c]) * t;
        }
    }
    return m;
}

// `axis` 0: a position rectangle; 2: a uv rectangle.
int clipToBox(ClipVertex* poly, int n, int axis, stage::Vec2 min, stage::Vec2 max) {
    ClipVertex tmp[kMaxClipped];
    n = clipEdge(poly, n, tmp, axis, min.x, true);
    n = clipEdge(tmp, n, poly, axis, max.x, false);
    n = clipEdge(poly, n, tmp, axis + 1, min.y, true);
    n = clipEdge(tmp, n, poly, axis + 1, max.y, false);
    return n;
}

int clipToRect(ClipVertex* poly, int n, const stage::Rect& r) {
    return clipToBox(poly, n, 0, {r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMaxY()});
}

bool uvInside(stage::Vec2 uv, stage::Vec2 min, stage::Vec2 max) {
    return uv.x >= min.x && uv.x <= max.x && uv.y >= min.y && uv.y <= max.y;
}

// Whether the quad (corners bottom-left, bottom-right, top-left, top-right of
// a parallelogram) holds every corner of the window.
bool coversWindow(const stage::Vec2 (&c)[4], stage::Size design) {
    const stage::Vec2 ring[4] = {c[0], c[1], c[3], c[2]};
    float turn = 0;
    for (int i = 0; i < 4; ++i) {
        stage::Vec2 a = ring[i], b = ring[(i + 1) % 4];
        turn += a.x * b.y - b.x * a.y;
    }
    if (turn == 0) return false;
    for (stage::Vec2 p : {stage::Vec2{0, 0}, stage::Vec2{design.width, 0}, stage::Vec2{0, design.height},
                          stage::Vec2{design.width, design.height}}) {
        for (int i = 0; i < 4; ++i) {
            stage::Vec2 a = ring[i], b = ring[(i + 1) % 4];
            float side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            if ((turn > 0 ? side : -side) < -1e-3f) return false;
        }
    }
    return true;
}

}  // namespace

// --- set-up ------------------------------------------------------------------

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_renderer(renderer), m_pages(renderer) {
    // Premultiplied "over" and "add"; renderers that cannot blend so (the
    // software one) refuse the mode and get straight alpha.
    SDL_BlendMode over = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    SDL_BlendMode add =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    SDL_BlendMode multiply = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    SDL_BlendMode screen = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    SDL_Texture* probe =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    bool custom = probe != nullptr;
    for (SDL_BlendMode mode : {add, multiply, screen, over})
        custom = custom && SDL_SetTextureBlendMode(probe, mode) == 0;
    if (custom && SDL_SetRenderDrawBlendMode(m_renderer, over) == 0) {
        m_premultiplied = true;
        m_normal = over;
        m_additive = add;
        m_multiply = multiply;
        m_screen = screen;
    }
    if (probe) SDL_DestroyTexture(probe);
    // SDL's software renderer blends untextured triangles by replacing, so
    // solid colour goes through a white texel too.
    m_white = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const uint8_t white[4] = {255, 255, 255, 255};
    if (m_white) SDL_UpdateTexture(m_white, nullptr, white, 4);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, cached] : m_textures) {
        if (cached.texture) SDL_DestroyTexture(cached.texture);
        if (cached.counted) stage::Texture2D::noteCopyDropped(cached.textureId);
    }
    if (m_targetCopy) SDL_DestroyTexture(m_targetCopy);
    if (m_white) SDL_DestroyTexture(m_white);
}

std::string SdlRenderer::name() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_renderer, &info) != 0) return "unknown";
    return std::string(info.name) + (m_premultiplied ? " (premultiplied alpha)" : " (straight alpha)");
}

void SdlRenderer::outputSize(int* w, int* h) const {
    SDL_Texture* target = SDL_GetRenderTarget(m_renderer);
    if (target) {
        SDL_QueryTexture(target, nullptr, nullptr, w, h);
    } else {
        SDL_GetRendererOutputSize(m_renderer, w, h);
    }
}

SDL_BlendMode SdlRenderer::blendFor(stage::BlendMode mode) const {
    switch (mode) {
        case stage::BlendMode::Normal:
            break;
        case stage::BlendMode::Additive:
            return m_additive;
        case stage::BlendMode::Multiply:
            return m_multiply;
        case stage::BlendMode::Screen:
            return m_screen;
    }
    return m_normal;
}

SDL_Color SdlRenderer::vertexColor(stage::Color4B c) const {
    if (!m_premultiplied) return {c.r, c.g, c.b, c.a};
    auto mul = [&](uint8_t v) { return uint8_t((unsigned(v) * c.a + 127) / 255); };
    return {mul(c.r), mul(c.g), mul(c.b), c.a};
}

// --- textures ----------------------------------------------------------------

uint64_t SdlRenderer::cacheKey(const stage::Texture2D* texture, bool premultipliedSource) {
    return (uint64_t(texture->getId()) << 1) | (premultipliedSource ? 1 : 0);
}

// A premultiplied source is uploaded as it is where the renderer blends
// premultiplied, and divided back to straight alpha where it does not.
SDL_Texture* SdlRenderer::textureFor(const stage::Texture2D* texture, bool premultipliedSource,
                                     const CachedTexture** placed) {
    CachedTexture& cached = m_textures[cacheKey(texture, premultipliedSource)];
    cached.lastUsed = m_frame;
    cached.awaitingDraw = false;
    if (placed) *placed = &cached;
    SDL_Texture* current = cached.texture ? cached.texture : m_pages.texture(cached.slot);
    if (current && cached.version == texture->getVersion()) return current;

    bool multiplied = false;
    const std::vector<uint8_t>* source = &texture->pixelsForUpload(m_premultiplied, &multiplied);
    if (multiplied && !m_premultiplied) {
        // Decoded ahead for another renderer: the file's own colours instead.
        source = &texture->pixels();
        multiplied = false;
    }
    const std::vector<uint8_t>& pixels = *source;
    // Art exported premultiplied, as opposed to straight art we multiplied.
    const bool premultipliedArt = premultipliedSource;
    premultipliedSource = premultipliedSource || multiplied;
    // The pixels' own size: the picture's, or smaller when stored shrunk.
    const int w = texture->storedWide(), h = texture->storedHigh();
    cached.version = texture->getVersion();
    cached.textureId = texture->getId();
    if (pixels.size() != size_t(w) * size_t(h) * 4 || w == 0 || h == 0) {
        // Unreadable art draws nothing; the texture already said why in the log.
        forget(cached);
        return nullptr;
    }
    std::vector<uint8_t> converted;
    if (premultipliedSource && !m_premultiplied) {
        converted.resize(pixels.size());
        for (size_t i = 0; i < pixels.size(); i += 4) {
            unsigned a = pixels[i + 3];
            for (int c = 0; c < 3; ++c)
                converted[i + c] = a ? uint8_t(std::min(255u, (pixels[i + c] * 255u + a / 2) / a)) : 0;
            converted[i + 3] = uint8_t(a);
        }
    } else if (m_premultiplied && !premultipliedSource) {
        converted = pixels;
        stage::premultiplyAlpha(converted.data(), size_t(w) * size_t(h));
    }
    if (!store(cached, texture, converted.empty() ? pixels.data() : converted.data(), premultipliedArt))
        return nullptr;
    if (!cached.counted) texture->noteCopyMade();
    cached.counted = true;
    // A picture read from a file lets its pixels go: this copy is the one kept
    // (the file is read again should the copy be dropped).
    texture->releasePixels();
    ++m_stats.uploads;
    return cached.texture ? cached.texture : m_pages.texture(cached.slot);
}

bool SdlRenderer::store(CachedTexture& cached, const stage::Texture2D* texture, const uint8_t* pixels,
                        bool premultipliedArt) {
    // Pictures stored shrunk are large ones, never on pages; uv 0..1 spans
    // the pixels whatever their number, so they map over the whole picture.
    const int w = texture->storedWide(), h = texture->storedHigh();
    const stage::TextureCache::Packing& packing = stage::TextureCache::instance().packing();
    const int maxSide = packing.sharedMaxSide;
    const bool small = packing.fitsPage(texture->getPixelsWide(), texture->getPixelsHigh());
    if (packing.atlasPages && small && packing.fitsPage(w, h)) {
        // The same slot while the size holds (a glyph atlas that changed).
        if (!cached.slot.valid() || cached.slot.w != w || cached.slot.h != h) {
            forget(cached);
            m_pages.reserve(w, h, maxSide, &cached.slot);
        }
        if (cached.slot.valid()) {
            m_pages.upload(cached.slot, pixels, w * 4);
            const float side = float(m_pages.pageSide(cached.slot));
            cached.uv = {};
            cached.uv.scale = {float(w) / side, float(h) / side};
            cached.uv.offset = {float(cached.slot.place.x + TexturePages::kBorder) / side,
                                float(cached.slot.place.y + TexturePages::kBorder) / side};
            cached.opaque = false;
            return true;
        }
    }
    m_pages.release(&cached.slot);
    // Alpha is the same straight or premultiplied; a decode ahead measured it already.
    const stage::AlphaExtent* measured = texture->measuredAlpha();
    stage::AlphaExtent extent = measured ? *measured : stage::measureAlpha(pixels, w, h);
    if (!measured && m_fillFlat) extent.flat = stage::measureFlat(pixels, w, h);
    // SDL's software renderer picks the nearest texel, and along a cut its
    // rounding may pick a neighbour at hard edges; it keeps pictures whole. A
    // picture exported premultiplied may hold light in pixels of no alpha
    // (added, not covered), so only straight art is cut by its alpha.
    const bool trim = packing.trimMargins && m_premultiplied && !premultipliedArt;
    const stage::TrimRect keep = trim ? stage::trimRect(extent, w, h) : stage::TrimRect{0, 0, w, h, false};
    if (cached.texture && (cached.width != keep.w || cached.height != keep.h)) {
        SDL_DestroyTexture(cached.texture);
        cached.texture = nullptr;
    }
    if (!cached.texture) {
        cached.texture =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, keep.w, keep.h);
        if (!cached.texture) {
            stage::logError("texture " + texture->getPath(), std::string("cannot upload: ") + SDL_GetError());
            return false;
        }
        SDL_SetTextureScaleMode(cached.texture, SDL_ScaleModeLinear);
        cached.width = keep.w;
        cached.height = keep.h;
    }
    SDL_UpdateTexture(cached.texture, nullptr, pixels + (size_t(keep.y) * size_t(w) + size_t(keep.x)) * 4,
                      w * 4);
    cached.uv = {};
    cached.uv.scale = {float(w) / float(keep.w), float(h) / float(keep.h)};
    cached.uv.offset = {-float(keep.x) / float(keep.w), -float(keep.y) / float(keep.h)};
    cached.uv.trimmed = keep.trimmed;
    cached.uv.keptMin = {float(keep.x) / float(w), float(keep.y) / float(h)};
    cached.uv.keptMax = {float(keep.x + keep.w) / float(w), float(keep.y + keep.h) / float(h)};
    cached.opaque = extent.opaque;
    cached.flat = extent.flat;
    cached.pictureW = w;
    cached.pictureH = h;
    if (extent.flat.found())
        std::copy_n(pixels + (size_t(extent.flat.y) * size_t(w) + size_t(extent.flat.x)) * 4, 4,
                    cached.flatColour);
    return true;
}

void SdlRenderer::setSmallPages(bool on) {
    stage::TextureCache& cache = stage::TextureCache::instance();
    stage::TextureCache::Packing packing = cache.packing();
    packing.sharedMaxSide = on ? kSmallPagesMaxSide : stage::TextureCache::Packing::kSharedMaxSide;
    cache.setPacking(packing);
}

SdlRenderer::Stored SdlRenderer::stored(const stage::Texture2D* texture, bool premultipliedSource) const {
    auto it = m_textures.find(cacheKey(texture, premultipliedSource));
    if (it == m_textures.end()) return {};
    const CachedTexture& c = it->second;
    if (c.slot.valid()) return {true, c.slot.page, c.slot.w, c.slot.h, false};
    if (c.texture) return {true, -1, c.width, c.height, c.opaque};
    return {};
}

void SdlRenderer::forget(CachedTexture& cached) {
    if (cached.texture) SDL_DestroyTexture(cached.texture);
    cached.texture = nullptr;
    m_pages.release(&cached.slot);
    if (cached.counted) stage::Texture2D::noteCopyDropped(cached.textureId);
    cached.counted = false;
}

bool SdlRenderer::uploadDecodedAhead() {
    UploadBudget budget;
    stage::TextureCache& cache = stage::TextureCache::instance();
    bool any = false;
    while (budget.hasTimeLeft()) {
        stage::Texture2D* texture = cache.takeDecodedAhead();
        if (!texture) break;
        any = true;
        // Asked for ahead of the layer that shows it (a popup may come long
        // after), so it stays until drawn while something holds it.
        if (textureFor(texture, texture->isPremultipliedFile()))
            m_textures[cacheKey(texture, texture->isPremultipliedFile())].awaitingDraw = true;
        ++m_stats.uploadsAhead;
        // A picture this renderer held already does not keep its pixels twice.
        if (texture->hasCopies()) texture->releasePixels();
    }
    return any;
}

void SdlRenderer::countTexture(SDL_Texture* texture) {
    if (std::find(m_drawnFrom.begin(), m_drawnFrom.end(), texture) == m_drawnFrom.end())
        m_drawnFrom.push_back(texture);
}

// --- quads -------------------------------------------------------------------

void SdlRenderer::flush() {
    if (m_indices.empty()) return;
    if (m_batchTexture) {
        SDL_SetTextureBlendMode(m_batchTexture, m_batchBlend);
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, m_batchBlend);
    }
    SDL_RenderGeometry(m_renderer, m_batchTexture, m_vertices.data(), int(m_vertices.size()),
                       m_indices.data(), int(m_indices.size()));
    ++m_stats.calls;
    const double area = countPixels(m_vertices.data(), m_indices.data(), int(m_indices.size()),
                                    m_batchBlend != SDL_BLENDMODE_NONE);
    // Only a flat box is drawn without a texture (solid quads read a white texel).
    if (!m_batchTexture) m_stats.flatScreens += area;
    countTexture(m_batchTexture);
    m_vertices.clear();
    m_indices.clear();
}

double SdlRenderer::countPixels(const SDL_Vertex* v, const int* indices, int indexCount, bool blended) {
    double area = 0;
    for (int k = 0; k + 2 < indexCount; k += 3) {
        const SDL_FPoint a = v[indices[k]].position, b = v[indices[k + 1]].position,
                         c = v[indices[k + 2]].position;
        area += std::fabs(double(b.x - a.x) * double(c.y - a.y) - double(c.x - a.x) * double(b.y - a.y)) / 2;
    }
    (blended ? m_stats.blendedScreens : m_stats.copiedScreens) += area / m_outputPixels;
    return area / m_outputPixels;
}

void SdlRenderer::emit(const ClipVertex* poly, int n, const ExactFit& fit) {
    int base = int(m_vertices.size());
    for (int k = 0; k < n; ++k) {
        stage::Vec2 p = fit.designToWindow(poly[k].pos);
        auto byte = [&](int c) { return uint8_t(std::clamp(std::lround(poly[k].color[c]), 0L, 255L)); };
        SDL_Color color = vertexColor({byte(0), byte(1), byte(2), byte(3)});
        // SDL refuses a whole call for one uv outside 0..1, which rounding at a cut can give.
        const float u = std::clamp(poly[k].uv.x * m_uv.scale.x + m_uv.offset.x, 0.0f, 1.0f);
        const float v = std::clamp(poly[k].uv.y * m_uv.scale.y + m_uv.offset.y, 0.0f, 1.0f);
        m_vertices.push_back({{p.x, p.y}, color, {u, v}});
    }
    for (int k = 1; k + 1 < n; ++k) {
        m_indices.push_back(base);
        m_indices.push_back(base + k);
        m_indices.push_back(base + k + 1);
    }
}

void SdlRenderer::drawTriangles(const stage::DrawList& list, const stage::DrawQuad& q, const ExactFit& fit) {
    const std::vector<stage::DrawVertex>& vertices = list.vertices();
    const std::vector<uint16_t>& indices = list.indices();
    if (size_t(q.firstVertex) + q.vertexCount > vertices.size() ||
        size_t(q.firstIndex) + q.indexCount > indices.size())
        return;
    auto corner = [&](uint16_t index) {
        const stage::DrawVertex& v = vertices[q.firstVertex + index];
        ClipVertex c{v.pos, v.uv, {}};
        c.color[0] = float(v.color.r) * float(q.color.r) / 255.0f;
        c.color[1] = float(v.color.g) * float(q.color.g) / 255.0f;
        c.color[2] = float(v.color.b) * float(q.color.b) / 255.0f;
        c.color[3] = float(v.color.a) * float(q.color.a) / 255.0f;
        return c;
    };
    bool cut = false;
    if (m_uv.trimmed)
        for (uint32_t k = 0; k < q.vertexCount && !cut; ++k)
            cut = !uvInside(vertices[q.firstVertex + k].uv, m_uv.keptMin, m_uv.keptMax);
    if (!q.clipped && !cut) {
        // Vertices shared by several triangles are sent once.
        int base = int(m_vertices.size());
        for (uint32_t k = 0; k < q.vertexCount; ++k) {
            ClipVertex c = corner(uint16_t(k));
            emit(&c, 1, fit);
        }
        for (uint32_t k = 0; k + 2 < q.indexCount; k += 3)
            for (int j = 0; j < 3; ++j) {
                uint16_t index = indices[q.firstIndex + k + uint32_t(j)];
                if (index >= q.vertexCount) index = 0;
                m_indices.push_back(base + index);
            }
        return;
    }
    for (uint32_t k = 0; k + 2 < q.indexCount; k += 3) {
        ClipVertex poly[kMaxClipped];
        bool inRange = true;
        for (uint32_t j = 0; j < 3; ++j) {
            uint16_t index = indices[q.firstIndex + k + j];
            if (index >= q.vertexCount) {
                inRange = false;
            } else {
                poly[j] = corner(index);
            }
        }
        if (!inRange) continue;
        int n = 3;
        if (cut) n = clipToBox(poly, n, 2, m_uv.keptMin, m_uv.keptMax);
        if (n >= 3 && q.clipped) n = clipToRect(poly, n, q.clip);
        if (n >= 3) emit(poly, n, fit);
    }
}

void SdlRenderer::drawQuads(const stage::DrawList& list, size_t begin, size_t end, int outW, int outH) {
    const bool shortcuts = stage::TextureCache::instance().packing().opaqueShortcuts;
    ExactFit fit(list.designSize(), {float(outW), float(outH)});
    const std::vector<stage::DrawQuad>& quads = list.quads();
    for (size_t i = begin; i < end && i < quads.size(); ++i) {
        const stage::DrawQuad& q = quads[i];
        if (q.color.a == 0) continue;
        SDL_Texture* texture = m_white;
        const CachedTexture* placed = nullptr;
        if (q.texture) {
            texture = textureFor(q.texture, q.premultipliedTexture, &placed);
            if (!texture) continue;
        }
        m_uv = placed ? placed->uv : UvPlacement{};
        SDL_BlendMode blend = blendFor(q.blend);
        // Opaque over anything is a copy; blending would read every pixel underneath for nothing.
        if (shortcuts && placed && placed->opaque && q.blend == stage::BlendMode::Normal &&
            q.color.a == 255 && !q.isTriangles())
            blend = SDL_BLENDMODE_NONE;
        if (texture != m_batchTexture || blend != m_batchBlend) {
            flush();
            m_batchTexture = texture;
            m_batchBlend = blend;
        }
        ++m_stats.quads;
        if (m_fillFlat && placed && placed->flat.found() && !q.isTriangles() &&
            drawSplitAtFlatBox(q, *placed, texture, blend, fit, outW, outH))
            continue;
        if (q.isTriangles()) {
            drawTriangles(list, q, fit);
            continue;
        }
        emitQuad(q, fit);
    }
    flush();
    m_uv = {};
}

void SdlRenderer::emitQuad(const stage::DrawQuad& q, const ExactFit& fit) {
    auto corner = [&](int c) {
        return ClipVertex{
            q.corners[c], q.uv[c], {float(q.color.r), float(q.color.g), float(q.color.b), float(q.color.a)}};
    };
    // (bottom-left, bottom-right, top-left) and (bottom-right, top-right, top-left).
    bool cut = false;
    if (m_uv.trimmed)
        for (const stage::Vec2& uv : q.uv) cut = cut || !uvInside(uv, m_uv.keptMin, m_uv.keptMax);
    if (!q.clipped && !cut) {
        ClipVertex c[4] = {corner(0), corner(1), corner(2), corner(3)};
        int base = int(m_vertices.size());
        for (const ClipVertex& v : c) emit(&v, 1, fit);
        for (int k : {0, 1, 2, 1, 3, 2}) m_indices.push_back(base + k);
        return;
    }
    const int triangles[2][3] = {{0, 1, 2}, {1, 3, 2}};
    for (const auto& tri : triangles) {
        ClipVertex poly[kMaxClipped];
        for (int k = 0; k < 3; ++k) poly[k] = corner(tri[k]);
        int n = 3;
        if (cut) n = clipToBox(poly, n, 2, m_uv.keptMin, m_uv.keptMax);
        if (n >= 3 && q.clipped) n = clipToRect(poly, n, q.clip);
        if (n >= 3) emit(poly, n, fit);
    }
}

bool SdlRenderer::drawSplitAtFlatBox(const stage::DrawQuad& q, const CachedTexture& placed,
                                     SDL_Texture* texture, SDL_BlendMode blend, const ExactFit& fit, int outW,
                                     int outH) {
    if (q.clipped) return false;
    if (placed.uv.trimmed)
        for (const stage::Vec2& uv : q.uv)
            if (!uvInside(uv, placed.uv.keptMin, placed.uv.keptMax)) return false;
    // Corners bottom-left, bottom-right, top-left, top-right; the window's y runs down.
    stage::Vec2 p[4];
    for (int c = 0; c < 4; ++c) p[c] = fit.designToWindow(q.corners[c]);
    const stage::Vec2* uv = q.uv;
    if (p[0].y != p[1].y || p[2].y != p[3].y || p[0].x != p[2].x || p[1].x != p[3].x || uv[0].y != uv[1].y ||
        uv[2].y != uv[3].y || uv[0].x != uv[2].x || uv[1].x != uv[3].x)
        return false;
    const AxisQuad whole{p[0].x, p[1].x, uv[0].x, uv[1].x, p[2].y, p[0].y, uv[2].y, uv[0].y};
    const PixelBox box = flatPixels(whole, placed.flat, placed.pictureW, placed.pictureH, outW, outH);
    if (box.empty()) return false;

    // Around the box the sprite is drawn whole, once under a scissor for each
    // band: the same triangles give the same uv at every pixel as without it.
    flush();
    PixelBox bands[4];
    const int n = bandsAround(box, pixelsAround(whole, outW, outH), bands);
    double& counted = blend != SDL_BLENDMODE_NONE ? m_stats.blendedScreens : m_stats.copiedScreens;
    const double countedBefore = counted;
    double bandPixels = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_Rect scissor = {bands[i].x0, bands[i].y0, bands[i].x1 - bands[i].x0,
                                  bands[i].y1 - bands[i].y0};
        SDL_RenderSetClipRect(m_renderer, &scissor);
        emitQuad(q, fit);
        flush();
        bandPixels += double(scissor.w) * double(scissor.h);
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // Each band's draw counted the whole sprite; it fills its band only.
    counted = countedBefore + bandPixels / m_outputPixels;
    // The box: the texel's colour times the tint, rounded as the texture unit's product is.
    const SDL_Color tint = vertexColor(q.color);
    auto times = [](uint8_t texel, uint8_t t) { return uint8_t((unsigned(texel) * t + 127) / 255); };
    const SDL_Color fill = {times(placed.flatColour[0], tint.r), times(placed.flatColour[1], tint.g),
                            times(placed.flatColour[2], tint.b), times(placed.flatColour[3], tint.a)};
    const float x0 = float(box.x0), x1 = float(box.x1), y0 = float(box.y0), y1 = float(box.y1);
    const SDL_Vertex corners[4] = {{{x0, y0}, fill, {0, 0}},
                                   {{x1, y0}, fill, {0, 0}},
                                   {{x0, y1}, fill, {0, 0}},
                                   {{x1, y1}, fill, {0, 0}}};
    m_batchTexture = nullptr;
    m_batchBlend = blend;
    m_vertices.assign(corners, corners + 4);
    m_indices = {0, 1, 2, 1, 3, 2};
    flush();
    m_batchTexture = texture;
    return true;
}

size_t SdlRenderer::coveringItem(const stage::DrawList& list, size_t begin, size_t end) {
    const std::vector<stage::DrawQuad>& quads = list.quads();
    for (size_t i = std::min(end, quads.size()); i-- > begin;) {
        const stage::DrawQuad& q = quads[i];
        if (q.isTriangles() || q.clipped || q.blend != stage::BlendMode::Normal || q.color.a != 255) continue;
        if (!coversWindow(q.corners, list.designSize())) continue;
        if (q.texture) {
            awaitDecode(q.texture, i);
            const CachedTexture* placed = nullptr;
            if (!textureFor(q.texture, q.premultipliedTexture, &placed) || !placed->opaque) continue;
        }
        return i;
    }
    return end;
}

// --- transitions -------------------------------------------------------------

void SdlRenderer::drawVeil(stage::Color3B color, float alpha, int outW, int outH) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha <= 0) return;
    stage::Color4B c{color.r, color.g, color.b, uint8_t(std::lround(alpha * 255))};
    SDL_Color v = vertexColor(c);
    float w = float(outW), h = float(outH);
    SDL_Vertex quad[4] = {{{0, h}, v, {0, 0}}, {{w, h}, v, {1, 0}}, {{0, 0}, v, {0, 1}}, {{w, 0}, v, {1, 1}}};
    const int order[6] = {0, 1, 2, 1, 3, 2};
    SDL_SetTextureBlendMode(m_white, m_normal);
    SDL_RenderGeometry(m_renderer, m_white, quad, 4, order, 6);
    ++m_stats.calls;
    countPixels(quad, order, 6, true);
    countTexture(m_white);
}

void SdlRenderer::drawRadialWipe(const stage::DrawList& list, size_t outgoingFrom, int outW, int outH) {
    const stage::DrawTransition& t = list.transition();
    drawQuads(list, outgoingFrom, t.incomingStart, outW, outH);
    float sweep = std::clamp(t.progress, 0.0f, 1.0f);
    if (sweep <= 0) return;

    SDL_Texture* wipeTarget = targetCopy(outW, outH);
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    if (!wipeTarget || SDL_SetRenderTarget(m_renderer, wipeTarget) != 0) {
        // No render targets: the incoming scene simply appears whole.
        if (previous) SDL_SetRenderTarget(m_renderer, previous);
        drawQuads(list, t.incomingStart, list.size(), outW, outH);
        return;
    }
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_renderer);
    drawQuads(list, t.incomingStart, list.size(), outW, outH);
    SDL_SetRenderTarget(m_renderer, previous);

    // A fan from the centre, from 12 o'clock clockwise. Its outer points lie
    // on the frame's edge, with the corners inside the sweep added, so the
    // texture (the incoming frame, 1:1) is only ever read inside 0..1.
    float w = float(outW), h = float(outH), cx = w / 2, cy = h / 2;
    float end = float(2 * M_PI) * sweep;
    auto clockAngle = [&](float x, float y) {
        float a = std::atan2(x - cx, cy - y);
        return a < 0 ? a + float(2 * M_PI) : a;
    };
    std::vector<float> angles = {0};
    for (stage::Vec2 corner : {stage::Vec2{w, 0}, stage::Vec2{w, h}, stage::Vec2{0, h}, stage::Vec2{0, 0}}) {
        float a = clockAngle(corner.x, corner.y);
        if (a > 0 && a < end) angles.push_back(a);
    }
    angles.push_back(end);
    auto edgePoint = [&](float a) {
        float dx = std::sin(a), dy = -std::cos(a);
        float t = std::min(std::fabs(dx) > 1e-6f ? cx / std::fabs(dx) : 1e30f,
                           std::fabs(dy) > 1e-6f ? cy / std::fabs(dy) : 1e30f);
        return stage::Vec2{std::clamp(cx + dx * t, 0.0f, w), std::clamp(cy + dy * t, 0.0f, h)};
    };
    SDL_Color white = {255, 255, 255, 255};
    std::vector<SDL_Vertex> fan;
    std::vector<int> indices;
    fan.push_back({{cx, cy}, white, {0.5f, 0.5f}});
    for (size_t i = 0; i < angles.size(); ++i) {
        stage::Vec2 p = edgePoint(angles[i]);
        fan.push_back({{p.x, p.y}, white, {p.x / w, p.y / h}});
        if (i > 0) {
            indices.push_back(0);
            indices.push_back(int(i));
            indices.push_back(int(i) + 1);
        }
    }
    SDL_SetTextureBlendMode(wipeTarget, m_normal);
    SDL_SetTextureScaleMode(wipeTarget, SDL_ScaleModeLinear);
    SDL_RenderGeometry(m_renderer, wipeTarget, fan.data(), int(fan.size()), indices.data(),
                       int(indices.size()));
    ++m_stats.calls;
    countPixels(fan.data(), indices.data(), int(indices.size()), true);
    countTexture(wipeTarget);
}

SDL_Texture* SdlRenderer::targetCopy(int outW, int outH) {
    if (!m_targetCopy || m_targetCopyW != outW || m_targetCopyH != outH) {
        if (m_targetCopy) SDL_DestroyTexture(m_targetCopy);
        m_targetCopy =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, outW, outH);
        m_targetCopyW = outW;
        m_targetCopyH = outH;
        m_keptStill = 0;
    }
    return m_targetCopy;
}

bool SdlRenderer::drawIntoTargetCopy(const stage::DrawList& list, size_t begin, size_t end, bool covered,
                                     int outW, int outH) {
    SDL_Texture* copy = targetCopy(outW, outH);
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    if (!copy || SDL_SetRenderTarget(m_renderer, copy) != 0) {
        if (previous) SDL_SetRenderTarget(m_renderer, previous);
        return false;
    }
    if (!covered) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }
    drawQuads(list, begin, end, outW, outH);
    SDL_SetRenderTarget(m_renderer, previous);
    return true;
}

// --- still items -------------------------------------------------------------

size_t SdlRenderer::drawKeptStill(const stage::DrawList& list, size_t begin, size_t end, bool covered,
                                  int outW, int outH) {
    const size_t same = m_still.sameAsBefore(list, begin, end);
    if (same < m_keptStill || m_targetCopyW != outW || m_targetCopyH != outH) m_keptStill = 0;
    // Items that stand still past those kept join them after a while, so that
    // one that moves now and then is not drawn twice in every frame it moves.
    m_stillLongerFor = same > m_keptStill ? m_stillLongerFor + 1 : 0;
    if (same > 0 && (m_keptStill == 0 || m_stillLongerFor >= kKeepMoreStillAfterFrames)) {
        m_keptStill = 0;
        m_stillLongerFor = 0;
        if (!drawIntoTargetCopy(list, begin, begin + same, covered, outW, outH)) return begin;
        m_keptStill = same;
    }
    if (m_keptStill == 0) return begin;
    copyTargetCopy(outW, outH);
    m_stats.keptStill = int(m_keptStill);
    return begin + m_keptStill;
}

void SdlRenderer::copyTargetCopy(int outW, int outH) {
    const SDL_Color white = {255, 255, 255, 255};
    const float w = float(outW), h = float(outH);
    const SDL_Vertex corners[4] = {
        {{0, 0}, white, {0, 0}}, {{w, 0}, white, {1, 0}}, {{0, h}, white, {0, 1}}, {{w, h}, white, {1, 1}}};
    const int order[6] = {0, 1, 2, 1, 3, 2};
    // Texel centres fall on pixel centres: nearest is exact, and cheaper.
    SDL_SetTextureScaleMode(m_targetCopy, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(m_targetCopy, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(m_renderer, m_targetCopy, corners, 4, order, 6);
    ++m_stats.calls;
    countPixels(corners, order, 6, false);
    countTexture(m_targetCopy);
}

// --- the frame ---------------------------------------------------------------

void SdlRenderer::warmUp() {
    const uint8_t pixels[2 * 2 * 4] = {255, 255, 255, 255, 128, 128, 128, 128, 0, 0, 0, 0, 64, 64, 64, 255};
    SDL_Texture* picture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 2, 2);
    SDL_Texture* target =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 16, 16);
    if (picture) {
        SDL_UpdateTexture(picture, nullptr, pixels, 2 * 4);
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
        const SDL_Color white = {255, 255, 255, 255};
        const SDL_Vertex corners[4] = {{{0, 0}, white, {0, 0}},
                                       {{8, 0}, white, {1, 0}},
                                       {{0, 8}, white, {0, 1}},
                                       {{8, 8}, white, {1, 1}}};
        const int order[6] = {0, 1, 2, 1, 3, 2};
        auto everyWay = [&](SDL_Texture* from) {
            for (SDL_BlendMode mode : {m_normal, m_additive, m_multiply, m_screen, SDL_BLENDMODE_NONE}) {
                SDL_SetTextureBlendMode(from, mode);
                SDL_RenderGeometry(m_renderer, from, corners, 4, order, 6);
            }
        };
        everyWay(picture);
        if (m_fillFlat)
            for (SDL_BlendMode mode : {m_normal, m_additive, m_multiply, m_screen}) {
                // Flat boxes are filled without a texture.
                SDL_SetRenderDrawBlendMode(m_renderer, mode);
                SDL_RenderGeometry(m_renderer, nullptr, corners, 4, order, 6);
            }
        if (target && SDL_SetRenderTarget(m_renderer, target) == 0) {
            everyWay(picture);
            SDL_SetRenderTarget(m_renderer, nullptr);
            everyWay(target);
            // Still items are copied from a target texture without filtering.
            SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(m_renderer, target, corners, 4, order, 6);
        }
    }
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderPresent(m_renderer);
    if (target) SDL_DestroyTexture(target);
    if (picture) SDL_DestroyTexture(picture);
}

void SdlRenderer::returnFreedMemory() {
    // Pictures come and go in blocks of megabytes: decoded on worker threads,
    // uploaded into the driver's textures, let go. glibc keeps freed blocks in
    // its heaps for the next ones (so a new scene's blocks need no fresh
    // pages); when a scene has gone, what it freed is handed back at once.
    // A fixed mmap threshold instead (every such block a mapping of its own)
    // kept the peak 15 MB lower but made each picture's decode and upload
    // fault in fresh pages: a scene's cold first frame took twice as long.
    // Handing back takes 1–5 ms, so it waits until the scene has come in
    // (or is done as a next scene starts waiting, in a frame with little
    // else to do: SdlRendererHandOver.cpp).
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void SdlRenderer::dropUnusedTextures(unsigned long keepOrphanFrames) {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        const unsigned long unused = m_frame - it->second.lastUsed;
        if ((unused > kKeepUnusedFrames && !it->second.awaitingDraw) ||
            (unused > keepOrphanFrames && !stage::Texture2D::isHeldOutsideCache(it->second.textureId))) {
            forget(it->second);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::followOutputScale(stage::Size design, int outW, int outH) {
    if (design.width <= 0 || design.height <= 0) return;
    stage::TextureCache& cache = stage::TextureCache::instance();
    stage::TextureCache::Packing packing = cache.packing();
    const float x = std::min(1.0f, float(outW) / design.width),
                y = std::min(1.0f, float(outH) / design.height);
    if (packing.largeScaleX == x && packing.largeScaleY == y) return;
    packing.largeScaleX = x;
    packing.largeScaleY = y;
    cache.setPacking(packing);
}

void SdlRenderer::render(const stage::DrawList& list) {
    ++m_frame;
    m_stats = {};
    // A scene gone, or the next one asked for (what the leaving one kept for
    // later, a popup's pictures, goes before the next one's are uploaded):
    // pictures no node holds go at once.
    const bool sceneGone = list.scenesGone() != m_scenesGone;
    const bool sceneAsked = list.scenesAsked() != m_scenesAsked;
    if (sceneGone || sceneAsked) dropUnusedTextures(0);
    if (sceneGone) m_returnMemoryAt = m_frame + kReturnMemoryAfterFrames;
    // The next scene was made since the last frame (between frames, or by
    // this frame's input): what it asked for was asked for after that frame.
    if (sceneAsked) m_asksBeforeNextScene = m_asksByLastFrame;
    m_scenesGone = list.scenesGone();
    m_scenesAsked = list.scenesAsked();
    m_drawnFrom.clear();
    int outW = 0, outH = 0;
    outputSize(&outW, &outH);
    m_outputPixels = std::max(1.0, double(outW) * double(outH));
    if (outW <= 0 || outH <= 0) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        m_asksByLastFrame = stage::TextureCache::instance().asks();
        return;
    }
    if (m_storeAtOutputScale) followOutputScale(list.designSize(), outW, outH);

    const stage::DrawTransition& t = list.transition();
    const bool held =
        m_holdLastFrame && list.nextSceneWaiting() && t.kind == stage::DrawTransition::Kind::None;
    if (!held && m_leavingFrameHeld) {
        // The next scene is in: the target copy keeps still items again.
        m_leavingFrameHeld = false;
        m_still.clear();
        m_keptStill = 0;
    }
    if (held && holdsLeavingFrame(outW, outH)) {
        copyTargetCopy(outW, outH);
        m_stats.cleared = false;
        finishFrame();
        return;
    }

    // The part drawn straight onto the target: all of it, one scene of a
    // fade, or the outgoing scene of a wipe.
    const size_t split = std::min(t.incomingStart, list.size());
    size_t begin = 0, end = list.size();
    if (t.kind == stage::DrawTransition::Kind::RadialWipe ||
        (t.kind == stage::DrawTransition::Kind::Fade && t.progress < 0.5f)) {
        end = split;
    } else if (t.kind == stage::DrawTransition::Kind::Fade) {
        begin = split;
    }
    prepareUploads(list, begin, t.kind == stage::DrawTransition::Kind::RadialWipe ? list.size() : end);
    // What lies under an opaque picture covering the window is never seen.
    const size_t cover =
        stage::TextureCache::instance().packing().opaqueShortcuts ? coveringItem(list, begin, end) : end;
    const bool covered = cover < end;
    if (covered) begin = cover;
    if (held && drawLeavingFrame(list, begin, end, covered, outW, outH)) {
        m_stats.cleared = false;
        finishFrame();
        return;
    }
    // A transition draws every frame anew (and a wipe needs the target copy).
    size_t from = begin;
    if (m_keepStill && t.kind == stage::DrawTransition::Kind::None) {
        from = drawKeptStill(list, begin, end, covered, outW, outH);
    } else {
        m_still.clear();
        m_keptStill = 0;
    }
    if (covered || from > begin) {
        m_stats.cleared = false;
    }
    // A wipe draws the incoming scene too, from its start to the list's end.
    uploadBeforeDrawing(list, begin, t.kind == stage::DrawTransition::Kind::RadialWipe ? list.size() : end);
    if (m_stats.cleared) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }

    switch (t.kind) {
        case stage::DrawTransition::Kind::None:
            drawQuads(list, from, end, outW, outH);
            break;
        case stage::DrawTransition::Kind::Fade:
            drawQuads(list, begin, end, outW, outH);
            drawVeil(t.color, t.progress < 0.5f ? t.progress * 2 : (1 - t.progress) * 2, outW, outH);
            break;
        case stage::DrawTransition::Kind::RadialWipe:
            drawRadialWipe(list, begin, outW, outH);
            break;
    }
    finishFrame();
}

void SdlRenderer::finishFrame() {
    m_stats.textures = int(m_drawnFrom.size());
    m_pages.dropSpare();
    if (m_uploadAhead) uploadDecodedAhead();
    if (m_frame % 60 == 0) dropUnusedTextures(kKeepOrphanFrames);
    if (m_frame == m_returnMemoryAt) returnFreedMemory();
    m_asksByLastFrame = stage::TextureCache::instance().asks();
}

}  // namespace desktop
