#include <gtest/gtest.h>

#include "desktop/OffscreenCanvas.h"
#include "desktop/SdlRenderer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/io/Texture2D.h"

using stage::Color4B;
using stage::DrawList;
using stage::DrawQuad;
using stage::Vec2;

namespace {

constexpr int kW = 768, kH = 1024;

DrawQuad rectQuad(float x, float y, float w, float h, Color4B color,
                  const stage::Texture2D* texture = nullptr) {
    DrawQuad q;
    q.texture = texture;
    q.corners[0] = {x, y};
    q.corners[1] = {x + w, y};
    q.corners[2] = {x, y + h};
    q.corners[3] = {x + w, y + h};
    q.color = color;
    return q;
}

struct Frame {
    std::vector<uint8_t> pixels;
    // Design point (origin bottom-left) → the pixel's RGBA.
    Color4B at(float x, float y) const {
        int px = int(x), py = kH - 1 - int(y);
        const uint8_t* p = &pixels[(size_t(py) * kW + size_t(px)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

class SdlRendererTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        std::string why;
        m_canvas = desktop::OffscreenCanvas::create(kW, kH, GetParam(), &why);
        ASSERT_TRUE(m_canvas) << why;
        m_renderer = std::make_unique<desktop::SdlRenderer>(m_canvas->renderer());
    }
    void TearDown() override { stage::AutoreleasePool::instance().drain(); }
    Frame draw(const DrawList& list) {
        std::string why;
        Frame f{desktop::renderToPixels(*m_renderer, list, kW, kH, &why)};
        EXPECT_FALSE(f.pixels.empty()) << why;
        if (f.pixels.empty()) f.pixels.assign(size_t(kW) * kH * 4, 0);
        return f;
    }
    std::unique_ptr<desktop::OffscreenCanvas> m_canvas;
    std::unique_ptr<desktop::SdlRenderer> m_renderer;
};

void expectNear(Color4B got, Color4B want, int tolerance, const char* where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

}  // namespace

TEST_P(SdlRendererTest, QuadsLandWhereTheDesignSaysWithColourOpacityAndBlending) {
    // A 2 × 2 texture: opaque white on top, half-transparent white below.
    stage::RefPtr<stage::Texture2D> tex(stage::Texture2D::createWithPixels(
        "probe", 2, 2, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 128, 255, 255, 255, 128}));
    DrawList list;
    list.add(rectQuad(0, 0, 384, 512, {255, 0, 0, 255}));    // red, bottom-left quarter
    list.add(rectQuad(384, 0, 384, 512, {0, 0, 255, 128}));  // half-opaque blue
    DrawQuad glow = rectQuad(100, 100, 100, 100, {0, 255, 0, 255});
    glow.blend = stage::BlendMode::Additive;  // green added onto red
    list.add(glow);
    list.add(rectQuad(0, 600, 200, 400, {255, 255, 0, 255}, tex.get()));  // textured, tinted yellow
    DrawQuad clipped = rectQuad(0, 0, 768, 1024, {255, 255, 255, 255});
    clipped.clipped = true;
    clipped.clip = {600, 900, 100, 100};
    list.add(clipped);
    // A diamond: a square rotated by 45 degrees round (500, 750).
    DrawQuad diamond;
    diamond.corners[0] = {500, 650};
    diamond.corners[1] = {600, 750};
    diamond.corners[2] = {400, 750};
    diamond.corners[3] = {500, 850};
    diamond.color = {0, 255, 255, 255};
    list.add(diamond);

    Frame f = draw(list);
    expectNear(f.at(50, 50), {255, 0, 0, 255}, 2, "red quad");
    expectNear(f.at(150, 150), {255, 255, 0, 255}, 2, "additive green over red");
    expectNear(f.at(600, 200), {0, 0, 128, 255}, 3, "half-opaque blue over black");
    expectNear(f.at(100, 950), {255, 255, 0, 255}, 3, "opaque top of the texture, tinted");
    expectNear(f.at(100, 650), {128, 128, 0, 255}, 4, "half-transparent bottom of the texture");
    expectNear(f.at(650, 950), {255, 255, 255, 255}, 2, "inside the scissor");
    expectNear(f.at(550, 950), {0, 0, 0, 255}, 2, "outside the scissor");
    expectNear(f.at(500, 750), {0, 255, 255, 255}, 2, "centre of the diamond");
    expectNear(f.at(410, 660), {0, 0, 0, 255}, 2, "corner of the diamond's box, outside it");
    EXPECT_LE(m_renderer->lastFrame().calls, 6);
}

TEST_P(SdlRendererTest, ConsecutiveQuadsOfOneTextureGoInOneCall) {
    DrawList list;
    for (int i = 0; i < 300; ++i)
        list.add(rectQuad(float(i % 30) * 25, float(i / 30) * 100, 20, 20, {9, 9, 9, 255}));
    draw(list);
    EXPECT_EQ(m_renderer->lastFrame().quads, 300);
    EXPECT_EQ(m_renderer->lastFrame().calls, 1);
}

TEST_P(SdlRendererTest, AFadeDimsTheOutgoingSceneThenShowsTheIncomingOne) {
    DrawList list;
    list.add(rectQuad(0, 0, 768, 1024, {200, 0, 0, 255}));  // outgoing: red
    list.add(rectQuad(0, 0, 768, 1024, {0, 200, 0, 255}));  // incoming: green
    stage::DrawTransition t;
    t.kind = stage::DrawTransition::Kind::Fade;
    t.incomingStart = 1;
    t.progress = 0.25f;
    list.setTransition(t);
    expectNear(draw(list).at(384, 512), {100, 0, 0, 255}, 3, "a quarter in: red under a half veil");
    t.progress = 0.9f;
    list.setTransition(t);
    expectNear(draw(list).at(384, 512), {0, 160, 0, 255}, 3, "near the end: green under a light veil");
}

TEST_P(SdlRendererTest, ARadialWipeShowsTheIncomingSceneInASectorFromTwelveOClock) {
    DrawList list;
    list.add(rectQuad(0, 0, 768, 1024, {200, 0, 0, 255}));
    list.add(rectQuad(0, 0, 768, 1024, {0, 200, 0, 255}));
    stage::DrawTransition t;
    t.kind = stage::DrawTransition::Kind::RadialWipe;
    t.incomingStart = 1;
    t.progress = 0.25f;  // a quarter turn: the top-right quarter
    list.setTransition(t);
    Frame f = draw(list);
    expectNear(f.at(600, 900), {0, 200, 0, 255}, 2, "top right: swept");
    expectNear(f.at(150, 900), {200, 0, 0, 255}, 2, "top left: not yet");
    expectNear(f.at(600, 100), {200, 0, 0, 255}, 2, "bottom right: not yet");
}

TEST_P(SdlRendererTest, TexturesAreUploadedAgainWhenTheirPixelsChange) {
    stage::RefPtr<stage::Texture2D> tex(stage::Texture2D::createWithPixels("atlas", 1, 1, {255, 0, 0, 255}));
    DrawList list;
    list.add(rectQuad(0, 0, 768, 1024, {255, 255, 255, 255}, tex.get()));
    expectNear(draw(list).at(10, 10), {255, 0, 0, 255}, 2, "first upload");
    expectNear(draw(list).at(10, 10), {255, 0, 0, 255}, 2, "kept");
    EXPECT_EQ(m_renderer->lastFrame().uploads, 0);
    tex->replacePixels(1, 1, {0, 0, 255, 255});
    expectNear(draw(list).at(10, 10), {0, 0, 255, 255}, 2, "after the change");
    EXPECT_EQ(m_renderer->lastFrame().uploads, 1);
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlRendererTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SoftwareSurface" : "OffscreenEgl";
                         });
