/*
 * Draws lists of quads through a renderer into memory and reads single pixels back by design
 * point. SetUp makes the canvas first and a renderer on top of it; draw() turns a draw list into a
 * Frame, whose at() gives colours for expectNear to compare.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/OffscreenCanvas.h"
#include "desktop/SdlRenderer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/render/DrawList.h"

// Frames drawn by the program's renderer off screen, on both of its
// backends: the test parameter is true for SDL's software surface, false for
// the offscreen OpenGL (EGL) renderer.
namespace desktop::test {

constexpr int kW = 768, kH = 1024;

inline stage::DrawQuad rectQuad(float x, float y, float w, float h, stage::Color4B color,
                                const stage::Texture2D* texture = nullptr) {
    stage::DrawQuad q;
    q.texture = texture;
    // Corners go bottom-left, bottom-right, top-left, top-right: row by row, not around the edge.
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
    stage::Color4B at(float x, float y) const {
        // Rows are stored from the top, so y is flipped: y 0 reads row 1023 and y 1023 reads row
        // 0. Points must lie within 768 by 1024.
        int px = int(x), py = kH - 1 - int(y);
        const uint8_t* p = &pixels[(size_t(py) * kW + size_t(px)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

class RendererTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        std::string why;
        m_canvas = desktop::OffscreenCanvas::create(kW, kH, GetParam(), &why);
        ASSERT_TRUE(m_canvas) << why;
        m_renderer = std::make_unique<desktop::SdlRenderer>(m_canvas->renderer());
    }
    void TearDown() override { stage::AutoreleasePool::instance().drain(); }
    Frame draw(const stage::DrawList& list) {
        std::string why;
        Frame f{desktop::renderToPixels(*m_renderer, list, kW, kH, &why)};
        EXPECT_FALSE(f.pixels.empty()) << why;
        // A failed draw still gives a full-size buffer of zeros, so at() can index it.
        if (f.pixels.empty()) f.pixels.assign(size_t(kW) * kH * 4, 0);
        return f;
    }
    std::unique_ptr<desktop::OffscreenCanvas> m_canvas;
    // Declared after the canvas, so it is destroyed before the canvas it draws on.
    std::unique_ptr<desktop::SdlRenderer> m_renderer;
};

// Alpha is not compared.
inline void expectNear(stage::Color4B got, stage::Color4B want, int tolerance, const char* where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

}  // namespace desktop::test
