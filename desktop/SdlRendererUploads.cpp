// The renderer's part that gets a frame's pictures onto the GPU while some of
// them are still being decoded ahead: what can be done without their pixels
// (new shared pages, places on them) is done first, and the rest goes up as
// the decodes finish, in whatever order they finish.

#include <algorithm>

#include "desktop/SdlRenderer.h"
#include "engine/io/DecodeQueue.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"

namespace desktop {

namespace {

bool stillDecoding(const stage::Texture2D* texture) {
    const std::shared_ptr<stage::DecodeJob>& job = texture->decodeAhead();
    return job && !job->isDone();
}

}  // namespace

bool SdlRenderer::lacks(const stage::Texture2D* texture, bool premultipliedSource) const {
    auto it = m_textures.find(cacheKey(texture, premultipliedSource));
    if (it == m_textures.end()) return true;
    const CachedTexture& cached = it->second;
    const SDL_Texture* current = cached.texture ? cached.texture : m_pages.texture(cached.slot);
    return !current || cached.version != texture->getVersion();
}

bool SdlRenderer::goesOnPage(const stage::Texture2D* texture) const {
    // As `store` decides: small pictures are never stored shrunk, so their
    // size is known from the file's header, before their pixels.
    const stage::TextureCache::Packing& packing = stage::TextureCache::instance().packing();
    return packing.atlasPages && !texture->isEmpty() &&
           packing.fitsPage(texture->getPixelsWide(), texture->getPixelsHigh());
}

bool SdlRenderer::hasSlotFor(const stage::Texture2D* texture, bool premultipliedSource) const {
    auto it = m_textures.find(cacheKey(texture, premultipliedSource));
    if (it == m_textures.end()) return false;
    const TexturePages::Slot& slot = it->second.slot;
    return slot.valid() && slot.w == texture->getPixelsWide() && slot.h == texture->getPixelsHigh();
}

void SdlRenderer::prepareUploads(const stage::DrawList& list, size_t begin, size_t end) {
    m_coming.clear();
    // Most frames: nothing on its way, nothing to prepare.
    if (stage::TextureCache::instance().comingAhead() == 0) return;
    std::vector<SDL_Point> pageSizes;
    std::vector<uint64_t> seen;
    const std::vector<stage::DrawQuad>& quads = list.quads();
    for (size_t i = begin; i < end && i < quads.size(); ++i) {
        const stage::DrawQuad& q = quads[i];
        if (q.color.a == 0 || !q.texture || !lacks(q.texture, q.premultipliedTexture)) continue;
        const uint64_t key = cacheKey(q.texture, q.premultipliedTexture);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        if (goesOnPage(q.texture) && !hasSlotFor(q.texture, q.premultipliedTexture))
            pageSizes.push_back({q.texture->getPixelsWide(), q.texture->getPixelsHigh()});
        if (stillDecoding(q.texture)) m_coming.push_back({i, q.texture, q.premultipliedTexture});
    }
    // Only worth it while there is a wait to fill; otherwise the pages are
    // made when reserved, as ever.
    if (!m_coming.empty())
        m_pages.makePagesFor(pageSizes, stage::TextureCache::instance().packing().sharedMaxSide);
}

bool SdlRenderer::uploadFinishedOwn(size_t after) {
    bool any = false;
    for (auto it = m_coming.begin(); it != m_coming.end();) {
        if (it->index > after && !goesOnPage(it->texture) && !stillDecoding(it->texture)) {
            if (lacks(it->texture, it->premultipliedSource)) textureFor(it->texture, it->premultipliedSource);
            it = m_coming.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    return any;
}

void SdlRenderer::awaitDecode(const stage::Texture2D* texture, size_t index) {
    // Pictures of their own drawn after this one are drawn whatever this one
    // turns out to be, and their place is their own: they go up meanwhile.
    while (stillDecoding(texture)) {
        if (uploadFinishedOwn(index)) continue;
        std::vector<std::shared_ptr<stage::DecodeJob>> jobs{texture->decodeAhead()};
        for (const Coming& c : m_coming)
            if (c.index > index && !goesOnPage(c.texture) && stillDecoding(c.texture))
                jobs.push_back(c.texture->decodeAhead());
        stage::DecodeQueue::instance().awaitAny(jobs);
    }
}

void SdlRenderer::uploadBeforeDrawing(const stage::DrawList& list, size_t begin, size_t end) {
    // An upload into a shared page that queued draws read makes the driver
    // finish those draws first (llvmpipe rasterises them there and then, the
    // frame waiting), so a frame's new pictures all go up before its first
    // draw. Their places on pages are taken in the order they are drawn in,
    // so the pages' layout is what drawing them would have made it; pictures
    // still being decoded then go up as they come.
    std::vector<Coming> coming;
    const std::vector<stage::DrawQuad>& quads = list.quads();
    for (size_t i = begin; i < end && i < quads.size(); ++i) {
        const stage::DrawQuad& q = quads[i];
        if (q.color.a == 0 || !q.texture || !lacks(q.texture, q.premultipliedTexture)) continue;
        if (!stillDecoding(q.texture)) {
            textureFor(q.texture, q.premultipliedTexture);
            continue;
        }
        const auto same = [&](const Coming& c) {
            return c.texture == q.texture && c.premultipliedSource == q.premultipliedTexture;
        };
        if (std::any_of(coming.begin(), coming.end(), same)) continue;
        coming.push_back({i, q.texture, q.premultipliedTexture});
        if (!goesOnPage(q.texture) || hasSlotFor(q.texture, q.premultipliedTexture)) continue;
        CachedTexture& cached = m_textures[cacheKey(q.texture, q.premultipliedTexture)];
        forget(cached);
        m_pages.reserve(q.texture->getPixelsWide(), q.texture->getPixelsHigh(),
                        stage::TextureCache::instance().packing().sharedMaxSide, &cached.slot);
        cached.version = 0;  // placed, not uploaded
    }
    while (!coming.empty()) {
        const auto finished = std::stable_partition(coming.begin(), coming.end(),
                                                    [](const Coming& c) { return stillDecoding(c.texture); });
        if (finished == coming.end()) {
            std::vector<std::shared_ptr<stage::DecodeJob>> jobs;
            for (const Coming& c : coming) jobs.push_back(c.texture->decodeAhead());
            stage::DecodeQueue::instance().awaitAny(jobs);
            continue;
        }
        std::vector<Coming> ready(finished, coming.end());
        coming.erase(finished, coming.end());
        for (const Coming& c : ready) textureFor(c.texture, c.premultipliedSource);
    }
    m_coming.clear();
}

}  // namespace desktop
