#include "engine/render/TextureTrim.h"

#include <algorithm>
#include <cstddef>

namespace stage {

AlphaExtent measureAlpha(const uint8_t* rgba, int width, int height) {
    AlphaExtent e;
    if (!rgba || width <= 0 || height <= 0) return e;
    int minX = width, maxX = -1, minY = height, maxY = -1;
    uint8_t all = 255;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + size_t(y) * size_t(width) * 4 + 3;
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x) {
            uint8_t a = row[size_t(x) * 4];
            all &= a;
            if (a) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) continue;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        if (minY == height) minY = y;
        maxY = y;
    }
    e.opaque = all == 255;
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
