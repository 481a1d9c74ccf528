/*
 * Finds a plain box by growing outward from the centre pixel, first along its row, then by whole
 * rows, and gives up early when the box stays too small.
 */
#include "engine/render/FlatArea.h"

#include <cstddef>
#include <cstring>

#include "engine/render/TextureTrim.h"

namespace stage {

namespace {

// Copied with memcpy because the bytes need not be aligned for a 32-bit read.
uint32_t pixelAt(const uint8_t* rgba, int width, int x, int y) {
    uint32_t px;
    std::memcpy(&px, rgba + (size_t(y) * size_t(width) + size_t(x)) * 4, 4);
    return px;
}

// Whether row y holds `colour` from x0 through x1 (one pass, vectorised).
bool rowIsFlat(const uint8_t* rgba, int width, int y, int x0, int x1, uint32_t colour) {
    uint32_t differ = 0;
    for (int x = x0; x <= x1; ++x) differ |= pixelAt(rgba, width, x, y) ^ colour;
    return differ == 0;
}

}  // namespace

FlatRect measureFlat(const uint8_t* rgba, int width, int height) {
    // One long side is enough: a 300 × 20 picture is still measured.
    if (!rgba || (width < kTrimMinSide && height < kTrimMinSide)) return {};
    const int cx = width / 2, cy = height / 2;
    const uint32_t colour = pixelAt(rgba, width, cx, cy);
    int x0 = cx, x1 = cx;
    while (x0 > 0 && pixelAt(rgba, width, x0 - 1, cy) == colour) --x0;
    while (x1 + 1 < width && pixelAt(rgba, width, x1 + 1, cy) == colour) ++x1;
    // Most pictures stop here: their middle row changes colour at once.
    if (long(x1 - x0 + 1) * 2 < width) return {};
    // The span x0 to x1 is fixed from here on, so one differing pixel within it stops the growth.
    int y0 = cy, y1 = cy;
    while (y0 > 0 && rowIsFlat(rgba, width, y0 - 1, x0, x1, colour)) --y0;
    while (y1 + 1 < height && rowIsFlat(rgba, width, y1 + 1, x0, x1, colour)) ++y1;
    const FlatRect box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    // A 400 × 400 picture needs 40000 pixels, for example a 200 × 200 box.
    if (long(box.w) * long(box.h) * 4 < long(width) * long(height)) return {};
    return box;
}

}  // namespace stage
