/*
 * Checks that a picture asked for through the texture cache is drawn in the right colour and
 * uploaded once, with decoding ahead switched off, left to the main thread or given to workers.
 * Each test writes one small PNG into a temporary folder, points the file search there and reads
 * pixels back from an offscreen canvas. The texture cache, file search, decode queue and
 * autorelease pool are shared by the whole process, so the fixture prepares them before a test and
 * clears them after it. The tests that wait for an upload without drawing the picture run with
 * workers only.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "desktop/OffscreenCanvas.h"
#include "desktop/SdlRenderer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/io/DecodeQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 64, kH = 64;

// A 64 × 64 picture, full of one half-transparent orange, drawn over the
// whole frame: over black, premultiplied or not, it shows (255, 128, 0) × 128/255.
const uint8_t kOrange[4] = {255, 128, 0, 128};

// The corners go bottom-left, bottom-right, top-left, top-right with y up, while v runs down the
// picture's rows, so the bottom corners take v = 1. The design size equals the canvas's 64 × 64,
// so one unit is one pixel, and the white tint leaves the picture's colour as it is.
stage::DrawList pictureOverTheFrame(const stage::Texture2D* texture) {
    stage::DrawList list;
    list.setDesignSize({float(kW), float(kH)});
    stage::DrawQuad q;
    q.texture = texture;
    q.corners[0] = {0, 0};
    q.corners[1] = {float(kW), 0};
    q.corners[2] = {0, float(kH)};
    q.corners[3] = {float(kW), float(kH)};
    q.uv[0] = {0, 1};
    q.uv[1] = {1, 1};
    q.uv[2] = {0, 0};
    q.uv[3] = {1, 0};
    q.color = {255, 255, 255, 255};
    list.add(q);
    return list;
}

struct Case {
    const char* name;
    int workers;  // -1: decoding ahead off; 0: only the main thread claims jobs
};

// googletest finds this by argument lookup when it prints a parameter, so a failure shows the
// mode's name instead of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class DecodeAheadTest : public ::testing::TestWithParam<Case> {
protected:
    // The order matters: the file has to exist and the search path has to point at it before a
    // test asks for the picture, and the queue starts last because it must be told whether this
    // renderer takes premultiplied pixels. With workers at -1 the queue is not started at all.
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("nuvelorima-ahead-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        std::vector<uint8_t> px;
        for (int i = 0; i < kW * kH; ++i) px.insert(px.end(), kOrange, kOrange + 4);
        std::string why;
        ASSERT_TRUE(desktop::writePng((m_dir / "Orange.png").string(), px, kW, kH, &why)) << why;
        stage::FileUtils::instance().resetForTests();
        stage::FileUtils::instance().setSearchPaths({m_dir.string()});
        // Each test uses the same file name, so a texture left in the cache by an earlier one
        // would hide the decode and upload being counted.
        stage::TextureCache::instance().removeAll();
        m_canvas = desktop::OffscreenCanvas::create(kW, kH, false, &why);
        ASSERT_TRUE(m_canvas) << why;
        m_renderer = std::make_unique<desktop::SdlRenderer>(m_canvas->renderer());
        if (GetParam().workers >= 0)
            stage::DecodeQueue::instance().start(GetParam().workers, m_renderer->premultiplied());
    }
    // The queue stops first, while what its jobs may be working for still exists. The renderer
    // goes before the canvas because it was built on the canvas's own SDL renderer.
    void TearDown() override {
        stage::DecodeQueue::instance().stop();
        m_renderer.reset();
        m_canvas.reset();
        stage::TextureCache::instance().removeAll();
        stage::AutoreleasePool::instance().drain();
        stage::FileUtils::instance().resetForTests();
        fs::remove_all(m_dir);
    }
    std::vector<uint8_t> draw(const stage::DrawList& list) {
        std::string why;
        std::vector<uint8_t> px = desktop::renderToPixels(*m_renderer, list, kW, kH, &why);
        EXPECT_FALSE(px.empty()) << why;
        return px;
    }
    // Over black, 255 × 128/255 gives 128 and 128 × 128/255 gives about 64; the margin of 2 allows
    // for rounding. The first, middle and last pixels are looked at: 64 × 64 × 4 = 16384 bytes,
    // whose half, 8192, is a multiple of 4 and so falls on a red byte. A wrong size returns before
    // anything is indexed.
    static void expectOrange(const std::vector<uint8_t>& px) {
        ASSERT_EQ(px.size(), size_t(kW) * kH * 4);
        for (size_t at : {size_t(0), px.size() / 2, px.size() - 4}) {
            EXPECT_NEAR(px[at], 128, 2) << at;
            EXPECT_NEAR(px[at + 1], 64, 2) << at;
            EXPECT_NEAR(px[at + 2], 0, 2) << at;
        }
    }
    fs::path m_dir;
    std::unique_ptr<desktop::OffscreenCanvas> m_canvas;
    std::unique_ptr<desktop::SdlRenderer> m_renderer;
};

}  // namespace

TEST_P(DecodeAheadTest, APictureAskedForNowIsDrawnInThatVeryFrameAndKeptOnce) {
    stage::Texture2D* t = stage::TextureCache::instance().addImage("Orange.png");
    // No wait: the frame needs it before any worker may have finished.
    expectOrange(draw(pictureOverTheFrame(t)));
    EXPECT_EQ(m_renderer->lastFrame().uploads, 1);
    EXPECT_FALSE(t->holdsPixels()) << "the renderer's copy is the only one";
    EXPECT_FALSE(t->isDecodingAhead());
    EXPECT_TRUE(t->hasCopies());
    // Asked for again by the next scene while the renderer holds it: no decode.
    stage::TextureCache::instance().addImage("Orange.png");
    EXPECT_FALSE(t->isDecodingAhead());
    expectOrange(draw(pictureOverTheFrame(t)));
    // The counter covers the latest frame alone, so 0 here means that the second draw reused the
    // copy uploaded by the first.
    EXPECT_EQ(m_renderer->lastFrame().uploads, 0);
}

using DecodeAheadWithWorkers = DecodeAheadTest;

TEST_P(DecodeAheadWithWorkers, APictureDecodedAheadIsUploadedBeforeItIsDrawn) {
    m_renderer->setUploadAhead(true);
    stage::Texture2D* t = stage::TextureCache::instance().addImage("Orange.png");
    stage::DrawList nothing;
    nothing.setDesignSize({float(kW), float(kH)});
    // Frames without the picture (a transition's first ones) upload it when it is ready.
    for (int i = 0; i < 5000 && !t->hasCopies(); ++i) {
        // Drawing even an empty list gives the renderer a frame in which to upload what is ready.
        // The loop sleeps 1 ms a round and ends after 5000, so a picture that never arrives fails
        // the assertion below instead of hanging the run.
        draw(nothing);
        if (!t->hasCopies()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(t->hasCopies());
    EXPECT_FALSE(t->holdsPixels());
    expectOrange(draw(pictureOverTheFrame(t)));
    EXPECT_EQ(m_renderer->lastFrame().uploads, 0) << "drawn from the copy uploaded ahead";
}

TEST_P(DecodeAheadWithWorkers, APictureUploadedAheadStaysUntilItsFirstDrawHoweverLateThenGoesWhenUnused) {
    // A popup's picture, asked for when its scene came in and held for it.
    m_renderer->setUploadAhead(true);
    // The reference keeps the texture alive through the 1400 frames below that do not draw it.
    stage::RefPtr<stage::Texture2D> held(stage::TextureCache::instance().addImage("Orange.png"));
    stage::DrawList nothing;
    nothing.setDesignSize({float(kW), float(kH)});
    for (int i = 0; i < 5000 && !held->hasCopies(); ++i) {
        draw(nothing);
        if (!held->hasCopies()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(held->hasCopies());
    // At 60 frames a second, 700 frames are about 11.7 seconds. The loops do not sleep, so the age
    // that counts here is one of frames, not of clock time.
    const int pastTenSeconds = 700;
    for (int i = 0; i < pastTenSeconds; ++i) draw(nothing);
    EXPECT_TRUE(m_renderer->stored(held.get()).drawn) << "kept for the popup that has not shown yet";
    expectOrange(draw(pictureOverTheFrame(held.get())));
    EXPECT_EQ(m_renderer->lastFrame().uploads, 0);
    // Once drawn, a held picture not drawn for ten seconds goes as any other.
    for (int i = 0; i < pastTenSeconds; ++i) draw(nothing);
    EXPECT_FALSE(m_renderer->stored(held.get()).drawn);
}

INSTANTIATE_TEST_SUITE_P(Modes, DecodeAheadTest,
                         ::testing::Values(Case{"Off", -1}, Case{"MainThreadOnly", 0}, Case{"Workers", 4}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // The name becomes the end of the test's name, so it has to be unique
                             // in the suite and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(Workers, DecodeAheadWithWorkers, ::testing::Values(Case{"Workers", 4}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });
