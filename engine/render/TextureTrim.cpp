#include "engine/render/TextureTrim.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace stage {

namespace {

// The alpha byte of a pixel read as one 32-bit word, on either byte order.
uint8_t alphaOf(uint32_t word) {
    uint8_t bytes[4];
    std::memcpy(bytes, &word, 4);
    return bytes[3];
}

}  // namespace

AlphaExtent measureAlpha(const uint8_t* rgba, int width, int height) {
    AlphaExtent e;
    if (!rgba || width <= 0 || height <= 0) return e;
    int minX = width, maxX = -1, minY = height, maxY = -1;
    uint32_t all = ~0u;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + size_t(y) * size_t(width) * 4;
        // Each row whole in one pass of word-wide AND and OR (vectorised):
        // all opaque when every alpha has all bits, visible when any has one.
        uint32_t rowAll = ~0u, rowAny = 0;
        for (int x = 0; x < width; ++x) {
            uint32_t px;
            std::memcpy(&px, row + size_t(x) * 4, 4);
            rowAll &= px;
            rowAny |= px;
        }
        all &= rowAll;
        if (alphaOf(rowAny) == 0) continue;
        // Then only its ends are searched.
        int first = 0, last = width - 1;
        while (row[size_t(first) * 4 + 3] == 0) ++first;
        while (row[size_t(last) * 4 + 3] == 0) --last;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        if (minY == height) minY = y;
        maxY = y;
    }
    e.opaque = alphaOf(all) == 255;
    if (maxX < 0) return e;
    e.x = minX;
    e.y = minY;
    e.w = maxX - minX + 1;
    e.h = maxY - minY + 1;
    return e;
}

TrimRect trimRect(const AlphaExtent& extent, int width, int height) {
    TrimRect whole{0, 0, width, height, false};
    if (!extent.visible() || (width < kTrimMinSide && height < kTrimMinSide)) return whole;
    int x0 = std::max(0, extent.x - 1), y0 = std::max(0, extent.y - 1);
    int x1 = std::min(width, extent.x + extent.w + 1), y1 = std::min(height, extent.y + extent.h + 1);
    long kept = long(x1 - x0) * long(y1 - y0), all = long(width) * long(height);
    if ((all - kept) * 8 < all) return whole;
    return {x0, y0, x1 - x0, y1 - y0, true};
}

}  // namespace stage
