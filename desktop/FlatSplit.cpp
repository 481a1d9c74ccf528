#include "desktop/FlatSplit.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

// Pixel centres closer than this to the quad's edge are left to the quad:
// whether the rasteriser counts them in is its own rounding.
constexpr float kEdgeSlack = 1.0f / 64;

struct Span {
    int first = 0, end = 0;
};

// Along one axis: the pixels from a to b (u from ua to ub) whose centre
// samples between texel centres first + 0.5 and first + count - 1.5.
Span flatSpan(float a, float b, float ua, float ub, int first, int count, int side, int outSide) {
    if (count < 3 || side <= 0 || a == b) return {};
    const float uLo = float(first + 1) / float(side), uHi = float(first + count - 1) / float(side);
    float lo = std::min(a, b) + kEdgeSlack, hi = std::max(a, b) - kEdgeSlack;
    if (ua == ub) {
        if (ua < uLo || ua > uHi) return {};
    } else {
        float c0 = a + (uLo - ua) * (b - a) / (ub - ua), c1 = a + (uHi - ua) * (b - a) / (ub - ua);
        lo = std::max(lo, std::min(c0, c1));
        hi = std::min(hi, std::max(c0, c1));
    }
    Span s{int(std::ceil(lo - 0.5f)), int(std::floor(hi - 0.5f)) + 1};
    s.first = std::max(s.first, 0);
    s.end = std::min(s.end, outSide);
    if (s.end <= s.first) return {};
    return s;
}

}  // namespace

PixelBox flatPixels(const AxisQuad& q, const stage::FlatRect& flat, int pictureW, int pictureH, int outW,
                    int outH) {
    if (!flat.found()) return {};
    const Span x = flatSpan(q.xa, q.xb, q.ua, q.ub, flat.x, flat.w, pictureW, outW);
    const Span y = flatSpan(q.ya, q.yb, q.va, q.vb, flat.y, flat.h, pictureH, outH);
    PixelBox box{x.first, y.first, x.end, y.end};
    if (box.empty()) return {};
    return box;
}

int bandsAround(const PixelBox& box, const PixelBox& around, PixelBox out[4]) {
    const int y0 = std::max(around.y0, box.y0), y1 = std::min(around.y1, box.y1);
    const PixelBox bands[4] = {{around.x0, around.y0, around.x1, std::min(around.y1, box.y0)},
                               {around.x0, std::max(around.y0, box.y1), around.x1, around.y1},
                               {around.x0, y0, std::min(around.x1, box.x0), y1},
                               {std::max(around.x0, box.x1), y0, around.x1, y1}};
    int n = 0;
    for (const PixelBox& b : bands)
        if (!b.empty()) out[n++] = b;
    return n;
}

PixelBox pixelsAround(const AxisQuad& q, int outW, int outH) {
    PixelBox b{int(std::floor(std::min(q.xa, q.xb))), int(std::floor(std::min(q.ya, q.yb))),
               int(std::ceil(std::max(q.xa, q.xb))), int(std::ceil(std::max(q.ya, q.yb)))};
    b.x0 = std::max(b.x0, 0);
    b.y0 = std::max(b.y0, 0);
    b.x1 = std::min(b.x1, outW);
    b.y1 = std::min(b.y1, outH);
    if (b.empty()) return {};
    return b;
}

}  // namespace desktop
