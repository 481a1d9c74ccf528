#include "desktop/TexturePages.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/EventLog.h"

namespace desktop {

TexturePages::~TexturePages() {
    for (Page& page : m_pages)
        if (page.texture) SDL_DestroyTexture(page.texture);
}

bool TexturePages::reserve(int w, int h, int maxSide, Slot* slot) {
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return false;
    const int side = 2 * maxSide;
    const int pw = w + 2 * kBorder, ph = h + 2 * kBorder;
    auto take = [&](int index) {
        Page& page = m_pages[size_t(index)];
        if (!page.packer.place(pw, ph, &slot->place)) return false;
        slot->page = index;
        slot->w = w;
        slot->h = h;
        return true;
    };
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].texture && take(int(i))) return true;
    // A new page, in the place of a destroyed one where there is one.
    size_t index = 0;
    while (index < m_pages.size() && m_pages[index].texture) ++index;
    SDL_Texture* texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
    if (!texture) {
        stage::logError("texture pages", std::string("cannot make a page: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (index == m_pages.size()) m_pages.emplace_back();
    m_pages[index].texture = texture;
    m_pages[index].packer = stage::AtlasPacker(side);
    return take(int(index));
}

void TexturePages::release(Slot* slot) {
    if (!slot->valid() || size_t(slot->page) >= m_pages.size()) return;
    Page& page = m_pages[size_t(slot->page)];
    page.packer.release(slot->place);
    if (page.packer.empty() && page.texture) {
        SDL_DestroyTexture(page.texture);
        page.texture = nullptr;
    }
    *slot = {};
}

void TexturePages::upload(const Slot& slot, const uint8_t* pixels, int pitch) {
    SDL_Texture* page = texture(slot);
    if (!page) return;
    const int w = slot.w, h = slot.h, pw = slot.place.w, ph = slot.place.h;
    m_scratch.resize(size_t(pw) * size_t(ph) * 4);
    for (int y = 0; y < ph; ++y) {
        const int sy = std::clamp(y - kBorder, 0, h - 1);
        const uint8_t* src = pixels + size_t(sy) * size_t(pitch);
        uint8_t* dst = m_scratch.data() + size_t(y) * size_t(pw) * 4;
        for (int x = 0; x < kBorder; ++x) {
            std::memcpy(dst + size_t(x) * 4, src, 4);
            std::memcpy(dst + size_t(kBorder + w + x) * 4, src + size_t(w - 1) * 4, 4);
        }
        std::memcpy(dst + size_t(kBorder) * 4, src, size_t(w) * 4);
    }
    const SDL_Rect rect{slot.place.x, slot.place.y, pw, ph};
    SDL_UpdateTexture(page, &rect, m_scratch.data(), pw * 4);
}

SDL_Texture* TexturePages::texture(const Slot& slot) const {
    if (!slot.valid() || size_t(slot.page) >= m_pages.size()) return nullptr;
    return m_pages[size_t(slot.page)].texture;
}

int TexturePages::pageSide(const Slot& slot) const {
    if (!slot.valid() || size_t(slot.page) >= m_pages.size()) return 0;
    return m_pages[size_t(slot.page)].packer.side();
}

int TexturePages::pagesInUse() const {
    return int(std::count_if(m_pages.begin(), m_pages.end(), [](const Page& p) { return p.texture; }));
}

}  // namespace desktop
