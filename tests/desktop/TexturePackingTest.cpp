#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/DecodeQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "tests/desktop/RendererFixture.h"

using desktop::test::expectNear;
using desktop::test::Frame;
using desktop::test::rectQuad;
using stage::Color4B;
using stage::DrawList;
using stage::DrawQuad;
using stage::RefPtr;
using stage::Texture2D;
using Packing = stage::TextureCache::Packing;

namespace {

// w × h of one colour, with a transparent ring `margin` pixels wide.
RefPtr<Texture2D> picture(const char* name, int w, int h, Color4B c, int margin = 0) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool in = x >= margin && y >= margin && x < w - margin && y < h - margin;
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = in ? c.a : 0;
        }
    return RefPtr<Texture2D>(Texture2D::createWithPixels(name, w, h, std::move(rgba)));
}

// A quad of the picture's uv rectangle [u0, u1] × [v0, v1] turned by `degrees` round (cx, cy).
DrawQuad turned(const Texture2D* t, float cx, float cy, float w, float h, float degrees, Color4B color,
                float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    DrawQuad q = rectQuad(0, 0, 0, 0, color, t);
    const float a = degrees * float(M_PI) / 180, cs = std::cos(a), sn = std::sin(a);
    const float dx[4] = {-w / 2, w / 2, -w / 2, w / 2}, dy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    for (int k = 0; k < 4; ++k) q.corners[k] = {cx + dx[k] * cs - dy[k] * sn, cy + dx[k] * sn + dy[k] * cs};
    q.uv[0] = {u0, v1}, q.uv[1] = {u1, v1}, q.uv[2] = {u0, v0}, q.uv[3] = {u1, v0};
    return q;
}

// How far two frames are apart: the largest channel difference, and how many
// pixels differ by more than `tolerance`.
struct Difference {
    int largest = 0;
    long pixels = 0;
};
Difference compare(const Frame& a, const Frame& b, int tolerance) {
    Difference d;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 4; ++c)
            most = std::max(most, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
        d.largest = std::max(d.largest, most);
        if (most > tolerance) ++d.pixels;
    }
    return d;
}

constexpr Packing kNone{false, false};
constexpr Packing kAll{true, true};

class TexturePackingTest : public desktop::test::RendererTest {
protected:
    void TearDown() override {
        stage::TextureCache::instance().setPacking(Packing{});
        RendererTest::TearDown();
    }
    // The frame from a fresh renderer that stores pictures as `packing` says.
    Frame drawWith(const DrawList& list, const Packing& packing) {
        stage::TextureCache::instance().setPacking(packing);
        m_renderer = std::make_unique<desktop::SdlRenderer>(m_canvas->renderer());
        return draw(list);
    }
};

}  // namespace

TEST_P(TexturePackingTest, ManySmallPicturesShareAPageAndDrawInOneCall) {
    // Forty-eight small pictures of their own colours, some translucent or
    // with a transparent ring, as a busy screen has; each quad names another.
    std::vector<RefPtr<Texture2D>> pictures;
    for (int i = 0; i < 48; ++i) {
        Color4B c{uint8_t(40 + i * 4), uint8_t(255 - i * 5), uint8_t((i * 53) % 256),
                  uint8_t(i % 3 ? 255 : 160)};
        pictures.push_back(picture("small", 8 + i % 7 * 9, 8 + i % 5 * 13, c, i % 4 == 0 ? 2 : 0));
    }
    DrawList list;
    list.add(rectQuad(0, 0, 768, 1024, {30, 60, 90, 255}));
    for (int i = 0; i < 600; ++i) {
        const Texture2D* t = pictures[size_t(i % 48)].get();
        list.add(turned(t, float(20 + (i * 37) % 730), float(20 + (i * 61) % 990),
                        float(t->getPixelsWide()) * 1.7f, float(t->getPixelsHigh()) * 1.3f,
                        float((i * 29) % 360), {255, 255, 255, uint8_t(i % 5 ? 255 : 140)}));
    }
    const Frame whole = drawWith(list, kNone);
    EXPECT_EQ(m_renderer->lastFrame().calls, 601);
    const Frame packed = drawWith(list, kAll);
    EXPECT_EQ(m_renderer->lastFrame().quads, 601);
    // The solid background, then every picture from the one page.
    EXPECT_EQ(m_renderer->lastFrame().calls, 2);
    EXPECT_EQ(m_renderer->lastFrame().textures, 2);
    for (const RefPtr<Texture2D>& t : pictures) EXPECT_EQ(m_renderer->stored(t.get()).page, 0);
    const Difference d = compare(whole, packed, 2);
    EXPECT_EQ(d.pixels, 0) << "largest difference " << d.largest;
}

TEST_P(TexturePackingTest, PicturesBesideEachOtherOnAPageNeverBleedIntoEachOther) {
    // Packed side by side: red, then green. Red stretched over a large square
    // and a frame (the left half of a red | blue sheet) stretched likewise.
    RefPtr<Texture2D> red = picture("red", 4, 4, {255, 0, 0, 255});
    RefPtr<Texture2D> green = picture("green", 4, 4, {0, 255, 0, 255});
    std::vector<uint8_t> sheetPixels;
    for (int i = 0; i < 8; ++i) {
        const bool left = i % 4 < 2;
        sheetPixels.insert(sheetPixels.end(), {uint8_t(left ? 255 : 0), 0, uint8_t(left ? 0 : 255), 255});
    }
    RefPtr<Texture2D> sheet(Texture2D::createWithPixels("sheet", 4, 2, std::move(sheetPixels)));
    DrawList list;
    list.add(rectQuad(0, 0, 768, 1024, {0, 0, 0, 255}, green.get()));
    list.add(rectQuad(100, 100, 400, 400, {255, 255, 255, 255}, red.get()));
    DrawQuad frame = rectQuad(100, 600, 400, 200, {255, 255, 255, 255}, sheet.get());
    frame.uv[0] = {0, 1}, frame.uv[1] = {0.5f, 1}, frame.uv[2] = {0, 0}, frame.uv[3] = {0.5f, 0};
    list.add(frame);
    const Frame whole = drawWith(list, kNone);
    const Frame packed = drawWith(list, kAll);
    EXPECT_EQ(m_renderer->lastFrame().textures, 1);
    for (const Frame* f : {&whole, &packed}) {
        const char* how = f == &whole ? "alone" : "packed";
        for (float x : {100.5f, 300.0f, 499.5f})
            for (float y : {100.5f, 300.0f, 499.5f}) {
                SCOPED_TRACE(how);
                expectNear(f->at(x, y), {255, 0, 0, 255}, 1, "red to its edges, no green");
            }
        expectNear(f->at(105, 700), {255, 0, 0, 255}, 1, "the frame's left edge");
    }
    // The frame's right edge reads its blue neighbour on the sheet either way.
    const Difference d = compare(whole, packed, 2);
    EXPECT_EQ(d.pixels, 0) << "largest difference " << d.largest;
}

TEST_P(TexturePackingTest, TrimmedLargePicturesDrawTheSameWhereTheyShowAnything) {
    // 600 × 600, visible only in a band: alpha ramping across it, colour
    // changing down it; a whole-window background under it.
    std::vector<uint8_t> rgba(600 * 600 * 4, 0);
    for (int y = 150; y < 330; ++y)
        for (int x = 40; x < 420; ++x) {
            uint8_t* p = &rgba[(size_t(y) * 600 + size_t(x)) * 4];
            p[0] = uint8_t(y), p[1] = uint8_t(x / 2), p[2] = 90, p[3] = uint8_t(30 + (x - 40) * 225 / 380);
        }
    RefPtr<Texture2D> overlay(Texture2D::createWithPixels("overlay", 600, 600, std::move(rgba)));
    RefPtr<Texture2D> ground = picture("ground", 600, 800, {70, 140, 210, 255});
    DrawList list;
    list.add(rectQuad(0, 0, 768, 1024, {255, 255, 255, 255}, ground.get()));
    list.add(turned(overlay.get(), 384, 512, 768, 768, 0, {255, 255, 255, 255}));
    list.add(turned(overlay.get(), 300, 300, 500, 500, 33, {255, 200, 255, 200}));
    // A frame of the picture across the cut, and a clipped one.
    list.add(turned(overlay.get(), 500, 800, 300, 200, -20, {255, 255, 255, 255}, 0.05f, 0.2f, 0.5f, 0.5f));
    DrawQuad clipped = turned(overlay.get(), 384, 200, 700, 700, 10, {255, 255, 255, 255});
    clipped.clipped = true;
    clipped.clip = {200, 100, 300, 250};
    list.add(clipped);
    // As a mesh: a triangle fan over the picture.
    const stage::DrawVertex fan[] = {
        {{100, 900}, {0, 0}}, {{700, 900}, {1, 0}}, {{700, 700}, {1, 1}}, {{100, 700}, {0, 1}}};
    const uint16_t fanIndices[] = {0, 1, 2, 0, 2, 3};
    DrawQuad mesh;
    mesh.texture = overlay.get();
    mesh.color = {255, 255, 255, 255};
    list.addTriangles(mesh, fan, 4, fanIndices, 6);

    const Frame whole = drawWith(list, kNone);
    const double blendedWhole = m_renderer->lastFrame().blendedScreens;
    const Frame trimmed = drawWith(list, kAll);
    // The overlay's pixels drawn: the band, not the whole picture.
    const double blendedTrimmed = m_renderer->lastFrame().blendedScreens;
    if (GetParam()) {
        EXPECT_DOUBLE_EQ(blendedTrimmed, blendedWhole);
    } else {
        EXPECT_LT(blendedTrimmed, blendedWhole * 0.4);
    }
    // Cut to the band and one transparent pixel round it where the renderer
    // filters linearly; SDL's software renderer keeps it whole.
    const desktop::SdlRenderer::Stored kept = m_renderer->stored(overlay.get());
    EXPECT_EQ(kept.page, -1);
    EXPECT_EQ(kept.width, GetParam() ? 600 : 382);
    EXPECT_EQ(kept.height, GetParam() ? 600 : 182);
    // Premultiplied, the same picture is kept whole: its pixels of no alpha may add light.
    DrawList pma;
    DrawQuad q = turned(overlay.get(), 384, 512, 768, 768, 0, {255, 255, 255, 255});
    q.premultipliedTexture = true;
    pma.add(q);
    draw(pma);
    EXPECT_EQ(m_renderer->stored(overlay.get(), true).width, 600);
    const Difference d = compare(whole, trimmed, 2);
    EXPECT_EQ(d.pixels, 0) << "largest difference " << d.largest;
    // A few pixels on paper: the band's opaque end at the overlay's x = 415,
    // y = 240 over the background (the overlay spans the window's width 1:1.28).
    const Color4B inside = trimmed.at(415.0f * 1.28f, 512 + 384 - 240.0f * 1.28f);
    EXPECT_GT(inside.r, 200);
    expectNear(trimmed.at(700, 20), {70, 140, 210, 255}, 2, "the background where nothing is drawn over it");
}

TEST_P(TexturePackingTest, AnOpaqueWholeWindowPictureIsDrawnWithoutBlendingOrAClear) {
    RefPtr<Texture2D> opaque = picture("room", 600, 800, {10, 120, 30, 255});
    RefPtr<Texture2D> holed = picture("frame", 600, 800, {10, 120, 30, 255}, 5);
    RefPtr<Texture2D> small = picture("cup", 20, 20, {250, 250, 0, 255});
    struct Case {
        const char* name;
        const Texture2D* cover;
        uint8_t opacity;
        float degrees;
        bool cleared;
        double copied;  // windows' worth of pixels drawn without blending
        Color4B centre;
    };
    const Case cases[] = {
        {"opaque over the window", opaque.get(), 255, 0, false, 1.21, {10, 120, 30, 255}},
        {"the same at opacity 254", opaque.get(), 254, 0, true, 0, {11, 120, 30, 255}},
        {"a picture with a transparent ring", holed.get(), 255, 0, true, 0, {10, 120, 30, 255}},
        {"turned, so corners show what is below", opaque.get(), 255, 10, true, 1.21, {10, 120, 30, 255}},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.add(rectQuad(0, 0, 768, 1000, {255, 0, 0, 255}));  // not the whole window
        list.add(turned(c.cover, 384, 512, 768 * 1.1f, 1024 * 1.1f, c.degrees, {255, 255, 255, c.opacity}));
        list.add(rectQuad(10, 10, 40, 40, {255, 255, 255, 255}, small.get()));
        Frame f = draw(list);
        EXPECT_EQ(m_renderer->lastFrame().cleared, c.cleared) << c.name;
        EXPECT_EQ(m_renderer->stored(c.cover).opaque, c.cover == opaque.get()) << c.name;
        EXPECT_EQ(m_renderer->lastFrame().quads, c.cleared ? 3 : 2) << c.name;
        EXPECT_NEAR(m_renderer->lastFrame().copiedScreens, c.copied, 0.01) << c.name;
        expectNear(f.at(384, 512), c.centre, 2, c.name);
        expectNear(f.at(30, 30), {250, 250, 0, 255}, 2, c.name);
    }
    // Without the shortcuts everything is drawn, over a clear.
    stage::TextureCache::instance().setPacking({true, true, false});
    DrawList list;
    list.add(turned(opaque.get(), 384, 512, 768, 1024, 0, {255, 255, 255, 255}));
    list.add(rectQuad(10, 10, 40, 40, {255, 255, 255, 255}, small.get()));
    expectNear(draw(list).at(384, 512), {10, 120, 30, 255}, 2, "without shortcuts");
    EXPECT_TRUE(m_renderer->lastFrame().cleared);
}

TEST_P(TexturePackingTest, APictureOnAPageThatChangesSizeMovesAndShowsItsNewPixels) {
    stage::TextureCache::instance().setPacking(kAll);
    RefPtr<Texture2D> neighbour = picture("neighbour", 16, 16, {0, 0, 255, 255});
    RefPtr<Texture2D> glyphs = picture("glyphs", 16, 16, {255, 0, 0, 255});
    DrawList list;
    list.add(rectQuad(0, 0, 300, 300, {255, 255, 255, 255}, neighbour.get()));
    list.add(rectQuad(400, 400, 300, 300, {255, 255, 255, 255}, glyphs.get()));
    expectNear(draw(list).at(550, 550), {255, 0, 0, 255}, 2, "first upload");
    std::vector<uint8_t> bigger(64 * 32 * 4, 255);
    glyphs->replacePixels(64, 32, std::move(bigger));
    Frame f = draw(list);
    expectNear(f.at(550, 550), {255, 255, 255, 255}, 2, "grown and white");
    expectNear(f.at(150, 150), {0, 0, 255, 255}, 2, "the neighbour untouched");
    EXPECT_EQ(m_renderer->lastFrame().textures, 1);
    EXPECT_EQ(m_renderer->lastFrame().calls, 1);
}

TEST_P(TexturePackingTest, SmallPagesTakeOnlyPicturesUpToHalfTheirSideAndDrawTheSame) {
    // Pictures of colour ramps (a wrong place on a page shows), by size: on
    // which page each lands, or none (a texture of its own).
    struct Case {
        int w, h;
        float x, y;
        int page;
    };
    const int most = desktop::SdlRenderer::kSmallPagesMaxSide, fits = most - 6;
    const float step = float(most + 10);
    const Case cases[] = {
        {fits, fits, 0, 0, 0},        {fits, fits, step, 0, 0},
        {fits, fits, 2 * step, 0, 0}, {fits, fits, 0, step, 0},
        {fits, fits, step, step, 1},  // a page holds four of them, borders included
        {most + 1, 40, 0, 600, -1},   {40, most + 44, 600, 400, -1},
        {most, most, 0, 660, 2},  // four times as large: a page of its own
        {12, 12, 700, 1000, 1},
    };
    std::vector<RefPtr<Texture2D>> pictures;
    DrawList list;
    list.add(rectQuad(0, 0, 768, 1024, {30, 60, 90, 255}));
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba(size_t(c.w) * size_t(c.h) * 4);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                uint8_t* p = &rgba[(size_t(y) * size_t(c.w) + size_t(x)) * 4];
                p[0] = uint8_t(x * 255 / c.w), p[1] = uint8_t(y * 255 / c.h),
                p[2] = uint8_t(pictures.size() * 30);
                p[3] = 255;
            }
        pictures.emplace_back(Texture2D::createWithPixels("ramp", c.w, c.h, std::move(rgba)));
        list.add(rectQuad(c.x, c.y, float(c.w), float(c.h), {255, 255, 255, 255}, pictures.back().get()));
    }
    const Frame whole = drawWith(list, kNone);
    stage::TextureCache::instance().setPacking(kAll);
    m_renderer = std::make_unique<desktop::SdlRenderer>(m_canvas->renderer());
    m_renderer->setSmallPages(true);
    const Frame packed = draw(list);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const desktop::SdlRenderer::Stored s = m_renderer->stored(pictures[i].get());
        EXPECT_TRUE(s.drawn) << i;
        EXPECT_EQ(s.page, cases[i].page) << i;
    }
    const Difference d = compare(whole, packed, 2);
    EXPECT_EQ(d.pixels, 0) << "largest difference " << d.largest;
    // Back to the large pages: all on the first.
    m_renderer->setSmallPages(false);
    drawWith(list, stage::TextureCache::instance().packing());
    for (const RefPtr<Texture2D>& t : pictures) EXPECT_EQ(m_renderer->stored(t.get()).page, 0);
}

TEST_P(TexturePackingTest, APictureFileDecodedAheadIsCutLikeOneDecodedWhenDrawn) {
    // Decoded ahead, a straight picture arrives already multiplied by its alpha:
    // it is still straight art, and cut.
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("nuvelorima-trim-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<uint8_t> rgba(600 * 600 * 4, 0);
    for (int y = 100; y < 200; ++y)
        for (int x = 300; x < 500; ++x) rgba[(size_t(y) * 600 + size_t(x)) * 4 + 3] = 200;
    std::string why;
    ASSERT_TRUE(desktop::writePng((dir / "Rays.png").string(), rgba, 600, 600, &why)) << why;
    stage::FileUtils::instance().setSearchPaths({dir.string()});
    stage::TextureCache::instance().setPacking(kAll);
    for (int workers : {-1, 1}) {
        stage::TextureCache::instance().removeAll();
        if (workers >= 0) stage::DecodeQueue::instance().start(workers, m_renderer->premultiplied());
        Texture2D* rays = stage::TextureCache::instance().addImage("Rays.png");
        DrawList list;
        list.add(rectQuad(0, 0, 768, 1024, {255, 255, 255, 255}, rays));
        draw(list);
        EXPECT_EQ(m_renderer->stored(rays).width, GetParam() ? 600 : 202) << workers;
        stage::DecodeQueue::instance().stop();
    }
    stage::TextureCache::instance().removeAll();
    stage::FileUtils::instance().resetForTests();
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Renderers, TexturePackingTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SoftwareSurface" : "OffscreenEgl";
                         });

TEST_P(TexturePackingTest, ALargePictureStoredNarrowerDrawsTheSameAndKeepsItsSize) {
    // A 600 × 600 file, visible in a band whose colour and alpha change
    // smoothly across it, read again for each renderer.
    std::vector<uint8_t> rgba(600 * 600 * 4, 0);
    for (int y = 150; y < 330; ++y)
        for (int x = 40; x < 420; ++x) {
            uint8_t* p = &rgba[(size_t(y) * 600 + size_t(x)) * 4];
            p[0] = uint8_t(y), p[1] = uint8_t(x / 2), p[2] = 90, p[3] = uint8_t(30 + (x - 40) * 225 / 380);
        }
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("nuvelorima-narrow-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    std::string why;
    ASSERT_TRUE(desktop::writePng(path, rgba, 600, 600, &why)) << why;
    stage::TextureCache& cache = stage::TextureCache::instance();
    Texture2D* band = cache.addImage(path);
    ASSERT_EQ(band->getPixelsWide(), 600);
    DrawList list;
    list.add(rectQuad(0, 0, 768, 1024, {20, 20, 20, 255}));
    list.add(turned(band, 384, 384, 768, 768, 0, {255, 255, 255, 255}));

    const Frame whole = drawWith(list, Packing{});
    const int wholeWidth = m_renderer->stored(band).width;
    Packing narrow;
    narrow.largeScaleX = 0.75f;
    const Frame shrunk = drawWith(list, narrow);
    const desktop::SdlRenderer::Stored kept = m_renderer->stored(band);
    std::filesystem::remove(path);
    // The texture, and so every node's size and box, is the picture's.
    EXPECT_EQ(band->getContentSize().width, 600);
    EXPECT_EQ(band->getContentSize().height, 600);
    if (GetParam()) {
        // Straight alpha (SDL's software renderer) is never averaged: kept whole.
        EXPECT_EQ(kept.width, wholeWidth);
    } else {
        EXPECT_NEAR(kept.width, wholeWidth * 0.75, 2);
    }
    EXPECT_EQ(kept.height, m_renderer->stored(band).height);
    // Inside the band (away from its hard left and right ends, which the
    // narrower picture softens by a pixel) and outside it, the same pixels.
    // The band spans x 40–420 and rows 150–330 of the picture, 1.28 window
    // pixels a picture pixel, its top row at y = 768.
    for (float x = 56; x < 533; x += 7)
        for (float y = 350; y < 572; y += 5)
            expectNear(shrunk.at(x, y), whole.at(x, y), 3, "inside the band");
    for (float x : {10.0f, 45.0f, 545.0f, 700.0f})
        for (float y : {100.0f, 340.0f, 460.0f, 581.0f, 900.0f})
            expectNear(shrunk.at(x, y), {20, 20, 20, 255}, 0, "where the band shows nothing");
}
