#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "desktop/TexturePages.h"

using desktop::TexturePages;

namespace {

// Pages need only a renderer to make textures with: SDL's software one, on
// a surface of its own.
class TexturePagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(m_surface, nullptr) << SDL_GetError();
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        ASSERT_NE(m_renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_surface) SDL_FreeSurface(m_surface);
    }
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
};

struct Reserved {
    bool ok;
    int page, x, y;
};

// Fills the pages as a frame before did, then reserves `sizes` in order.
std::vector<Reserved> reserveAll(TexturePages& pages, int maxSide, const std::vector<SDL_Point>& before,
                                 bool freeFirstPage, const std::vector<SDL_Point>& sizes, bool pagesMadeFirst,
                                 int* spareLeft) {
    std::vector<TexturePages::Slot> earlier(before.size());
    for (size_t i = 0; i < before.size(); ++i) pages.reserve(before[i].x, before[i].y, maxSide, &earlier[i]);
    if (freeFirstPage)
        for (TexturePages::Slot& s : earlier)
            if (s.page == 0) pages.release(&s);
    if (pagesMadeFirst) pages.makePagesFor(sizes, maxSide);
    std::vector<Reserved> out;
    for (const SDL_Point& size : sizes) {
        TexturePages::Slot slot;
        const bool ok = pages.reserve(size.x, size.y, maxSide, &slot);
        out.push_back({ok, slot.page, slot.place.x, slot.place.y});
    }
    *spareLeft = pages.spareCount();
    pages.dropSpare();
    return out;
}

}  // namespace

// Pages made while a frame waits for its pictures are the ones reserving the
// pictures would make: every picture lands where it would have, no page is
// made that the pictures do not need, and none is left over.
TEST_F(TexturePagesTest, PagesMadeAheadAreExactlyThoseTheReservationsTake) {
    const std::vector<SDL_Point> quarterPages(4, SDL_Point{500, 500});
    const struct {
        const char* name;
        int maxSide;  // pages of twice that a side
        std::vector<SDL_Point> before;
        bool freeFirstPage;
        std::vector<SDL_Point> sizes;
    } cases[] = {
        {"all on the first page", 512, {}, false, std::vector<SDL_Point>(10, SDL_Point{100, 100})},
        {"three new pages", 512, {}, false, std::vector<SDL_Point>(12, SDL_Point{500, 500})},
        {"room left on a page in use first",
         512,
         {{300, 300}},
         false,
         {{500, 500}, {200, 350}, {510, 512}, {60, 60}}},
        {"a destroyed page's place taken again",
         512,
         {{500, 500}, {500, 500}, {500, 500}, {500, 500}, {40, 40}},
         true,
         {{500, 500}, {500, 500}, {500, 500}, {500, 500}, {500, 500}, {10, 10}}},
        {"too large for a page: never placed", 512, {}, false, {{600, 10}, {10, 513}, {100, 100}}},
        {"small pages",
         128,
         {{100, 100}},
         false,
         {{120, 120}, {128, 60}, {60, 60}, {129, 10}, {120, 120}, {128, 128}}},
    };
    for (const auto& c : cases) {
        TexturePages plain(m_renderer), ahead(m_renderer);
        int leftPlain = 0, leftAhead = 0;
        const std::vector<Reserved> want =
            reserveAll(plain, c.maxSide, c.before, c.freeFirstPage, c.sizes, false, &leftPlain);
        const std::vector<Reserved> got =
            reserveAll(ahead, c.maxSide, c.before, c.freeFirstPage, c.sizes, true, &leftAhead);
        ASSERT_EQ(got.size(), want.size()) << c.name;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].ok, want[i].ok) << c.name << ", picture " << i;
            EXPECT_EQ(got[i].page, want[i].page) << c.name << ", picture " << i;
            EXPECT_EQ(got[i].x, want[i].x) << c.name << ", picture " << i;
            EXPECT_EQ(got[i].y, want[i].y) << c.name << ", picture " << i;
        }
        EXPECT_EQ(leftAhead, 0) << c.name << ": a page made that no picture needed";
        EXPECT_EQ(ahead.pagesInUse(), plain.pagesInUse()) << c.name;
    }
}
