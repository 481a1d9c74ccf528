/*
 * Checks the two steps of trimming a picture: measureAlpha finds the box of all pixels that are
 * not fully transparent and tells whether the whole picture is opaque, and trimRect decides from
 * such a box which part of the picture to keep. The tests are tables of cases: the first two build
 * RGBA pixels and measure them, the last gives trimRect its boxes directly. All boxes are a corner
 * with a width and a height, in pixels from the top left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextureTrim.h"

namespace {

// A w × h picture, transparent but for an alpha block at [x, x + bw) × [y, y + bh).
std::vector<uint8_t> picture(int w, int h, int x, int y, int bw, int bh, uint8_t alpha, uint8_t rest = 0) {
    // The sizes are widened before they are multiplied, so the product is not worked out in int.
    std::vector<uint8_t> p(size_t(w) * size_t(h) * 4, 0);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // The far edges are not part of the block, so a width or height of 0 puts no pixel in
            // it.
            bool in = i >= x && i < x + bw && j >= y && j < y + bh;
            // Alpha is the fourth byte of a pixel. In a picture 8 wide, pixel (2, 1) is number 10,
            // and its alpha is byte 43.
            p[(size_t(j) * size_t(w) + size_t(i)) * 4 + 3] = in ? alpha : rest;
            // A measure that looked at colour instead of alpha would take the whole picture as
            // visible.
            p[(size_t(j) * size_t(w) + size_t(i)) * 4] = 200;  // colour under transparency too
        }
    return p;
}

}  // namespace

TEST(TextureTrimTest, TheVisibleBoxAndOpacityOfAPicture) {
    struct Case {
        const char* name;
        int w, h, x, y, bw, bh;
        uint8_t alpha, rest;
        stage::AlphaExtent want;
    };
    // Opaque means alpha 255 in every pixel: 254 throughout fills the whole box but is not opaque,
    // and neither is a solid block with a clear margin. An alpha of 1 is enough to count as
    // visible. With nothing visible, the box is all zeros.
    const Case cases[] = {
        {"opaque throughout", 8, 4, 0, 0, 8, 4, 255, 0, {0, 0, 8, 4, true}},
        {"translucent throughout", 8, 4, 0, 0, 8, 4, 254, 0, {0, 0, 8, 4, false}},
        {"a block inside a transparent margin", 10, 6, 2, 1, 5, 3, 255, 0, {2, 1, 5, 3, false}},
        {"one faint pixel in a corner", 5, 5, 4, 4, 1, 1, 1, 0, {4, 4, 1, 1, false}},
        {"fully transparent", 6, 6, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0, false}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> p = picture(c.w, c.h, c.x, c.y, c.bw, c.bh, c.alpha, c.rest);
        stage::AlphaExtent e = stage::measureAlpha(p.data(), c.w, c.h);
        EXPECT_EQ(e.x, c.want.x) << c.name;
        EXPECT_EQ(e.y, c.want.y) << c.name;
        EXPECT_EQ(e.w, c.want.w) << c.name;
        EXPECT_EQ(e.h, c.want.h) << c.name;
        EXPECT_EQ(e.opaque, c.want.opaque) << c.name;
    }
}

// Rows that each show a different part: the box is that of them all, and
// a pixel past the last whole four of a row counts as any other. Drawn as
// text: '.' clear (with colour under it), '+' translucent, 'o' opaque.
TEST(TextureTrimTest, TheBoxTakesInEveryRowAndEveryPixelOfIt) {
    struct Case {
        const char* name;
        std::vector<const char*> rows;
        stage::AlphaExtent want;
    };
    // Rows are nine wide, two groups of four and one pixel over. In the first case the rows reach
    // columns 3, 2 to 3, 5, 0 and 8, and 3, so the box runs from 0 to 8, 9 wide and 5 high. In the
    // second, column 4 is widened by columns 3 and 5 below it, which gives x 3 and width 3.
    const Case cases[] = {
        {"rows widen the box left and right",
         {"...o.....", "..oo.....", ".....+...", "+.......o", "...o....."},
         {0, 0, 9, 5, false}},
        {"a row widens it by one pixel each way", {"....o....", "...o.o..."}, {3, 0, 3, 2, false}},
        {"one faint pixel inside a four", {".........", ".....+..."}, {5, 1, 1, 1, false}},
        {"opaque but one pixel inside a four", {"ooooooooo", "ooooo+ooo"}, {0, 0, 9, 2, false}},
        {"a narrower row after a wide one",
         {".........", ".ooooooo.", "....o....", "........."},
         {1, 1, 7, 2, false}},
        {"only the last pixel, past the last four", {".........", "........+"}, {8, 1, 1, 1, false}},
        {"opaque but the last pixel", {"ooooooooo", "oooooooo+"}, {0, 0, 9, 2, false}},
        {"opaque throughout, nine wide", {"ooooooooo", "ooooooooo"}, {0, 0, 9, 2, true}},
        {"clear throughout", {".........", "........."}, {0, 0, 0, 0, false}},
    };
    for (const Case& c : cases) {
        // The width comes from the first row, and that many characters are read from each row, so
        // the rows of a case must be equally long.
        const int w = int(std::string(c.rows[0]).size()), h = int(c.rows.size());
        std::vector<uint8_t> p;
        for (const char* row : c.rows)
            for (int x = 0; x < w; ++x)
                p.insert(p.end(), {200, 100, 50, uint8_t(row[x] == 'o' ? 255 : row[x] == '+' ? 128 : 0)});
        const stage::AlphaExtent e = stage::measureAlpha(p.data(), w, h);
        EXPECT_EQ(e.x, c.want.x) << c.name;
        EXPECT_EQ(e.y, c.want.y) << c.name;
        EXPECT_EQ(e.w, c.want.w) << c.name;
        EXPECT_EQ(e.h, c.want.h) << c.name;
        EXPECT_EQ(e.opaque, c.want.opaque) << c.name;
    }
}

// The box grows by one pixel on each side where the picture has one to give. When trimming is not
// worth it, the result is the full picture with trimmed set to false, so a caller can use the
// rectangle either way.
TEST(TextureTrimTest, LargePicturesKeepTheirVisibleBoxAndOneTransparentPixelRound) {
    struct Case {
        const char* name;
        int w, h;
        stage::AlphaExtent extent;
        stage::TrimRect want;
    };
    // In the first case x 100 and width 300 become 99 and 302, and y 800 and height 100 become 799
    // and 102. In the second the box touches the left, top and bottom edges, so it gains a column
    // on the right alone: 300 becomes 301. The box of 980 × 980 would grow to 982 × 982, which
    // saves less than 4 percent of the picture.
    const Case cases[] = {
        {"a large overlay, visible in a band", 768, 1024, {100, 800, 300, 100}, {99, 799, 302, 102, true}},
        {"visible up to the edges: no pixel to keep there",
         600,
         600,
         {0, 0, 300, 600},
         {0, 0, 301, 600, true}},
        {"small pictures are left whole", 200, 200, {50, 50, 10, 10}, {0, 0, 200, 200, false}},
        {"too little to gain", 1000, 1000, {10, 10, 980, 980}, {0, 0, 1000, 1000, false}},
        {"nothing visible: left whole", 800, 800, {0, 0, 0, 0}, {0, 0, 800, 800, false}},
    };
    for (const Case& c : cases) {
        stage::TrimRect t = stage::trimRect(c.extent, c.w, c.h);
        EXPECT_EQ(t.x, c.want.x) << c.name;
        EXPECT_EQ(t.y, c.want.y) << c.name;
        EXPECT_EQ(t.w, c.want.w) << c.name;
        EXPECT_EQ(t.h, c.want.h) << c.name;
        EXPECT_EQ(t.trimmed, c.want.trimmed) << c.name;
    }
}
