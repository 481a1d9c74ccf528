#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "desktop/FlatSplit.h"

using desktop::AxisQuad;
using desktop::PixelBox;

namespace {

constexpr int kOutW = 576, kOutH = 1024;

// Where a pixel centre at `c` on the way from a to b samples, in texels.
float texelAt(float c, float a, float b, float ua, float ub, int side) {
    return (ua + (c - a) * (ub - ua) / (b - a)) * float(side) - 0.5f;
}

bool inBox(const PixelBox& b, int x, int y) {
    return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
}

}  // namespace

TEST(FlatSplitTest, TheBoxHoldsThePixelsThatSampleOnlyFlatTexelsAndTheBandsTheRestRoundIt) {
    struct Case {
        const char* name;
        AxisQuad quad;
        stage::FlatRect flat;
        bool box;  // whether any pixel can be filled
    };
    // A 768 × 1360 veil framed by 4 texels, as the window shows it: three
    // quarters as wide, its top and bottom past the window's.
    const stage::FlatRect framed{4, 4, 760, 1352};
    const Case cases[] = {
        {"a veil over the whole window", {0, 576, 0, 1, -168, 1192, 0, 1}, framed, true},
        {"flipped both ways", {0, 576, 1, 0, -168, 1192, 1, 0}, framed, true},
        {"half off the window's left", {-288, 288, 0, 1, 100.25f, 900.75f, 0, 1}, framed, true},
        {"a part of the picture, shrunk", {100.5f, 300.5f, 0.25f, 0.75f, 200, 400, 0.4f, 0.6f}, framed, true},
        {"one column of texels stretched", {50, 250, 0.5f, 0.5f, 50, 250, 0.2f, 0.8f}, framed, true},
        {"off the window", {600, 900, 0, 1, 0, 500, 0, 1}, framed, false},
        {"a box too thin to filter inside", {0, 576, 0, 1, 0, 1024, 0, 1}, {4, 4, 2, 1352}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisQuad& q = c.quad;
        const PixelBox box = desktop::flatPixels(q, c.flat, 768, 1360, kOutW, kOutH);
        ASSERT_EQ(!box.empty(), c.box);
        const float left = std::min(q.xa, q.xb), right = std::max(q.xa, q.xb);
        const float top = std::min(q.ya, q.yb), bottom = std::max(q.ya, q.yb);
        // Every pixel of the box lies in the quad and samples flat texels with
        // half a texel to spare; a pixel that samples them with a little more
        // to spare, well inside the quad, is in the box.
        long inside = 0;
        for (int y = 0; y < kOutH; ++y)
            for (int x = 0; x < kOutW; ++x) {
                const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
                const float tx = texelAt(cx, q.xa, q.xb, q.ua, q.ub, 768),
                            ty = texelAt(cy, q.ya, q.yb, q.va, q.vb, 1360);
                const bool centreIn = cx > left && cx < right && cy > top && cy < bottom;
                const bool flatSample =
                    tx >= float(c.flat.x) + 0.5f && tx <= float(c.flat.x + c.flat.w) - 1.5f &&
                    ty >= float(c.flat.y) + 0.5f && ty <= float(c.flat.y + c.flat.h) - 1.5f;
                if (inBox(box, x, y)) {
                    ++inside;
                    ASSERT_TRUE(centreIn && flatSample) << "pixel " << x << ", " << y;
                }
                const bool clearly = cx > left + 0.1f && cx < right - 0.1f && cy > top + 0.1f &&
                                     cy < bottom - 0.1f && tx >= float(c.flat.x) + 0.6f &&
                                     tx <= float(c.flat.x + c.flat.w) - 1.6f &&
                                     ty >= float(c.flat.y) + 0.6f && ty <= float(c.flat.y + c.flat.h) - 1.6f;
                if (clearly) {
                    ASSERT_TRUE(inBox(box, x, y)) << "pixel " << x << ", " << y;
                }
            }
        if (box.empty()) continue;
        EXPECT_GT(inside, 0);
        // The bands and the box tile the pixels round the quad: they lie in
        // them, overlap nothing and their pixels add up to theirs.
        const PixelBox around = desktop::pixelsAround(q, kOutW, kOutH);
        EXPECT_LE(around.x0, int(std::floor(left)) < 0 ? 0 : int(std::floor(left)));
        EXPECT_GE(around.x1, std::min(kOutW, int(std::ceil(right))));
        PixelBox bands[4];
        const int n = desktop::bandsAround(box, around, bands);
        auto pixels = [](const PixelBox& b) { return long(b.x1 - b.x0) * long(b.y1 - b.y0); };
        auto apart = [](const PixelBox& a, const PixelBox& b) {
            return a.x1 <= b.x0 || a.x0 >= b.x1 || a.y1 <= b.y0 || a.y0 >= b.y1;
        };
        long covered = pixels(box);
        for (int i = 0; i < n; ++i) {
            const PixelBox& b = bands[i];
            ASSERT_FALSE(b.empty());
            EXPECT_TRUE(b.x0 >= around.x0 && b.x1 <= around.x1 && b.y0 >= around.y0 && b.y1 <= around.y1)
                << i;
            EXPECT_TRUE(apart(b, box)) << "band " << i << " on the box";
            for (int j = 0; j < i; ++j) EXPECT_TRUE(apart(b, bands[j])) << i << " on " << j;
            covered += pixels(b);
        }
        EXPECT_EQ(covered, pixels(around));
    }
}
