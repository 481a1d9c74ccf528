/*
 * Rasterises anti-aliased shapes and scaled pictures into a buffer of 8-bit RGBA pixels. The shape
 * methods ask shapeDistance how far a pixel's centre lies from the edge, turn that into a coverage
 * of 0 to 1 and hand it to blend, which writes the pixel; drawCanvas samples another canvas and
 * ends in blend too. Colours are stored unmultiplied by alpha, and later drawing lies over earlier
 * drawing, so the order of calls matters. The colour helpers mix and shiftHue touch no canvas.
 */
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace assetgen {

// Sizes below 1 become 1, so the buffer is never empty and drawCanvas can clamp to m_width - 1.
// Zero bytes mean fully transparent.
Canvas::Canvas(int width, int height)
    : m_width(std::max(1, width)),
      m_height(std::max(1, height)),
      m_pixels(static_cast<size_t>(m_width) * m_height * 4, 0) {}

// Source-over blending: colours are weighted by alpha, then divided by the resulting alpha. Red at
// coverage 0.5 over an empty pixel stays 255 red with alpha 128; over opaque blue it gives 128, 0,
// 128.
void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0) return;
    float a = std::min(1.0f, coverage) * (c.a / 255.0f);
    // With a above zero, oa is above zero too, so channel can divide by it.
    if (a <= 0) return;
    uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    float da = p[3] / 255.0f;
    float oa = a + da * (1 - a);
    auto channel = [&](uint8_t s, uint8_t d) {
        float v = (s * a + d * da * (1 - a)) / oa;
        return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
    };
    p[0] = channel(c.r, p[0]);
    p[1] = channel(c.g, p[1]);
    p[2] = channel(c.b, p[2]);
    p[3] = static_cast<uint8_t>(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
}

float shapeDistance(Shape shape, float x0, float y0, float x1, float y1, float px, float py) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    // The shapes are symmetric, so the point is folded into one quarter. For a 10 by 10 rectangle
    // at the origin, (13, 14) gives q = (3, 4) and distance 5; the centre gives -5.
    float dx = std::abs(px - cx), dy = std::abs(py - cy);
    switch (shape) {
        case Shape::Ellipse: {
            // Scaled-circle distance: exact enough for anti-aliasing at these sizes.
            float nx = dx / std::max(hw, 0.5f), ny = dy / std::max(hh, 0.5f);
            float r = std::sqrt(nx * nx + ny * ny);
            return (r - 1) * std::min(hw, hh);
        }
        case Shape::Round: {
            // The box is shrunk by the corner radius and the radius taken off the distance again,
            // which rounds the corners: a 20 by 20 box gets a radius of 3.5.
            float rad = std::min(hw, hh) * 0.35f;
            float qx = dx - (hw - rad), qy = dy - (hh - rad);
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rad;
        }
        case Shape::Rect:
        case Shape::None:
        default: {
            float qx = dx - hw, qy = dy - hh;
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f);
        }
    }
}

void Canvas::drawShape(Shape shape, float x0, float y0, float x1, float y1, Rgba fill, Rgba outline,
                       float outlineWidth) {
    if (shape == Shape::None) return;
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1),
        iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    int ix1 = std::min(m_width - 1, static_cast<int>(std::ceil(x1)) + 1);
    int iy1 = std::min(m_height - 1, static_cast<int>(std::ceil(y1)) + 1);
    // Inset by half a pixel so the anti-aliased edge stays inside the canvas.
    float e0x = x0 + 0.5f, e0y = y0 + 0.5f, e1x = x1 - 0.5f, e1y = y1 - 0.5f;
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            float d = shapeDistance(shape, e0x, e0y, e1x, e1y, x + 0.5f, y + 0.5f);
            // Coverage falls from 1 to 0 over the one pixel around the edge: half at d = 0, full
            // from d = -0.5 inwards.
            float inside = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (inside <= 0) continue;
            if (outlineWidth > 0) {
                // With an outline of 2, band is 0 at d = -2.5 and 1 at d = -1.5, so the outline
                // grows inwards from the edge.
                float band = std::clamp(d + outlineWidth + 0.5f, 0.0f, 1.0f);  // 1 within the outline band
                blend(x, y, fill, inside * (1 - band));
                blend(x, y, outline, inside * band);
            } else {
                blend(x, y, fill, inside);
            }
        }
    }
}

void Canvas::fillShapeBelow(Shape shape, float x0, float y0, float x1, float y1, float level, Rgba c) {
    if (shape == Shape::None) return;
    // y grows downwards, so the level is measured up from y1: 0.25 of a box from 0 to 40 cuts at
    // 30.
    float cut = y1 - (y1 - y0) * std::clamp(level, 0.0f, 1.0f);
    int ix0 = std::max(0, static_cast<int>(x0)), ix1 = std::min(m_width - 1, static_cast<int>(x1));
    int iy0 = std::max(0, static_cast<int>(cut)), iy1 = std::min(m_height - 1, static_cast<int>(y1));
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            float d = shapeDistance(shape, x0 + 0.5f, y0 + 0.5f, x1 - 0.5f, y1 - 0.5f, x + 0.5f, y + 0.5f);
            // The row holding the cut is covered in part: a cut at 30.4 gives row 30 a weight of
            // 0.6.
            blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f) * std::clamp(y + 1 - cut, 0.0f, 1.0f));
        }
    }
}

void Canvas::fillShapeLeftOf(Shape shape, float x0, float y0, float x1, float y1, float cut, float inset,
                             Rgba c) {
    if (shape == Shape::None) return;
    int ix0 = std::max(0, static_cast<int>(x0)),
        ix1 = std::min(m_width - 1, static_cast<int>(std::ceil(cut)));
    int iy0 = std::max(0, static_cast<int>(y0)), iy1 = std::min(m_height - 1, static_cast<int>(y1));
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            float d = shapeDistance(shape, x0 + 0.5f, y0 + 0.5f, x1 - 0.5f, y1 - 0.5f, x + 0.5f, y + 0.5f);
            // Here cut is a pixel position, not a fraction. Subtracting inset moves the edge
            // inwards, and a cut at 10.25 gives column 10 a weight of 0.25.
            blend(x, y, c, std::clamp(0.5f - d - inset, 0.0f, 1.0f) * std::clamp(cut - x, 0.0f, 1.0f));
        }
    }
}

void Canvas::drawCanvas(const Canvas& src, float x0, float y0, float x1, float y1) {
    float w = x1 - x0, h = y1 - y0;
    if (w < 1 || h < 1) return;
    int ix0 = std::max(0, static_cast<int>(x0)), ix1 = std::min(m_width, static_cast<int>(std::ceil(x1)));
    int iy0 = std::max(0, static_cast<int>(y0)), iy1 = std::min(m_height, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            // Bilinear sample of the source.
            float sx = (x + 0.5f - x0) / w * src.m_width - 0.5f,
                  sy = (y + 0.5f - y0) / h * src.m_height - 0.5f;
            // floor, not a plain cast, since sx can be negative: doubling a width of 2 puts the
            // first pixel at -0.25, so column -1 (clamped to 0) with fx 0.75.
            int sx0 = static_cast<int>(std::floor(sx)), sy0 = static_cast<int>(std::floor(sy));
            float fx = sx - sx0, fy = sy - sy0;
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                int px = std::clamp(sx0 + (k & 1), 0, src.m_width - 1),
                    py = std::clamp(sy0 + (k >> 1), 0, src.m_height - 1);
                float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                const uint8_t* p = &src.m_pixels[(static_cast<size_t>(py) * src.m_width + px) * 4];
                float pa = p[3] / 255.0f;
                // Weighting by alpha keeps the hidden colour of transparent pixels out of the
                // average; it is divided out again below.
                for (int ch = 0; ch < 3; ++ch) acc[ch] += p[ch] * pa * wgt;
                acc[3] += pa * wgt;
            }
            if (acc[3] <= 0.001f) continue;
            Rgba c{static_cast<uint8_t>(std::clamp(acc[0] / acc[3], 0.0f, 255.0f)),
                   static_cast<uint8_t>(std::clamp(acc[1] / acc[3], 0.0f, 255.0f)),
                   static_cast<uint8_t>(std::clamp(acc[2] / acc[3], 0.0f, 255.0f)), 255};
            // The sampled alpha goes in as coverage, hence the 255 in c.
            blend(x, y, c, acc[3]);
        }
    }
}

bool Canvas::writePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), m_width, m_height, 4, m_pixels.data(), m_width * 4) != 0;
}

Rgba mix(Rgba a, Rgba b, float t) {
    // y - x is computed as int, so falling channels work: 200 to 100 at 0.25 gives 175. t must
    // stay within 0 to 1.
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba shiftHue(Rgba c, float degrees) {
    // Rotation about the grey axis keeps brightness roughly and is cheap.
    float rad = degrees * 3.14159265f / 180.0f;
    float cosA = std::cos(rad), sinA = std::sin(rad);
    // Each matrix row sums to 1, which keeps greys grey. At 120 degrees k and s are both 0.5 and
    // red turns into green.
    float k = (1 - cosA) / 3, s = std::sqrt(1.0f / 3) * sinA;
    float m[3][3] = {{cosA + k, k - s, k + s}, {k + s, cosA + k, k - s}, {k - s, k + s, cosA + k}};
    float in[3] = {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
    uint8_t out[3];
    for (int i = 0; i < 3; ++i) {
        float v = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
        out[i] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
    }
    return {out[0], out[1], out[2], c.a};
}

}  // namespace assetgen
