#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <tuple>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/core/EventLog.h"
#include "engine/io/DecodeQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Premultiply.h"
#include "engine/io/TextureCache.h"

using namespace stage;
namespace fs = std::filesystem;

namespace {

// 3 × 2 pixels: opaque red, half-transparent green, transparent blue /
// a quarter-opaque white, opaque black, 1/255-opaque grey.
const std::vector<uint8_t> kTiny = {255, 0,   0,   255, 0, 255, 0, 128, 0,   0,   255, 0,
                                    255, 255, 255, 64,  0, 0,   0, 255, 200, 200, 200, 1};

uint8_t exactlyMultiplied(unsigned c, unsigned a) {
    return uint8_t((c * a + 127) / 255);
}

std::vector<uint8_t> multipliedCopy(std::vector<uint8_t> px) {
    for (size_t i = 0; i < px.size(); i += 4)
        for (int c = 0; c < 3; ++c) px[i + c] = exactlyMultiplied(px[i + c], px[i + 3]);
    return px;
}

enum class Mode { Off, MainThreadOnly, Workers };

struct Case {
    const char* name;
    Mode mode;
    bool multiply;  // as a premultiplying renderer asks
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class DecodeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("nuvelorima-decode-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        ASSERT_TRUE(stbi_write_png((m_dir / "Tiny.png").c_str(), 3, 2, 4, kTiny.data(), 3 * 4));
        std::ofstream(m_dir / "Broken.png") << "\x89PNG but not really";
        FileUtils::instance().resetForTests();
        FileUtils::instance().setSearchPaths({m_dir.string()});
        TextureCache::instance().removeAll();
        EventLog::instance().clear();
    }
    static void start(Mode mode, bool multiply) {
        if (mode == Mode::MainThreadOnly) DecodeQueue::instance().start(0, multiply);
        if (mode == Mode::Workers) DecodeQueue::instance().start(4, multiply);
    }
    void TearDown() override {
        DecodeQueue::instance().stop();
        TextureCache::instance().removeAll();
        FileUtils::instance().resetForTests();
        fs::remove_all(m_dir);
    }
    static int errorCount() {
        int n = 0;
        for (const LogEvent& e : EventLog::instance().events()) n += e.kind == "error";
        return n;
    }
    fs::path m_dir;
};

class DecodeQueueTest : public DecodeFiles, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        DecodeFiles::SetUp();
        start(GetParam().mode, GetParam().multiply);
    }
};

}  // namespace

TEST(Premultiply, EveryColourAndAlphaPairIsRoundedExactly) {
    // Every (colour, alpha) pair in each of the three colour bytes, blocks of
    // four that are opaque or clear but for one pixel, or mix the two, and
    // a tail shorter than the vector block.
    std::vector<uint8_t> px;
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned c = 0; c < 256; ++c)
            px.insert(px.end(), {uint8_t(c), uint8_t(255 - c), uint8_t(c ^ 0x5A), uint8_t(a)});
    const uint8_t mixed[][4] = {{255, 255, 255, 254}, {254, 255, 255, 255}, {0, 0, 0, 1},
                                {1, 0, 0, 0},         {0, 255, 0, 255},     {255, 0, 255, 0}};
    for (const auto& alphas : mixed)
        for (uint8_t a : alphas) px.insert(px.end(), {200, 100, 50, a});
    px.insert(px.end(), {10, 20, 30, 40, 250, 251, 252, 253, 7, 8, 9, 255});
    const std::vector<uint8_t> want = multipliedCopy(px);
    premultiplyAlpha(px.data(), px.size() / 4);
    ASSERT_EQ(px.size(), want.size());
    for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(px[i], want[i]) << "byte " << i;
}

TEST_P(DecodeQueueTest, PixelsAreTheFilesWhicheverThreadDecodesThem) {
    const Case& c = GetParam();
    Texture2D* t = TextureCache::instance().addImage("Tiny.png");
    Texture2D* broken = TextureCache::instance().addImage("Broken.png");
    EXPECT_EQ(t->isDecodingAhead(), c.mode != Mode::Off);
    EXPECT_FALSE(broken->isDecodingAhead()) << "a file whose header is unreadable is never queued";
    // Workers may or may not have started on it: the pixels are asked for now.
    bool multiplied = false;
    const std::vector<uint8_t>& upload = t->pixelsForUpload(c.multiply, &multiplied);
    EXPECT_TRUE(multiplied == c.multiply) << "decoded ahead or now, the renderer gets the form it asked for";
    EXPECT_EQ(upload, c.multiply ? multipliedCopy(kTiny) : kTiny);
    EXPECT_FALSE(t->isDecodingAhead());
    // Decoded ahead, the alpha's box came with the pixels; on demand the renderer measures it.
    const AlphaExtent* alpha = t->measuredAlpha();
    ASSERT_EQ(alpha != nullptr, c.mode != Mode::Off);
    if (alpha) {
        const AlphaExtent want = measureAlpha(kTiny.data(), 3, 2);
        EXPECT_EQ(std::tie(alpha->x, alpha->y, alpha->w, alpha->h, alpha->opaque),
                  std::tie(want.x, want.y, want.w, want.h, want.opaque));
    }
    EXPECT_EQ(DecodeQueue::instance().queued(), 0u);

    // The file's own colours stay readable, and a renderer's copy lets them go.
    EXPECT_EQ(t->pixels(), kTiny);
    t->releasePixels();
    EXPECT_FALSE(t->holdsPixels());
    EXPECT_EQ(t->pixels(), kTiny) << "read again when asked for";
    EXPECT_EQ(errorCount(), 1) << "only the broken file's header line";
}

TEST_F(DecodeFiles, APictureIsQueuedAgainOnlyWhenNoRendererHoldsIt) {
    start(Mode::MainThreadOnly, true);
    TextureCache& cache = TextureCache::instance();
    Texture2D* t = cache.addImage("Tiny.png");
    ASSERT_TRUE(t->isDecodingAhead());
    // A renderer uploads it and keeps a copy: asking again (a sprite set every
    // frame) decodes nothing.
    bool multiplied = false;
    (void)t->pixelsForUpload(true, &multiplied);
    t->noteCopyMade();
    t->releasePixels();
    EXPECT_EQ(cache.addImage("Tiny.png"), t);
    EXPECT_FALSE(t->isDecodingAhead());
    // The copy is dropped (the renderer had not drawn it for a while): the next
    // scene that asks for it has it decoded ahead again.
    Texture2D::noteCopyDropped(t->getId());
    cache.addImage("Tiny.png");
    EXPECT_TRUE(t->isDecodingAhead());
    // Removed before its turn: the job is abandoned, nothing is left behind.
    cache.removeTexture(t);
    EXPECT_EQ(cache.takeDecodedAhead(), nullptr);
}

TEST_F(DecodeFiles, FinishedDecodesAreHandedToTheRendererOnce) {
    start(Mode::Workers, true);
    TextureCache& cache = TextureCache::instance();
    Texture2D* t = cache.addImage("Tiny.png");
    EXPECT_EQ(cache.comingAhead(), 1u) << "the window holds a new scene while pictures are coming";
    Texture2D* taken = nullptr;
    for (int i = 0; i < 5000 && !taken; ++i) {
        taken = cache.takeDecodedAhead();
        if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(taken, t);
    EXPECT_EQ(cache.takeDecodedAhead(), nullptr);
    bool multiplied = false;
    EXPECT_EQ(t->pixelsForUpload(true, &multiplied).size(), kTiny.size());
    EXPECT_EQ(cache.comingAhead(), 0u) << "handed over and taken: nothing more to wait for";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DecodeQueueTest,
    ::testing::Values(Case{"Off", Mode::Off, true}, Case{"OffStraight", Mode::Off, false},
                      Case{"MainThreadOnly", Mode::MainThreadOnly, true},
                      Case{"MainThreadOnlyStraight", Mode::MainThreadOnly, false},
                      Case{"Workers", Mode::Workers, true}, Case{"WorkersStraight", Mode::Workers, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
