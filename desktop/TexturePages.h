#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/AtlasPacker.h"

namespace desktop {

// The renderer's shared pages: square textures that small pictures (up to
// half a page a side) are uploaded into, side by side, so that a screen of
// many small pictures draws in few calls. A page costs its whole size in
// memory however little is placed on it, and a scene's small pictures fill
// a few megabytes, so pages are kept small (with 2048 × 2048 pages two or
// three pages of 16 MB each held a few pictures each). Each picture is ringed by two
// copies of its own edge pixels, so linear filtering at its edge reads what
// it would read from a texture of its own (clamped to the edge), never a
// neighbour. A page whose pictures are all let go is destroyed.
class TexturePages {
public:
    static constexpr int kBorder = 2;

    struct Slot {
        int page = -1;                    // none
        stage::AtlasPacker::Place place;  // border included
        int w = 0, h = 0;                 // the picture's own size
        bool valid() const { return page >= 0; }
    };

    explicit TexturePages(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~TexturePages();
    TexturePages(const TexturePages&) = delete;
    TexturePages& operator=(const TexturePages&) = delete;

    // Room for a w × h picture, on a page in use or a new one of twice
    // `maxSide` a side; false when the picture is larger than `maxSide` or
    // no page can be made.
    bool reserve(int w, int h, int maxSide, Slot* slot);
    void release(Slot* slot);
    // Writes the picture (RGBA8, rows of `pitch` bytes, in the renderer's
    // alpha form) and its border into the slot.
    void upload(const Slot& slot, const uint8_t* pixels, int pitch);
    SDL_Texture* texture(const Slot& slot) const;
    // The side of the slot's page, in pixels.
    int pageSide(const Slot& slot) const;
    int pagesInUse() const;

    // Making a page costs milliseconds (the driver clears its memory), so a
    // frame that will reserve pictures of these sizes (in this order, with
    // this `maxSide`) makes
    // the new pages they need now, while it can wait for pictures still
    // being decoded; reserve takes them as it needs new pages, and the pages
    // end up laid out exactly as without. `dropSpare` destroys those not taken.
    void makePagesFor(const std::vector<SDL_Point>& sizes, int maxSide);
    void dropSpare();
    int spareCount() const { return int(m_spare.size()); }

private:
    struct Page {
        SDL_Texture* texture = nullptr;
        stage::AtlasPacker packer{0};
    };
    // Places a pw × ph picture (border included) on the first page in use
    // with room, or else on a new page from `make` in the place of the first
    // destroyed one (after the last when none is), `side` pixels a side.
    template <class MakePage>
    static bool place(std::vector<Page>& pages, int pw, int ph, int side, Slot* slot, MakePage make);
    SDL_Texture* newPage(int side);  // a spare one, or else made now
    SDL_Texture* createPage(int side);
    struct Spare {
        SDL_Texture* texture;
        int side;
    };
    SDL_Renderer* m_renderer;
    std::vector<Page> m_pages;
    std::vector<Spare> m_spare;  // made ahead, not on m_pages yet
    std::vector<uint8_t> m_scratch;
};

}  // namespace desktop
