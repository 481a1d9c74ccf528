// Inputs the fuzzers (fuzz/) once broke the readers with, replayed through the
// same steps: every file of tests/engine/fixtures/fuzz/<reader>/ must read
// (or be refused) without a crash or a sanitizer report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/EventLog.h"
#include "engine/core/Value.h"
#include "engine/io/FontLayout.h"
#include "engine/io/PlistReader.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/render/DrawList.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ParticleSystemConfig.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"

using namespace stage;
namespace fs = std::filesystem;

namespace {

// A reader without a fixture directory gives an empty list, so its test loops over nothing and
// passes. Subdirectories are not entered. The order is whatever the file system hands out, so the
// loops below name the current file in a trace rather than rely on its position.
std::vector<fs::path> inputsOf(const std::string& reader) {
    std::vector<fs::path> files;
    fs::path dir = fs::path(NUVELORIMA_SOURCE_DIR) / "tests/engine/fixtures/fuzz" / reader;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
    return files;
}

// Binary mode keeps the bytes of a damaged input as they are on disk. A file that cannot be opened
// yields an empty string, not an error.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Walks maps and arrays down to their leaves and pushes each leaf through the point, rect and
// number conversions. The results are thrown away: a refused conversion is fine, only getting
// through it matters.
void touchEveryValue(const Value& v, int depth) {
    // The root counts as depth 0, so levels 0 to 300 are visited. The limit bounds the recursion
    // of this walk itself, so that a deeply nested input cannot exhaust the stack here.
    if (depth > 300) return;
    if (v.type() == Value::Type::Map) {
        for (const auto& [key, child] : v.asValueMap()) touchEveryValue(child, depth + 1);
    } else if (v.type() == Value::Type::Array) {
        for (const Value& child : v.asValueVector()) touchEveryValue(child, depth + 1);
    } else {
        Vec2 p;
        Rect r;
        parsePoint(v.asString(), p);
        parseRect(v.asString(), r);
        (void)v.asInt();
        (void)v.asFloat();
        (void)v.asBool();
    }
}

// Takes the text through the whole emitter path: property list, value map, config, system, then
// simulated frames. Text that yields no config or no system ends the run early, which counts as a
// proper refusal.
void runEmitter(const std::string& text) {
    std::optional<ParticleSystemConfig> config =
        ParticleSystemConfig::fromValueMap(PlistReader::getValueMapFromData(text, "fuzz.plist"));
    if (!config) return;
    ParticleSystem* system = ParticleSystem::createWithConfig(*config);
    if (!system) return;
    DrawList list;
    // 40 steps of 0.1 s simulate 4 seconds. Frames 0, 10, 20 and 30 are drawn, so both young and
    // aged particles get turned into quads.
    for (int frame = 0; frame < 40; ++frame) {
        system->update(0.1f);
        if (frame % 10 == 0) {
            list.clear();
            system->draw(list, AffineTransform::identity(), 255);
        }
    }
}

// Against a page of the regions "body" and "head" with a picture, so that
// drawing, clipping, boxes, points and events all run.
void poseSkeleton(const std::string& text) {
    // The "head" region is stored rotated and trimmed (16 x 32 cut out of 20 x 36), "body" is
    // neither, so both kinds of region get drawn.
    auto atlas = std::make_shared<SkeletonAtlas>();
    atlas->parse(
        "page.png\nsize: 64,64\nbody\n  xy: 0, 0\n  size: 32, 32\nhead\n  rotate: true\n  xy: 32, 0\n"
        "  size: 16, 32\n  orig: 20, 36\n  offset: 2, 2\n");
    // 2 x 2 pixels of four bytes each need exactly these 16 bytes.
    atlas->setPageTexture(
        0, RefPtr<Texture2D>(Texture2D::createWithPixels("page", 2, 2, std::vector<uint8_t>(16, 99))));
    auto data = std::make_shared<SkeletonData>();
    // A skeleton that is refused is a good outcome; the rest needs data that was read completely.
    if (!SkeletonJson::read(text, atlas, 0.5f, *data)) return;
    SkeletonAnimation* node = SkeletonAnimation::createWithData(data);
    // The count is not checked. The listener is there so that events found in the input have
    // somebody to be delivered to.
    int heard = 0;
    node->setEventListener([&heard](const TrackEntry&, const SkeletonEvent&) { ++heard; });
    DrawList list;
    // Each clip loops on track 0 while the same clip is queued once on track 1, so two tracks work
    // on one skeleton. Six steps of 0.25 s cover 1.5 s before the pose is drawn.
    for (const AnimationClip& clip : node->getAnimations()) {
        node->setAnimation(0, clip.name, true);
        node->addAnimation(1, clip.name, false, 0.1f);
        for (int frame = 0; frame < 6; ++frame) node->update(0.25f);
        list.clear();
        node->draw(list, AffineTransform::identity(), 255);
        for (const Skin& skin : data->skins) {
            // Attachments are asked for by name both as a point and as a box, whatever their kind,
            // so the lookups also meet names of the wrong kind. The answers are ignored.
            for (const Skin::Entry& e : skin.entries) {
                Vec2 at;
                node->pointAttachmentWorldPosition(e.attachment.name, at);
                node->boxContainsPoint(e.attachment.name, at);
            }
        }
    }
    // A second round changes skins while the last clip is still set, and updates before drawing so
    // that the pose is worked out with the new skin. The skeleton is given a pointer into
    // data->skins, so that vector must not change while the node is in use.
    for (const Skin& skin : data->skins) {
        node->getSkeleton().setSkin(&skin);
        node->update(0.25f);
        list.clear();
        node->draw(list, AffineTransform::identity(), 255);
    }
}

// The log and the pool are shared by the whole process. Clearing one before and draining the other
// after keeps each test's entries and autoreleased objects from reaching the next.
class FuzzRegression : public ::testing::Test {
protected:
    void SetUp() override { EventLog::instance().clear(); }
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

// Each file is read twice: once with whatever root it has, walked from top to bottom, and once as
// an emitter, where the root is asked for as a map.
TEST_F(FuzzRegression, PropertyListsThatOnceBrokeTheReaderReadSafely) {
    for (const fs::path& file : inputsOf("plist")) {
        SCOPED_TRACE(file.filename().string());
        touchEveryValue(PlistReader::getValueFromData(contents(file), file.filename().string()), 0);
        runEmitter(contents(file));
    }
}

TEST_F(FuzzRegression, ParticleFilesThatOnceBrokeTheEmitterRunSafely) {
    for (const fs::path& file : inputsOf("particles")) {
        SCOPED_TRACE(file.filename().string());
        runEmitter(contents(file));
    }
}

TEST_F(FuzzRegression, AtlasesAndSkeletonsThatOnceBrokeTheRuntimeLoadSafely) {
    for (const fs::path& file : inputsOf("atlas")) {
        SCOPED_TRACE(file.filename().string());
        // This atlas gets no page texture, so the corner coordinates have to be worked out from
        // the parsed text alone. The four corners are overwritten for each region.
        SkeletonAtlas atlas;
        atlas.parse(contents(file));
        Vec2 corners[4];
        for (const SkeletonAtlasRegion& region : atlas.regions()) region.cornerUVs(corners);
    }
    for (const fs::path& file : inputsOf("skeleton")) {
        SCOPED_TRACE(file.filename().string());
        poseSkeleton(contents(file));
    }
}

// Fonts dropped in as real art: opened and set as the labels set their text.
TEST_F(FuzzRegression, FontsThatOnceBrokeTheLabelPathLoadSafely) {
    for (const fs::path& file : inputsOf("fonts")) {
        SCOPED_TRACE(file.filename().string());
        // Closing the fonts first makes each file open from scratch, not on top of what the file
        // before it left behind.
        FontLayout::closeFonts();
        TextStyle style;
        style.fontFile = file.string();
        style.fontSize = 40;
        // Bold and outline are switched on so that these glyph paths meet the damaged font too.
        style.bold = true;
        style.outlineWidth = 2;
        style.dimensions = {200, 0};
        (void)FontLayout::layout("Wash My Hands \xE2\x9C\x93 1234", style);
        // A font that gave no glyphs may leave no atlas, hence the null check.
        if (Texture2D* atlas = FontLayout::atlas()) (void)atlas->pixels();
    }
    FontLayout::closeFonts();
}

// Damaged store files: set aside or read, every typed read in range, writes kept.
TEST_F(FuzzRegression, StoreFilesThatOnceBrokeTheTypedReadsReadSafely) {
    // The process id keeps test runs at the same time out of each other's directory.
    const fs::path scratch =
        fs::temp_directory_path() / ("nuvelorima-store-regression-" + std::to_string(::getpid()));
    for (const fs::path& file : inputsOf("store")) {
        // rfind with position 0 only looks at the start of the contents, so this is a "starts
        // with" test.
        if (contents(file).rfind("SQLite format 3", 0) != 0) continue;  // a fuzzer seed of records
        SCOPED_TRACE(file.filename().string());
        // The directory is emptied for each file, because copy_file fails on an existing target
        // and side files of the last store must not be met by the next. Working on a copy leaves
        // the fixture unchanged.
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        const std::string path = (scratch / "store.sqlite").string();
        fs::copy_file(file, path);
        // The path has to be set before the store is used, so that the reads below go to this
        // copy.
        UserDefault::setStorePath(path);
        UserDefault& store = UserDefault::instance();
        for (const char* key : {"CurrentWeek", "SpineResetData", "Monday1"}) {
            (void)store.getBoolForKey(key);
            // Writes back whatever the typed read made of the damaged value. The float and string
            // reads come after this write, the bool read before it.
            store.setIntegerForKey(key, store.getIntegerForKey(key));
            (void)store.getFloatForKey(key);
            (void)store.getStringForKey(key);
        }
        // Flushing before the check means that a count above zero is a write that could not be
        // stored. Closing comes last, so the next round does not delete a file in use.
        store.flush();
        EXPECT_EQ(store.pendingWrites(), 0u);
        store.close();
    }
    // Leads the store away from the last damaged copy before the directory goes.
    UserDefault::setStorePath((scratch / "unused.sqlite").string());
    fs::remove_all(scratch);
}

// Pictures go through the texture cache by path, as art dropped in by hand does.
TEST_F(FuzzRegression, PicturesThatOnceBrokeTheDecoderLoadSafely) {
    for (const fs::path& file : inputsOf("images")) {
        SCOPED_TRACE(file.filename().string());
        // Emptying the cache drops the pictures of earlier files, so at most one is held at a
        // time.
        TextureCache::instance().removeAll();
        Texture2D* texture = TextureCache::instance().addImage(file.string());
        // Even a broken picture must give a texture, so callers of addImage get something to draw.
        // The assertion ends the test at the first file that fails.
        ASSERT_NE(texture, nullptr);
        (void)texture->pixels();
    }
    TextureCache::instance().removeAll();
}

// A hand-edited emitter with "1e39" particles or a NaN lifespan: numbers past
// int saturate instead of wrapping (or being undefined).
TEST(ValueNumbers, NumbersBeyondIntSaturate) {
    const int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        Value value;
        int expected;
    };
    // 4294967297 is 2^32 + 1: cut to 32 bits it would read as 1, so expecting kMax tells
    // saturating from wrapping. NaN has no nearest int and gives 0, 41.9 is cut to 41, and text is
    // converted to a number first and then held to the same limits.
    const Case cases[] = {
        {Value(1e39), kMax},
        {Value(-1e39), kMin},
        {Value(std::numeric_limits<double>::infinity()), kMax},
        {Value(std::nan("")), 0},
        {Value(std::string("1e39")), kMax},
        {Value(4294967297LL), kMax},
        {Value(-4294967297LL), kMin},
        {Value(41.9), 41},
        {Value(-7LL), -7},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.asInt(), c.expected) << c.value.asString();
}

}  // namespace

// Blend factors are GL enums; a number typed past int saturates like any other.
TEST(ParticleConfigNumbers, BlendFactorsPastIntSaturate) {
    // The low 32 bits of the first number alone would give -1770, so a wrapped value could not
    // pass for the minimum expected below. 1e20 lies beyond 64 bits as well.
    ValueMap map{{"maxParticles", Value(10)},
                 {"blendFuncSource", Value(-2147483649770LL)},
                 {"blendFuncDestination", Value(1e20)}};
    std::optional<ParticleSystemConfig> config = ParticleSystemConfig::fromValueMap(map);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->blendSource, std::numeric_limits<int>::min());
    EXPECT_EQ(config->blendDestination, std::numeric_limits<int>::max());
    // With the keys gone the same map must fall back to the defaults 770 and 1.
    map.erase("blendFuncSource");
    map.erase("blendFuncDestination");
    config = ParticleSystemConfig::fromValueMap(map);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->blendSource, 770);
    EXPECT_EQ(config->blendDestination, 1);
}
