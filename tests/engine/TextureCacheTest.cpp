/*
 * Checks how image files become textures: the size is known as soon as an image is added, while
 * the pixels are decoded when first asked for. Each test writes its PNG files into a directory of
 * its own and loads them through the shared TextureCache, which finds short names through the
 * search path of FileUtils. Failures give an empty texture and an "error" event, which the tests
 * count. Since the cache, the file utilities and the log are shared by the whole process, the
 * fixture resets them around each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/core/AutoreleasePool.h"
#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"

using namespace stage;
namespace fs = std::filesystem;

namespace {

// Gives each test a fresh directory with one good image, Tiny.png, and one unreadable one,
// Broken.png, and makes that directory the search path.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        m_dir = fs::temp_directory_path() / ("nuvelorima-tex-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        // 3 × 2 pixels: red, green, blue / white, black, transparent.
        const uint8_t px[] = {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,
                              255, 255, 255, 255, 0, 0,   0, 255, 0, 0, 0,   0};
        // The last argument is the length of a row in bytes: 3 pixels of 4 bytes, so 12.
        ASSERT_TRUE(stbi_write_png((m_dir / "Tiny.png").c_str(), 3, 2, 4, px, 3 * 4));
        // Starts with the first four bytes of the PNG signature and then breaks off into text.
        std::ofstream(m_dir / "Broken.png") << "\x89PNG but not really";
        FileUtils::instance().resetForTests();
        FileUtils::instance().setSearchPaths({m_dir.string()});
        TextureCache::instance().removeAll();
        // Cleared last, so that a count of errors covers the test body and not its preparation.
        EventLog::instance().clear();
    }
    void TearDown() override {
        TextureCache::instance().removeAll();
        FileUtils::instance().resetForTests();
        fs::remove_all(m_dir);
    }
    // Counts since the last clear of the log, whichever image the errors belong to.
    static int errorCount() {
        int n = 0;
        for (const LogEvent& e : EventLog::instance().events()) n += e.kind == "error";
        return n;
    }
    fs::path m_dir;
};

TEST_F(TextureCacheTest, APngGivesItsSizeAtOnceAndItsPixelsLater) {
    Texture2D* t = TextureCache::instance().addImage("Tiny.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 3);
    EXPECT_EQ(t->getPixelsHigh(), 2);
    EXPECT_EQ(t->getContentSize(), Size(3, 2));
    EXPECT_FALSE(t->isEmpty());
    const auto& px = t->pixels();
    // 3 × 2 pixels of 4 bytes each make 24.
    ASSERT_EQ(px.size(), 24u);
    EXPECT_EQ(px[0], 255);  // first row at the top, red first
    // Byte 5 is the green of the second pixel: four bytes of the first pixel, then one past the
    // red.
    EXPECT_EQ(px[5], 255);
    EXPECT_EQ(px[23], 0);  // the transparent pixel keeps alpha 0
    EXPECT_EQ(errorCount(), 0);
}

// The short name and the full path must lead to the same object, not to two equal copies.
// getTextureForKey just looks up what is there: a name that was not added gives null, where
// addImage would give an empty texture.
TEST_F(TextureCacheTest, OneFileIsOneTextureWhateverItsName) {
    Texture2D* byName = TextureCache::instance().addImage("Tiny.png");
    Texture2D* byPath = TextureCache::instance().addImage((m_dir / "Tiny.png").string());
    EXPECT_EQ(byName, byPath);
    EXPECT_EQ(TextureCache::instance().getTextureForKey("Tiny.png"), byName);
    EXPECT_EQ(TextureCache::instance().getTextureForKey("Other.png"), nullptr);
}

// Callers get a texture to work with even when loading fails, so they need no null check, and they
// can ask for the same bad image as often as they like. Three rounds with two bad images log 2
// errors, not 6.
TEST_F(TextureCacheTest, MissingOrUnreadableImagesAreEmptyWithOneLogLineEach) {
    for (int i = 0; i < 3; ++i) {
        Texture2D* missing = TextureCache::instance().addImage("Nowhere.png");
        Texture2D* broken = TextureCache::instance().addImage("Broken.png");
        ASSERT_NE(missing, nullptr);
        ASSERT_NE(broken, nullptr);
        EXPECT_EQ(missing->getContentSize(), Size(0, 0));
        EXPECT_TRUE(broken->isEmpty());
        EXPECT_TRUE(missing->pixels().empty());
        EXPECT_TRUE(broken->pixels().empty());
    }
    EXPECT_EQ(errorCount(), 2);
    EXPECT_TRUE(EventLog::instance().contains("error", "image Nowhere.png"));
}

// Only the header is read at first: a file cut after it still has its size,
// and its pixels turn out empty (with one log line) when first drawn.
TEST_F(TextureCacheTest, APngCutAfterItsHeaderKeepsItsSizeButHasNoPixels) {
    std::ifstream in(m_dir / "Tiny.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 33 bytes are the 8 of the signature and the whole first chunk: 4 for its length, 4 for its
    // type, 13 of data and 4 of checksum. No image data follows.
    std::ofstream(m_dir / "Cut.png", std::ios::binary) << bytes.substr(0, 33);
    Texture2D* t = TextureCache::instance().addImage("Cut.png");
    EXPECT_EQ(t->getContentSize(), Size(3, 2));
    EXPECT_EQ(errorCount(), 0);
    EXPECT_TRUE(t->pixels().empty());
    // Asked a second time, the pixels are still empty and the failure is not logged again.
    EXPECT_TRUE(t->pixels().empty());
    EXPECT_EQ(errorCount(), 1);
}

// A damaged header can claim a picture of gigabytes; it is taken as unreadable
// at once rather than decoded at its first draw.
TEST_F(TextureCacheTest, AHeaderClaimingAnAbsurdSizeGivesAnEmptyImage) {
    std::ifstream in(m_dir / "Tiny.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The width and height of the first chunk, big-endian, after the signature and chunk head.
    const unsigned char claim[8] = {0, 0, 0xD1, 0xF2, 0, 0, 0xA2, 0xF7};  // 53746 × 41719
    // The size sits at byte 16, after 8 bytes of signature, 4 of chunk length and 4 of chunk type.
    // The claimed picture has about 2.24 thousand million pixels, more than a signed 32-bit int
    // can hold, and would need about 9 GB at 4 bytes each.
    bytes.replace(16, 8, reinterpret_cast<const char*>(claim), 8);
    std::ofstream(m_dir / "Huge.png", std::ios::binary) << bytes;
    Texture2D* t = TextureCache::instance().addImage("Huge.png");
    EXPECT_TRUE(t->isEmpty());
    EXPECT_TRUE(t->pixels().empty());
    EXPECT_EQ(errorCount(), 1);
}

// A failed load must not be final: the second call has to look at the disk again, though the same
// path gave an empty texture a moment before.
TEST_F(TextureCacheTest, AFileThatAppearsLaterIsLoaded) {
    const std::string path = (m_dir / "Downloaded.png").string();
    EXPECT_TRUE(TextureCache::instance().addImage(path)->isEmpty());
    fs::copy_file(m_dir / "Tiny.png", path);
    EXPECT_EQ(TextureCache::instance().addImage(path)->getContentSize(), Size(3, 2));
}

// The RefPtr keeps its own reference, so emptying the cache does not free the texture. Its pixels
// are first asked for after removeAll(), so decoding them must not depend on the cache.
TEST_F(TextureCacheTest, TexturesHeldElsewhereOutliveTheCache) {
    RefPtr<Texture2D> held(TextureCache::instance().addImage("Tiny.png"));
    TextureCache::instance().removeAll();
    EXPECT_EQ(TextureCache::instance().size(), 0u);
    EXPECT_EQ(held->getPixelsWide(), 3);
    EXPECT_EQ(held->pixels().size(), 24u);
}

// Works on pixels given in memory, with no file behind them. The version must grow when the pixels
// are replaced, while the id tells one texture from another.
TEST(Texture2D, MadeInMemoryAndReplacedBumpsItsVersion) {
    RefPtr<Texture2D> t(Texture2D::createWithPixels("<test>", 1, 1, {1, 2, 3, 4}));
    EXPECT_EQ(t->getContentSize(), Size(1, 1));
    unsigned v = t->getVersion();
    t->replacePixels(2, 1, {0, 0, 0, 0, 9, 9, 9, 9});
    EXPECT_GT(t->getVersion(), v);
    // Byte 4 is the first byte of the second pixel in the new 2 × 1 picture.
    EXPECT_EQ(t->pixels()[4], 9);
    EventLog::instance().clear();
    // 5 × 5 pixels need 100 bytes and one is given.
    t->replacePixels(5, 5, {1});  // wrong size: emptied, not overrun
    EXPECT_TRUE(t->isEmpty());
    EXPECT_TRUE(EventLog::instance().contains("error", "texture <test>"));
    EXPECT_NE(Texture2D::createWithPixels("a", 1, 1, {0, 0, 0, 0})->getId(), t->getId());
    // No RefPtr holds the texture made just above, so the pool is drained here to let go of it.
    AutoreleasePool::instance().drain();
}

}  // namespace
