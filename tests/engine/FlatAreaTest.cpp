/*
 * Paints RGBA pictures in memory and checks the one-colour box that measureFlat() finds in them.
 * Each table row gives a picture size, a frame width, odd pixels and the box wanted, where an
 * empty box means that none is expected.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/FlatArea.h"

namespace {

struct Dot {
    // The default lies outside every picture, so an unset dot marks no pixel.
    int x = -1, y = -1;
};

// A w × h picture of one colour, with a frame `border` pixels wide of another
// and pixels of a third at the dots (the colour one unit off).
std::vector<uint8_t> framed(int w, int h, int border, std::vector<Dot> dots) {
    std::vector<uint8_t> p(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &p[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const bool edge = x < border || y < border || x >= w - border || y >= h - border;
            const uint8_t plain[4] = {10, 20, 30, 153}, frame[4] = {0, 0, 0, 255}, dot[4] = {10, 20, 31, 153};
            bool onDot = false;
            for (const Dot& d : dots) onDot = onDot || (x == d.x && y == d.y);
            // A dot wins over the frame, and the frame over the plain colour.
            const uint8_t* c = onDot ? dot : edge ? frame : plain;
            for (int k = 0; k < 4; ++k) px[k] = c[k];
        }
    return p;
}

}  // namespace

TEST(FlatAreaTest, TheBoxOfOneColourGrownFromThePicturesCentre) {
    struct Case {
        const char* name;
        int w, h, border;
        std::vector<Dot> dots;
        stage::FlatRect want;
    };
    // Some rows worked out: in 300 x 400 with a frame of 4, a dot at row 100 leaves rows 101 to
    // 395, 295 high. A dot at x 20 in the middle row (200) leaves x 21 to 299, 279 wide. Dots at x
    // 100 and 200 leave 99 pixels, under half of 300. Dots at rows 190 and 215 leave 24 rows, and
    // 24 x 300 = 7200 is under a quarter of 120000.
    const Case cases[] = {
        {"one colour throughout", 300, 400, 0, {}, {0, 0, 300, 400}},
        {"inside a frame", 768, 1360, 4, {}, {4, 4, 760, 1352}},
        {"a wide picture, framed", 512, 40, 2, {}, {2, 2, 508, 36}},
        {"a dot above the middle row stops the rows above it", 300, 400, 4, {{40, 100}}, {4, 101, 292, 295}},
        {"a dot below the middle row stops the rows below it", 300, 400, 4, {{250, 390}}, {4, 4, 292, 386}},
        {"a dot in the middle row cuts its span", 300, 400, 0, {{20, 200}}, {21, 0, 279, 400}},
        {"a dot at the very centre: no box", 300, 400, 0, {{150, 200}}, {}},
        {"the middle row's span under half the width: no box", 300, 400, 0, {{100, 200}, {200, 200}}, {}},
        {"a box under a quarter of the picture: none", 300, 400, 0, {{40, 190}, {40, 215}}, {}},
        {"a small picture: none (it goes on a shared page)", 200, 200, 0, {}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> p = framed(c.w, c.h, c.border, c.dots);
        const stage::FlatRect got = stage::measureFlat(p.data(), c.w, c.h);
        EXPECT_EQ(got.x, c.want.x) << c.name;
        EXPECT_EQ(got.y, c.want.y) << c.name;
        EXPECT_EQ(got.w, c.want.w) << c.name;
        EXPECT_EQ(got.h, c.want.h) << c.name;
    }
}
