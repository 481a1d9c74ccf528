/*
 * Reads skeleton JSON and checks the resulting bones, slots, attachments and animations, and what
 * is reported on the way. One group hands text and an atlas parsed in memory to
 * SkeletonJson::read, which fills the data passed in, returns whether it succeeded and gives
 * errors and notes as strings. The other goes through SkeletonJson::load, which finds fixture
 * files by the search paths and reports to the event log. File lookup and log are shared
 * singletons, so the fixture class prepares them before each of its tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"

using namespace stage;

namespace {

const char* kAtlas = "page.png\nsize: 64,64\narm\n  xy: 0, 0\n  size: 10, 20\n";

// Gives each caller its own atlas. The check is non-fatal because googletest's ASSERT macros
// return without a value, which a function returning one does not allow.
std::shared_ptr<SkeletonAtlas> atlas() {
    auto a = std::make_shared<SkeletonAtlas>();
    EXPECT_TRUE(a->parse(kAtlas));
    return a;
}

// Counts everything logged since the last clear, so an exact count needs a log that was emptied
// first.
size_t countEvents(const std::string& kind, const std::string& name) {
    size_t n = 0;
    for (const LogEvent& e : EventLog::instance().events())
        if (e.kind == kind && e.name == name) ++n;
    return n;
}

// The "arm" attachment gives no type and is read as a region. "sound" has just event and deform
// keys, so its duration can come from nothing else.
const char* k38 = R"({
  "skeleton": { "spine": "3.8.99" },
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "length": 30, "x": 10, "y": -4, "rotation": 45,
      "scaleX": 2, "scaleY": 0.5, "shearX": 3, "shearY": -3, "transform": "noScale" }
  ],
  "slots": [
    { "name": "arm", "bone": "arm", "color": "ff000080", "attachment": "arm", "blend": "additive" },
    { "name": "Bubble/Blue-B", "bone": "root" }
  ],
  "skins": [ { "name": "default", "attachments": {
    "arm": { "arm": { "x": 2, "y": 4, "rotation": 90, "scaleX": 1.5, "width": 10, "height": 20, "color": "00ff00ff" },
             "clip": { "type": "clipping", "end": "arm" }, "old": { "type": "skinnedmesh" } }
  } } ],
  "animations": {
    "move": { "bones": { "arm": { "translate": [ { "x": 4, "y": 8 }, { "time": 0.5, "x": 6 } ] } } },
    "sound": { "events": [ { "time": 1.25, "name": "hit" } ], "deform": { "default": { "arm": { "arm": [ { "time": 0.75 } ] } } } }
  }
})";

// At half scale, distances and sizes are halved: length 30 becomes 15, and the 10 by 20 attachment
// 5 by 10.
TEST(SkeletonJson, ReadsBonesSlotsAndRegionAttachmentsWithTheLoadScale) {
    SkeletonData data;
    std::string error, notes;
    ASSERT_TRUE(SkeletonJson::read(k38, atlas(), 0.5f, data, &error, &notes)) << error;

    ASSERT_EQ(data.bones.size(), 2u);
    const BoneData& arm = data.bones[1];
    EXPECT_EQ(arm.parent, 0);
    EXPECT_FLOAT_EQ(arm.length, 15);
    EXPECT_FLOAT_EQ(arm.x, 5);
    EXPECT_FLOAT_EQ(arm.y, -2);
    EXPECT_FLOAT_EQ(arm.rotation, 45);  // angles and scales are not load-scaled
    EXPECT_FLOAT_EQ(arm.scaleX, 2);
    EXPECT_FLOAT_EQ(arm.scaleY, 0.5f);
    EXPECT_FLOAT_EQ(arm.shearX, 3);
    EXPECT_EQ(arm.inherit, BoneInherit::NoScale);

    ASSERT_EQ(data.slots.size(), 2u);
    EXPECT_EQ(data.slots[1].name, "Bubble/Blue-B");
    EXPECT_FLOAT_EQ(data.slots[0].color.r, 1);
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_NEAR(data.slots[0].color.a, 128.0f / 255, 1e-6);
    EXPECT_EQ(data.slots[0].blend, BlendMode::Additive);
    EXPECT_FALSE(data.slots[1].attachment.has_value());

    const RegionAttachment* region = data.slots[0].setupAttachment;
    ASSERT_NE(region, nullptr);
    // The JSON gives no path, so the attachment's own name serves as one.
    EXPECT_EQ(region->path, "arm");
    ASSERT_NE(region->region, nullptr);
    EXPECT_FLOAT_EQ(region->x, 1);
    EXPECT_FLOAT_EQ(region->width, 5);
    EXPECT_FLOAT_EQ(region->height, 10);
    EXPECT_FLOAT_EQ(region->rotation, 90);
    EXPECT_FLOAT_EQ(region->scaleX, 1.5f);
    EXPECT_FLOAT_EQ(region->color.r, 0);
    EXPECT_EQ(data.findAttachment(0, "old"), nullptr);  // a kind not read
    EXPECT_NE(notes.find("skipped attachments: 1 skinnedmesh"), std::string::npos) << notes;

    // Translations follow the load scale; a value a key leaves out is 0.
    const AnimationClip* move = data.findAnimation("move");
    ASSERT_NE(move, nullptr);
    // The translate timeline is one curve with x in values[0] and y in values[1]; halved, y 8
    // becomes 4 and x 6 becomes 3.
    ASSERT_EQ(move->curves.size(), 1u);
    EXPECT_FLOAT_EQ(move->curves[0].keys[0].values[1], 4);
    EXPECT_FLOAT_EQ(move->curves[0].keys[1].values[0], 3);
    EXPECT_FLOAT_EQ(move->curves[0].keys[1].values[1], 0);
    EXPECT_FLOAT_EQ(move->duration, 0.5f);
}

// The event at 1.25 is later than the deform key at 0.75 and so sets the duration, although "hit"
// is not declared under "events".
TEST(SkeletonJson, DurationIsTheLastKeyOfAnyTimelineAndAnimationsKeepFileOrder) {
    SkeletonData data;
    ASSERT_TRUE(SkeletonJson::read(k38, atlas(), 1, data));
    ASSERT_EQ(data.animations.size(), 2u);
    EXPECT_EQ(data.animations[0].name, "move");
    EXPECT_EQ(data.animations[1].name, "sound");
    // Events and deforms are not played but keep the animation as long as the editor shows.
    EXPECT_FLOAT_EQ(data.findAnimation("sound")->duration, 1.25f);
    EXPECT_EQ(data.findAnimation("Move"), nullptr);
}

TEST(SkeletonJson, ReadsThe4xSpellings) {
    const char* json = R"({
      "skeleton": { "spine": "4.1.20" },
      "bones": [ { "name": "root" }, { "name": "b", "parent": "root", "inherit": "onlyTranslation" } ],
      "slots": [ { "name": "s", "bone": "b", "attachment": "arm" } ],
      "skins": [ { "name": "default", "attachments": { "s": { "arm": { "width": 10, "height": 20 } } } } ],
      "animations": { "a": {
        "bones": { "b": { "rotate": [ { "value": 30 }, { "time": 2, "value": 60 } ],
                          "translatex": [ { "time": 1, "value": 5 } ],
                          "scaley": [ { "value": 2 } ] } },
        "slots": { "s": { "rgba": [ { "color": "ff000080" } ], "alpha": [ { "time": 3, "value": 0.25 } ],
                          "rgb": [ { "color": "00ff00" } ] } }
      } }
    })";
    SkeletonData data;
    std::string error;
    ASSERT_TRUE(SkeletonJson::read(json, atlas(), 1, data, &error)) << error;
    EXPECT_EQ(data.bones[1].inherit, BoneInherit::OnlyTranslation);
    ASSERT_NE(data.slots[0].setupAttachment, nullptr);
    const AnimationClip* a = data.findAnimation("a");
    ASSERT_NE(a, nullptr);
    // The alpha key at 3 comes after the last rotate key at 2.
    EXPECT_FLOAT_EQ(a->duration, 3);
    // The indices below rely on the curves standing in the order written, bones before slots.
    ASSERT_EQ(a->curves.size(), 6u);
    EXPECT_EQ(a->curves[0].properties[0], TimelineProperty::BoneRotate);
    EXPECT_FLOAT_EQ(a->curves[0].keys[1].values[0], 60);
    EXPECT_FALSE(a->curves[0].shortestRotation);
    EXPECT_EQ(a->curves[1].properties[0], TimelineProperty::BoneX);
    EXPECT_EQ(a->curves[2].properties[0], TimelineProperty::BoneScaleY);
    // Channels are the values a key drives: rgba has 4, alpha 1 and rgb 3.
    EXPECT_EQ(a->curves[3].channels, 4);
    EXPECT_EQ(a->curves[4].channels, 1);
    EXPECT_EQ(a->curves[4].properties[0], TimelineProperty::SlotAlpha);
    EXPECT_EQ(a->curves[5].channels, 3);  // rgb leaves alpha alone
    EXPECT_TRUE(a->keysSlotColor(0));
}

// The skins are an object keyed by name instead of a list, and there is no "skeleton" block; both
// are accepted.
TEST(SkeletonJson, ReadsTheOlderSkinObjectAndDrawOrderOffsets) {
    const char* json = R"({
      "bones": [ { "name": "root" } ],
      "slots": [ { "name": "a", "bone": "root" }, { "name": "b", "bone": "root" },
                 { "name": "c", "bone": "root" }, { "name": "d", "bone": "root", "attachment": "arm" } ],
      "skins": { "default": { "d": { "arm": { "width": 4, "height": 4 } } } },
      "animations": { "swap": { "draworder": [
        { "time": 0.5, "offsets": [ { "slot": "a", "offset": 2 }, { "slot": "d", "offset": -3 } ] },
        { "time": 1 } ] } }
    })";
    SkeletonData data;
    std::string error;
    ASSERT_TRUE(SkeletonJson::read(json, atlas(), 1, data, &error)) << error;
    ASSERT_EQ(data.skins.size(), 1u);
    EXPECT_NE(data.slots[3].setupAttachment, nullptr);
    const AnimationClip* swap = data.findAnimation("swap");
    ASSERT_TRUE(swap && swap->drawOrder);
    // The order lists slot indices by draw position: a moves from 0 to 2 and d from 3 to 0, which
    // leaves positions 1 and 3 to b and c.
    ASSERT_EQ(swap->drawOrder->keys.size(), 2u);
    // a moves two places on, d three places back; b and c fill the gaps in order.
    EXPECT_EQ(swap->drawOrder->keys[0].order, (std::vector<int>{3, 1, 0, 2}));
    // A key without offsets stores an empty list, not 0, 1, 2, 3 written out.
    EXPECT_TRUE(swap->drawOrder->keys[1].order.empty());
}

TEST(SkeletonJson, MalformedFileGivesEmptyDataAndAReason) {
    // In turn: no text, an unclosed object, a list at the top, no bones, a nameless bone, an
    // unknown parent, text for a number, a slot on an unknown bone and a timeline that is not a
    // list.
    const char* cases[] = {
        "",
        "{ \"bones\": [ { \"name\": \"root\" } ",
        "[1, 2, 3]",
        "{ \"slots\": [] }",
        "{ \"bones\": [ { \"x\": 1 } ] }",
        "{ \"bones\": [ { \"name\": \"a\", \"parent\": \"nobody\" } ] }",
        "{ \"bones\": [ { \"name\": \"a\", \"x\": \"left\" } ] }",
        "{ \"bones\": [ { \"name\": \"a\" } ], \"slots\": [ { \"name\": \"s\", \"bone\": \"b\" } ] }",
        "{ \"bones\": [ { \"name\": \"a\" } ], \"animations\": { \"x\": { \"bones\": { \"a\": { \"rotate\": "
        "5 } } } } }",
    };
    for (const char* text : cases) {
        SkeletonData data;
        data.file = "Kiroan.json";
        std::string error;
        EXPECT_FALSE(SkeletonJson::read(text, atlas(), 1, data, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // Nothing half-read may stay: in the last text the bone is valid, yet the bone list must
        // be empty too.
        EXPECT_TRUE(data.bones.empty() && data.slots.empty() && data.animations.empty()) << text;
        // The file name was set before reading and must survive the emptying.
        EXPECT_EQ(data.file, "Kiroan.json");
    }
}

// Resetting the file lookup both before and after a test keeps search paths from leaking in either
// direction.
class SkeletonJsonFiles : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::instance().resetForTests();
        FileUtils::instance().setSearchPaths(
            {std::string(NUVELORIMA_SOURCE_DIR) + "/tests/engine/fixtures/skeleton"});
        EventLog::instance().clear();
    }
    void TearDown() override { FileUtils::instance().resetForTests(); }
};

// A skipped kind is a trace, not an error. Its detail is read from the last event, so load must
// log nothing after it.
TEST_F(SkeletonJsonFiles, LoadsAFileWithItsAtlasAndNotesSkippedKindsOnce) {
    auto data = SkeletonJson::load("hero.json", "hero.atlas", 1);
    ASSERT_EQ(data->bones.size(), 3u);
    ASSERT_EQ(data->slots.size(), 3u);
    ASSERT_TRUE(data->atlas);
    ASSERT_EQ(data->atlas->pages().size(), 1u);
    ASSERT_TRUE(data->atlas->pages()[0].texture);
    EXPECT_EQ(data->atlas->pages()[0].texture->getPixelsWide(), 128);
    EXPECT_NE(data->slots[0].setupAttachment->region, nullptr);
    EXPECT_FLOAT_EQ(data->findAnimation("stomp")->duration, 2);
    EXPECT_EQ(countEvents("error", "skeleton"), 0u);
    ASSERT_EQ(countEvents("trace", "skeleton"), 1u);
    EXPECT_NE(EventLog::instance().events().back().detail.find("skinnedmesh"), std::string::npos);
}

// Even on failure load returns data, empty but not null, so callers can use it without a null
// check.
TEST_F(SkeletonJsonFiles, MissingOrMalformedSkeletonIsEmptyWithOneLogLine) {
    for (const char* file : {"nowhere.json", "broken.json"}) {
        // Without clearing here, the second count would include the first file's error.
        EventLog::instance().clear();
        auto data = SkeletonJson::load(file, "hero.atlas", 1);
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->bones.empty()) << file;
        EXPECT_TRUE(data->animations.empty()) << file;
        EXPECT_EQ(countEvents("error", "skeleton"), 1u) << file;
    }
}

// Bones and durations do not depend on the atlas. The attachment is kept with a null region, so
// code using it has to check the region first.
TEST_F(SkeletonJsonFiles, MissingAtlasKeepsTheSkeletonWithNothingToDraw) {
    auto data = SkeletonJson::load("hero.json", "nowhere.atlas", 1);
    EXPECT_EQ(data->bones.size(), 3u);
    EXPECT_FLOAT_EQ(data->findAnimation("walk")->duration, 1);
    ASSERT_NE(data->slots[0].setupAttachment, nullptr);
    EXPECT_EQ(data->slots[0].setupAttachment->region, nullptr);
    EXPECT_EQ(countEvents("error", "skeleton"), 1u);
}

}  // namespace
