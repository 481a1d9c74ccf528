// Shape files the fuzzer (fuzz/ShapeFuzzer.cpp) once crashed the game with:
// every body is put on a Box2D body and the world stepped, as the game does.
#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/EventLog.h"
#include "engine/io/PlistReader.h"
#include "toolkit/physics/GB2ShapeCache.h"

using gbox2d::GB2ShapeCache;
namespace fs = std::filesystem;

namespace {

class ShapeFuzzRegression : public ::testing::Test {
protected:
    void SetUp() override {
        GB2ShapeCache::getInstance()->reset();
        stage::EventLog::instance().clear();
    }
    void TearDown() override { GB2ShapeCache::getInstance()->reset(); }

    // Loads the file and gives every body it names its fixtures; the number of fixtures made.
    static int loadAndStep(const std::string& path) {
        GB2ShapeCache* cache = GB2ShapeCache::getInstance();
        cache->reset();
        cache->addShapesWithFile(path);
        b2World world(b2Vec2(0, -10));
        int made = 0;
        stage::ValueMap root = stage::PlistReader::getValueMapFromFile(path);
        for (const auto& [name, unused] : stage::valueAt(root, "bodies").asValueMap()) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            b2Body* body = world.CreateBody(&def);
            cache->addFixturesToBody(body, name);
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++made;
        }
        for (int i = 0; i < 10; ++i) world.Step(1.0f / 60, 8, 3);
        return made;
    }
};

TEST_F(ShapeFuzzRegression, ShapeFilesThatOnceCrashedLoadSafely) {
    fs::path dir = fs::path(NUVELORIMA_SOURCE_DIR) / "tests/engine/fixtures/fuzz/shapes";
    ASSERT_TRUE(fs::is_directory(dir));
    for (const auto& e : fs::directory_iterator(dir)) {
        SCOPED_TRACE(e.path().filename().string());
        loadAndStep(e.path().string());
    }
}

// A typed coordinate or radius past float (or just absurd), or a circle of no
// or negative radius, is skipped with a line; the good shapes of the same
// body are kept.
TEST_F(ShapeFuzzRegression, CoordinatesPastFloatAreSkippedAndTheRestKept) {
    auto pt = [](const std::string& x, const std::string& y) {
        return "<string>{" + x + "," + y + "}</string>";
    };
    std::string huge = "72555555555555555555555555555555555555555555555555555555";
    std::string square =
        "<array>" + pt("0", "0") + pt("32", "0") + pt("32", "32") + pt("0", "32") + "</array>";
    std::string polygons = "<array><array>" + pt(huge, "110") + pt("361", "110") + pt("360", "130") +
                           pt("40", "0") + "</array>" + "<array>" + pt("1e20", "0") + pt("32", "0") +
                           pt("0", "32") + "</array>" + square + "</array>";
    auto circle = [&](const std::string& radius) {
        return "<dict><key>fixture_type</key><string>CIRCLE</string><key>circle</key><dict><key>radius</"
               "key><real>" +
               radius + "</real><key>position</key>" + pt("0", "0") + "</dict></dict>";
    };
    std::string text =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>metadata</key><dict><key>ptm_ratio</key>"
        "<real>32</real></dict><key>bodies</key><dict><key>odd</key><dict><key>fixtures</key><array>"
        "<dict><key>fixture_type</key><string>POLYGON</string><key>polygons</key>" +
        polygons + "</dict>" + circle("1e39") + circle("nan") + circle("-16") + circle("0") + circle("16") +
        "</array></dict></dict></dict></plist>";
    fs::path path =
        fs::temp_directory_path() / ("nuvelorima-odd-shapes-" + std::to_string(::getpid()) + ".plist");
    std::ofstream(path) << text;
    EXPECT_EQ(loadAndStep(path.string()), 2);  // the square and the 16-unit circle
    EXPECT_TRUE(stage::EventLog::instance().contains("error", "shape file"));
    fs::remove(path);
}

}  // namespace
