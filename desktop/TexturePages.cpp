/*
 * Packs small pictures into shared square textures and copies their pixels there with a border.
 * reserve() finds a slot through place(), upload() fills it, and release() gives the room back and
 * destroys a page left empty. makePagesFor() runs the same place() on a copy of the pages to learn
 * how many new ones are coming, and puts them in m_spare, where newPage() looks first. A slot
 * refers to its page by index, so entries of m_pages are never moved or removed.
 */
#include "desktop/TexturePages.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/EventLog.h"

namespace desktop {

// Must run while the renderer still exists, since SDL frees a renderer's textures along with it.
TexturePages::~TexturePages() {
    for (Page& page : m_pages)
        if (page.texture) SDL_DestroyTexture(page.texture);
    dropSpare();
}

template <class MakePage>
bool TexturePages::place(std::vector<Page>& pages, int pw, int ph, int side, Slot* slot, MakePage make) {
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].texture && pages[i].packer.place(pw, ph, &slot->place)) {
            slot->page = int(i);
            return true;
        }
    }
    // The entry of a destroyed page is used again before the vector grows, which keeps the indices
    // held by other slots valid.
    size_t index = 0;
    while (index < pages.size() && pages[index].texture) ++index;
    SDL_Texture* texture = make();
    if (!texture) return false;
    if (index == pages.size()) pages.emplace_back();
    pages[index].texture = texture;
    pages[index].packer = stage::AtlasPacker(side);
    if (!pages[index].packer.place(pw, ph, &slot->place)) return false;
    slot->page = int(index);
    return true;
}

SDL_Texture* TexturePages::newPage(int side) {
    auto it = std::find_if(m_spare.begin(), m_spare.end(), [&](const Spare& s) { return s.side == side; });
    if (it == m_spare.end()) return createPage(side);
    SDL_Texture* texture = it->texture;
    // Taken off the list, the texture now belongs to the caller's page, and dropSpare() will not
    // destroy it.
    m_spare.erase(it);
    return texture;
}

SDL_Texture* TexturePages::createPage(int side) {
    SDL_Texture* texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
    if (!texture) {
        stage::logError("texture pages", std::string("cannot make a page: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

bool TexturePages::reserve(int w, int h, int maxSide, Slot* slot) {
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return false;
    // Twice maxSide leaves room for the border: with maxSide 512, a 512-pixel picture takes 516 of
    // the page's 1024 pixels.
    const int side = 2 * maxSide;
    if (!place(m_pages, w + 2 * kBorder, h + 2 * kBorder, side, slot, [&] { return newPage(side); })) {
        *slot = {};
        return false;
    }
    slot->w = w;
    slot->h = h;
    return true;
}

void TexturePages::makePagesFor(const std::vector<SDL_Point>& sizes, int maxSide) {
    // The same placing on a copy of the packers; new pages stand there as a
    // mark, never drawn with.
    std::vector<Page> trial = m_pages;
    // place() only tests the texture for null, so any non-null pointer can mark a page in use.
    // Page has no destructor, so dropping the copy destroys no texture.
    SDL_Texture* const mark = reinterpret_cast<SDL_Texture*>(&trial);
    const int side = 2 * maxSide;
    size_t needed = 0;
    for (const SDL_Point& size : sizes) {
        if (size.x <= 0 || size.y <= 0 || size.x > maxSide || size.y > maxSide) continue;
        Slot slot;
        place(trial, size.x + 2 * kBorder, size.y + 2 * kBorder, side, &slot, [&] {
            ++needed;
            return mark;
        });
    }
    // Spare pages of this side from earlier calls count too: with 3 needed and 1 ready, 2 are
    // made.
    size_t ready =
        size_t(std::count_if(m_spare.begin(), m_spare.end(), [&](const Spare& s) { return s.side == side; }));
    for (; ready < needed; ++ready) {
        SDL_Texture* texture = createPage(side);
        if (!texture) return;
        m_spare.push_back({texture, side});
    }
}

void TexturePages::dropSpare() {
    for (const Spare& s : m_spare) SDL_DestroyTexture(s.texture);
    m_spare.clear();
}

void TexturePages::release(Slot* slot) {
    if (!slot->valid() || size_t(slot->page) >= m_pages.size()) return;
    Page& page = m_pages[size_t(slot->page)];
    page.packer.release(slot->place);
    if (page.packer.empty() && page.texture) {
        SDL_DestroyTexture(page.texture);
        // The entry stays with a null texture: place() skips it when looking for room and fills it
        // with the next new page.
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
        // Rows above and below the picture repeat its edge rows: for a height of 10, rows 0 to 2
        // read source row 0 and rows 11 to 13 read source row 9.
        const int sy = std::clamp(y - kBorder, 0, h - 1);
        const uint8_t* src = pixels + size_t(sy) * size_t(pitch);
        uint8_t* dst = m_scratch.data() + size_t(y) * size_t(pw) * 4;
        // The same for the columns: for a width of 10, columns 0 and 1 get the row's first pixel,
        // 12 and 13 its last.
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
