/*
 * Checks that filling the evenly coloured middle of a picture as plain boxes shows the same as
 * drawing it all from its texture. Two renderers on canvases of equal size draw the same list, one
 * of them with the filling switched on, and their colours must agree exactly. The frame's
 * statistics are checked too, since equal pictures alone would also come from a renderer that
 * filled nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "desktop/OffscreenCanvas.h"
#include "desktop/SdlRenderer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/io/Texture2D.h"
#include "tests/desktop/RendererFixture.h"

using desktop::test::rectQuad;
using stage::Color4B;
using stage::DrawList;
using stage::DrawQuad;
using stage::RefPtr;
using stage::Texture2D;
using stage::Vec2;

namespace {

// A dimming veil as the game has them: 768 × 1360 of one translucent colour
// inside a frame of other colours 4 pixels wide.
RefPtr<Texture2D> veil() {
    // The frame leaves a flat area of 760 × 1352 texels. The edge colours change from texel to
    // texel and are far from the inside's, so a fill that reaches one texel too far shows up in
    // the comparison.
    const int w = 768, h = 1360;
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const bool frame = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            const uint8_t inside[4] = {200, 120, 40, 153};
            const uint8_t edge[4] = {uint8_t(x * 7), uint8_t(y * 3), 255, uint8_t(128 + (x + y) % 128)};
            for (int k = 0; k < 4; ++k) p[k] = frame ? edge[k] : inside[k];
        }
    return RefPtr<Texture2D>(Texture2D::createWithPixels("veil", w, h, std::move(rgba)));
}

// Soft stripes, opaque: what the veil lies over.
RefPtr<Texture2D> stripes() {
    // The colours change with x and y, so a translucent veil blended twice, left out or shifted
    // over them changes the result.
    const int w = 1024, h = 1365;
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 3), p[1] = uint8_t(y * 5), p[2] = 90, p[3] = 255;
        }
    return RefPtr<Texture2D>(Texture2D::createWithPixels("stripes", w, h, std::move(rgba)));
}

// The veil's corners turned by `degrees` round the design's centre.
void turn(DrawQuad& q, float degrees) {
    // The corners move and the texture coordinates stay, so the picture turns with the quad, whose
    // sides are then no longer parallel to the axes.
    const float a = degrees * float(M_PI) / 180, c = std::cos(a), s = std::sin(a);
    for (Vec2& p : q.corners) {
        const Vec2 d = p - Vec2{384, 512};
        p = Vec2{384 + d.x * c - d.y * s, 512 + d.x * s + d.y * c};
    }
}

// The defaults describe the plain veil, so a case names just what differs, in the order of the
// fields as designated initializers require. The veil starts at y = 512 - 680 = -168 and ends at
// 1192, so it passes the 1024 high design by 168 at both ends.
struct Case {
    const char* name;
    Color4B color = {255, 255, 255, 255};
    Vec2 origin = {0, 512 - 680};  // the veil's bottom-left corner, set round the centre as the game does
    Vec2 size = {768, 1360};
    Vec2 uvMin = {0, 0}, uvMax = {1, 1};
    bool flipX = false;
    stage::BlendMode blend = stage::BlendMode::Normal;
    float degrees = 0;
    bool clipped = false;
    bool filled = true;  // whether part of it is filled with its flat colour
};

}  // namespace

class FlatFillTest : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { stage::AutoreleasePool::instance().drain(); }
};

TEST_P(FlatFillTest, AVeilFilledWithItsFlatColourShowsWhatDrawingItFromItsTextureShows) {
    // At width 576 the design's x shrinks by 576/768 = 0.75 while y stays at one pixel a unit; at
    // 768 both axes are one to one. The first makes the edges of the flat area fall between
    // pixels.
    const int outW = GetParam(), outH = 1024;
    std::string why;
    auto fillingCanvas = desktop::OffscreenCanvas::create(outW, outH, false, &why);
    ASSERT_TRUE(fillingCanvas) << why;
    auto plainCanvas = desktop::OffscreenCanvas::create(outW, outH, false, &why);
    ASSERT_TRUE(plainCanvas) << why;
    desktop::SdlRenderer filling(fillingCanvas->renderer()), plain(plainCanvas->renderer());
    filling.setFillFlatBoxes(true);
    const RefPtr<Texture2D> bg = stripes(), dimmer = veil();

    const Case cases[] = {
        {.name = "over the whole window"},
        {.name = "faded", .color = {255, 255, 255, 128}},
        {.name = "tinted and faded", .color = {255, 128, 64, 200}},
        {.name = "flipped", .flipX = true},
        {.name = "half off the window", .origin = {-400, 0}},
        {.name = "a part of it, smaller",
         .origin = {100, 300},
         .size = {301, 257},
         .uvMin = {0.2f, 0.3f},
         .uvMax = {0.7f, 0.6f}},
        {.name = "shrunk: its frame filtered into the pixels next to it",
         .origin = {100, 60},
         .size = {517, 911}},
        {.name = "added", .blend = stage::BlendMode::Additive},
        {.name = "multiplied", .blend = stage::BlendMode::Multiply},
        {.name = "turned: drawn from the texture", .degrees = 30, .filled = false},
        {.name = "clipped: drawn from the texture", .clipped = true, .filled = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.add(rectQuad(0, 0, 768, 1024, {255, 255, 255, 255}, bg.get()));
        list.add(rectQuad(200, 300, 250, 180, {255, 255, 255, 170}, bg.get()));
        DrawQuad q = rectQuad(c.origin.x, c.origin.y, c.size.x, c.size.y, c.color, dimmer.get());
        // Swapping the two u values mirrors the picture without moving a corner, so the quad still
        // lies along the axes and can be filled.
        const float u0 = c.flipX ? c.uvMax.x : c.uvMin.x, u1 = c.flipX ? c.uvMin.x : c.uvMax.x;
        q.uv[0] = {u0, c.uvMax.y}, q.uv[1] = {u1, c.uvMax.y}, q.uv[2] = {u0, c.uvMin.y},
        q.uv[3] = {u1, c.uvMin.y};
        q.blend = c.blend;
        if (c.degrees != 0) turn(q, c.degrees);
        if (c.clipped) {
            q.clipped = true;
            q.clip = {50, 100, 600, 700};
        }
        list.add(q);
        list.add(rectQuad(500, 600, 120, 90, {255, 255, 255, 255}, bg.get()));  // something on top

        const std::vector<uint8_t> got = desktop::renderToPixels(filling, list, outW, outH, &why);
        ASSERT_FALSE(got.empty()) << why;
        // The filled area is measured in screens: a case marked as filled must fill more than a
        // hundredth of one, and the turned and clipped cases must stay at or below that.
        EXPECT_EQ(filling.lastFrame().flatScreens > 0.01, c.filled);
        const std::vector<uint8_t> want = desktop::renderToPixels(plain, list, outW, outH, &why);
        // The loop below indexes both buffers by the size of this one, so they have to be equally
        // long.
        ASSERT_EQ(got.size(), want.size()) << why;
        // The sprite's bands count their own pixels, not the whole sprite's each.
        EXPECT_LE(filling.lastFrame().blendedScreens, plain.lastFrame().blendedScreens + 0.02);
        // Counts pixels, four bytes at a time, that differ in red, green or blue; alpha is not
        // compared. No tolerance is given, so even a rounding difference of 1 fails.
        long differ = 0;
        for (size_t i = 0; i < want.size(); i += 4)
            differ += want[i] != got[i] || want[i + 1] != got[i + 1] || want[i + 2] != got[i + 2];
        EXPECT_EQ(differ, 0);
    }
}

// The window's width (the design three quarters as wide) and the design's own.
INSTANTIATE_TEST_SUITE_P(OpenGl, FlatFillTest, ::testing::Values(576, 768),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Width" + std::to_string(info.param);
                         });
