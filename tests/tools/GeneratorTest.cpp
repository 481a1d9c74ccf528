/*
 * Runs the asset generator on small manifests in a temporary folder and reads the results back,
 * largely with the engine's own readers. The fixture's write and run form a cycle: write replaces
 * the manifest, and run parses it again and generates into an output folder that lasts for the
 * whole test, so a second run sees what the first one made. The tests without the fixture call the
 * sound, skeleton, image, caption, drawing and room code directly, with no manifest file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/io/PlistReader.h"
#include "engine/scene/ParticleSystemConfig.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/tools/AssetFiles.h"
#include "tools/assetgen/CaptionsWriter.h"
#include "tools/assetgen/Drawings.h"
#include "tools/assetgen/Generator.h"
#include "tools/assetgen/ImageMaker.h"
#include "tools/assetgen/ManifestReader.h"
#include "tools/assetgen/RoomPainter.h"
#include "tools/assetgen/SkeletonWriter.h"
#include "tools/assetgen/SoundMaker.h"

namespace fs = std::filesystem;
using assetfiles::readAll;

namespace {

// Holds at least one entry of each kind the tests read back. The rewrite test searches this text
// for exact fragments, the shelf's label and the click sound, so a change in their spacing or
// wording breaks it.
const char* kManifest = R"({
  "area": "test",
  "images": [
    {"name": "Soap.png", "size": [100, 70], "fill": "#ff9fd0", "label": "soap", "emoji": "🧼"},
    {"name": "Shelf.png", "size": [200, 80], "shape": "rect", "draw_rect": [20, 40, 180, 60], "label": "shelf"}
  ],
  "frames": [{"name": "Water_%d.png", "range": [1, 3], "size": [40, 20], "vary": "fill", "label": "water"}],
  "particles": [
    {"name": "Burst.plist", "mode": "burst", "duration": 0.5, "texture": "star", "start_color": "#ffe066ff"},
    {"name": "Zzz.plist", "mode": "continuous", "texture": "zzz"}
  ],
  "shapes": [{"name": "panel.plist", "body": "Shelf", "ptm_ratio": 32,
              "fixtures": [{"type": "POLYGON", "polygons": [[[40, 110], [360, 110], [360, 130], [40, 130]]]}]}],
  "skeletons": [
    {"name": "Kid", "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 100},
                              {"name": "head", "parent": "body", "y": 150}],
     "slots": [{"name": "body", "bone": "body", "rect": [-50, 0, 50, 200], "fill": "#60c080"},
               {"name": "Bubble/Blue-B", "bone": "root", "rect": [-80, 0, 80, 40], "fill": "#60a0ff"},
               {"name": "head", "bone": "head", "rect": [-60, 200, 60, 320], "shape": "ellipse", "emoji": "🙂"}],
     "animations": [{"name": "Idle", "duration": 2.0, "motion": "sway"}, {"name": "Tap", "duration": 0.75, "motion": "ring"},
                    {"name": "Still", "duration": 1.25, "motion": "still"}]}
  ],
  "fonts": [{"name": "Marker Felt.ttf", "source": "DejaVuSans-Bold.ttf"}],
  "sounds": [
    {"name": "Turn on the tap.mp3", "kind": "speech", "text": "Turn on the tap", "max_seconds": 3},
    {"name": "click.mp3", "kind": "effect", "synth": "click", "seconds": 0.1},
    {"name": "Pour.mp3", "kind": "effect", "synth": "pour", "seconds": 0.4, "min_seconds": 1.0},
    {"name": "tune.mp3", "kind": "music", "synth": "tune", "seconds": 2, "notes": "C5 E5 G5 -"}
  ]
})";

class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        m_dir = fs::temp_directory_path() / ("assetgen_test_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        // The folder must exist before the manifest is written, as an output stream does not
        // create folders.
        fs::create_directories(m_dir / "manifests");
        write(kManifest);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The stream is a temporary, so the file is flushed and closed before this returns and a
    // following run reads all of it.
    void write(const std::string& json) { std::ofstream(m_dir / "manifests" / "test.json") << json; }

    assetgen::GenerateReport run() {
        std::vector<assetgen::Manifest> list;
        std::string error;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method has to
        // return a report.
        EXPECT_TRUE(assetgen::ManifestReader::readFolder(m_dir / "manifests", list, error)) << error;
        assetgen::GenerateOptions o;
        o.outDir = m_dir / "out";
        o.jobs = 4;
        return assetgen::generate(list, o);
    }

    fs::path out(const std::string& name) const { return m_dir / "out" / name; }

    fs::path m_dir;
};

}  // namespace

TEST_F(GeneratorTest, WritesEveryKindInAFormItsReaderAccepts) {
    auto report = run();
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();

    int w = 0, h = 0;
    ASSERT_TRUE(assetfiles::pngSize(readAll(out("Soap.png")), w, h));
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 70);
    for (const char* frame : {"Water_1.png", "Water_2.png", "Water_3.png"}) {
        ASSERT_TRUE(assetfiles::pngSize(readAll(out(frame)), w, h)) << frame;
        EXPECT_EQ(w, 40);
    }
    // Frames of a set differ, so the animation can be seen.
    EXPECT_NE(readAll(out("Water_1.png")), readAll(out("Water_3.png")));

    stage::ValueMap burst =
        stage::PlistReader::getValueMapFromData(readAll(out("Burst.plist")), "Burst.plist");
    auto burstConfig = stage::ParticleSystemConfig::fromValueMap(burst);
    ASSERT_TRUE(burstConfig.has_value());
    EXPECT_FLOAT_EQ(burstConfig->duration, 0.5f);
    EXPECT_GT(burstConfig->maxParticles, 0);
    // The plist only names its texture, so the generator has to write that image as well.
    EXPECT_TRUE(fs::exists(out(burstConfig->textureFileName))) << burstConfig->textureFileName;
    auto zzz = stage::ParticleSystemConfig::fromValueMap(
        stage::PlistReader::getValueMapFromData(readAll(out("Zzz.plist")), "Zzz.plist"));
    ASSERT_TRUE(zzz.has_value());
    // The manifest gives this emitter no duration; its continuous mode is written as -1.
    EXPECT_FLOAT_EQ(zzz->duration, -1.0f);
    EXPECT_TRUE(fs::exists(out(zzz->textureFileName)));

    stage::ValueMap shape =
        stage::PlistReader::getValueMapFromData(readAll(out("panel.plist")), "panel.plist");
    EXPECT_DOUBLE_EQ(shape["metadata"].asValueMap().at("ptm_ratio").asDouble(), 32.0);
    const auto& body = shape["bodies"].asValueMap().at("Shelf").asValueMap();
    const auto& fixture = body.at("fixtures").asValueVector().at(0).asValueMap();
    EXPECT_EQ(fixture.at("fixture_type").asString(), "POLYGON");
    // None of these is in the manifest, so the writer has to fill them in.
    for (const char* key : {"filter_categoryBits", "filter_maskBits", "filter_groupIndex", "friction",
                            "density", "restitution", "isSensor"}) {
        EXPECT_TRUE(fixture.count(key)) << key;
    }
    const auto& polygon = fixture.at("polygons").asValueVector().at(0).asValueVector();
    ASSERT_EQ(polygon.size(), 4u);
    // The second point comes back as it was given, so neither the order of the points nor the y
    // axis is turned.
    EXPECT_EQ(stage::pointFromString(polygon[1].asString()), stage::Vec2(360, 110));

    auto atlas = std::make_shared<stage::SkeletonAtlas>();
    std::string error;
    // The atlas has to be parsed first, because the skeleton reader is given it to find each
    // slot's region.
    ASSERT_TRUE(atlas->parse(readAll(out("Kid.atlas")), &error)) << error;
    ASSERT_EQ(atlas->pages().size(), 1u);
    EXPECT_EQ(atlas->pages()[0].name, "Kid.png");
    ASSERT_TRUE(assetfiles::pngSize(readAll(out("Kid.png")), w, h));
    EXPECT_EQ(w, atlas->pages()[0].width);
    EXPECT_EQ(h, atlas->pages()[0].height);
    stage::SkeletonData data;
    ASSERT_TRUE(stage::SkeletonJson::read(readAll(out("Kid.json")), atlas, 1.0f, data, &error)) << error;
    for (auto [name, seconds] : {std::pair{"Idle", 2.0f}, {"Tap", 0.75f}, {"Still", 1.25f}}) {
        const auto* clip = data.findAnimation(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_FLOAT_EQ(clip->duration, seconds) << name;
    }
    // Every slot shows a region of the atlas, placed where the manifest put it.
    for (const auto& slot : data.slots) {
        ASSERT_NE(slot.setupAttachment, nullptr) << slot.name;
        EXPECT_NE(slot.setupAttachment->region, nullptr) << slot.name;
    }
    // Attachments are placed relative to their bone. The head bone stands at 0 + 100 + 150 = 250,
    // and the slot's rect has its centre at (200 + 320) / 2 = 260 and is 60 + 60 = 120 wide.
    int head = data.findSlot("head");
    ASSERT_GE(head, 0);
    EXPECT_FLOAT_EQ(data.slots[head].setupAttachment->y, 10.0f);  // centre 260 less the head bone's 250
    EXPECT_FLOAT_EQ(data.slots[head].setupAttachment->width, 120.0f);
    EXPECT_GE(data.findSlot("Bubble/Blue-B"), 0);

    std::string font = readAll(out("Marker Felt.ttf"));
    ASSERT_GE(font.size(), 4u);
    // The length is given because the text starts with a zero byte and would otherwise end there.
    EXPECT_EQ(font.substr(0, 4), std::string("\0\1\0\0", 4));

    for (const char* sound : {"Turn on the tap.mp3", "click.mp3", "Pour.mp3", "tune.mp3"}) {
        int frames = 0;
        double seconds = assetfiles::mp3Seconds(readAll(out(sound)), &frames);
        EXPECT_GT(frames, 3) << sound;
        EXPECT_GT(seconds, 0.05) << sound;
    }
    // Pour asks for 0.4 s but has a minimum of 1 s, so it must have been lengthened. The small
    // margins here and below allow for whole MP3 frames.
    EXPECT_GE(assetfiles::mp3Seconds(readAll(out("Pour.mp3"))), 0.99);
    EXPECT_LE(assetfiles::mp3Seconds(readAll(out("Turn on the tap.mp3"))), 3.1);
}

TEST_F(GeneratorTest, RewritesOnlyWhatChangedAndRemovesWhatWentAway) {
    auto first = run();
    ASSERT_TRUE(first.errors.empty());
    EXPECT_GT(first.written, 10);
    // Taken after the first run and compared after the third: an untouched file must not even be
    // written again with the same bytes.
    auto soapTime = fs::last_write_time(out("Soap.png"));

    auto second = run();
    EXPECT_EQ(second.written, 0);
    EXPECT_EQ(second.unchanged, first.written);

    std::string changed = kManifest;
    // The 16 is the length of the text replaced. If the manifest no longer held that text, find
    // would return npos and replace would throw.
    changed.replace(changed.find("\"label\": \"shelf\""), 16, "\"label\": \"board\"");
    // The trailing comma goes too, so that the array stays valid JSON.
    changed.replace(
        changed.find(R"({"name": "click.mp3", "kind": "effect", "synth": "click", "seconds": 0.1},)"),
        std::string(R"({"name": "click.mp3", "kind": "effect", "synth": "click", "seconds": 0.1},)").size(),
        "");
    write(changed);
    auto third = run();
    EXPECT_EQ(third.written, 1);  // the shelf
    EXPECT_EQ(third.removed, 1);  // the click
    EXPECT_FALSE(fs::exists(out("click.mp3")));
    EXPECT_EQ(fs::last_write_time(out("Soap.png")), soapTime);

    // The manifest is the same as for the third run, so only the lost output can be the reason for
    // a rewrite.
    fs::remove(out("Soap.png"));
    auto fourth = run();
    EXPECT_EQ(fourth.written, 1);  // a deleted file comes back
    EXPECT_TRUE(fs::exists(out("Soap.png")));
}

TEST(SoundMaker, SilentMp3IsPlayableFramesOfTheAskedLength) {
    std::string mp3 = assetgen::silentMp3(2.0);
    int frames = 0;
    double seconds = assetfiles::mp3Seconds(mp3, &frames);
    EXPECT_NEAR(seconds, 2.0, 0.03);
    EXPECT_EQ(static_cast<size_t>(frames) * 104, mp3.size());  // nothing but whole frames
}

TEST(SoundMaker, FitLengthCutsAndPadsToTheBounds) {
    // Three seconds at a constant 1000, so a last sample of 0 after the cut can only come from the
    // fade.
    assetgen::Pcm pcm(assetgen::kSampleRate * 3, 1000);
    assetgen::fitLength(pcm, 0, 1.5);
    EXPECT_EQ(pcm.size(), static_cast<size_t>(assetgen::kSampleRate * 1.5));
    EXPECT_EQ(pcm.back(), 0);  // faded out, no click at the cut
    // A maximum of 0 means no upper limit, just as the minimum of 0 above asks for no padding: 1.5
    // s grow to 2 s.
    assetgen::fitLength(pcm, 2.0, 0);
    EXPECT_EQ(pcm.size(), static_cast<size_t>(assetgen::kSampleRate * 2));
}

TEST(SoundMaker, SpokenLinesAreBroughtToOnePeakLevel) {
    struct Case {
        std::vector<int16_t> in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},                       // silence stays silence
        {{1000, -2000, 500}, {13107, -26214, 6553}},  // a quiet voice is raised
        {{-32768, 16384}, {-26214, 13107}},           // a clipping one is lowered, the most negative too
    };
    for (const Case& c : cases) {
        assetgen::Pcm pcm(c.in.begin(), c.in.end());
        // The peak is brought to 0.8 of full scale, about 26214. For a peak of 2000 the gain is
        // about 13.107, which takes 1000 to 13107 and 500 to 6553. Silence has no peak to divide
        // by, and the magnitude of -32768 does not fit in a signed 16-bit sample, which is why
        // both have a case.
        assetgen::normalizePeak(pcm, 0.8);
        EXPECT_EQ(std::vector<int16_t>(pcm.begin(), pcm.end()), c.out);
    }
}

TEST(SoundMaker, TheNaturalVoiceComesFirstThenEspeakThenSilence) {
    // The choice goes by which paths are filled in, so the answers must be the same on a machine
    // without these programs.
    EXPECT_EQ((assetgen::SoundTools{"/usr/bin/text2wave", "/usr/bin/espeak-ng", ""}).voice(), "festival");
    EXPECT_EQ((assetgen::SoundTools{"", "/usr/bin/espeak-ng", ""}).voice(), "espeak");
    EXPECT_EQ((assetgen::SoundTools{"", "", ""}).voice(), "-");
}

TEST(SoundMaker, LoopingEffectsEndWhereTheyBegin) {
    assetgen::SoundSpec spec;
    spec.name = "water pour.mp3";
    spec.synth = "pour";
    spec.loop = true;
    spec.seconds = 1.0;
    spec.pitch = 900;
    assetgen::Pcm pcm = assetgen::synthesize(spec);
    // Blending the ends must not shorten the clip: one second stays one second of samples.
    ASSERT_EQ(pcm.size(), static_cast<size_t>(assetgen::kSampleRate));
    // The tail is blended into the head: the seam jumps no more than neighbouring samples do.
    EXPECT_LT(std::abs(pcm.front() - pcm.back()), 6000);
}

TEST(SkeletonWriter, ManyHugeSlotsStillFitOnePage) {
    assetgen::SkeletonSpec s;
    s.name = "Big";
    s.regionScale = 2.0;
    s.bones.push_back({"root", "", 0, 0});
    for (int i = 0; i < 300; ++i) {
        assetgen::SlotSpec slot;
        slot.name = "s" + std::to_string(i);
        slot.bone = "root";
        // At a scale of 2 each slot would take 8000 × 8000 pixels, while a whole page may have at
        // most 2048 × 4096, so the writer must shrink the regions.
        slot.rect = {0, 0, 4000, 4000};
        s.slots.push_back(slot);
    }
    s.animations.push_back({"Idle", 1.0, "sway"});
    assetgen::TextRenderer text;
    assetgen::SkeletonFiles files = assetgen::writeSkeleton(s, text);
    EXPECT_LE(files.page.width(), 2048);
    EXPECT_LE(files.page.height(), 4096);
    auto atlas = std::make_shared<stage::SkeletonAtlas>();
    ASSERT_TRUE(atlas->parse(files.atlas));
    EXPECT_EQ(atlas->regions().size(), 300u);
    for (const auto& r : atlas->regions()) {
        EXPECT_LE(r.x + r.width, files.page.width()) << r.name;
        EXPECT_LE(r.y + r.height, files.page.height()) << r.name;
    }
}

TEST(ImageMaker, LeftBandColoursTheNameColumnInsideTheOutline) {
    assetgen::ImageSpec row;
    row.name = "Row.png";
    row.width = 200;
    row.height = 40;
    row.look.shape = assetgen::Shape::Rect;
    row.look.fill = {255, 244, 208, 255};
    row.look.outline = {208, 160, 96, 255};
    row.look.outlineWidth = 3;
    row.look.label.clear();
    row.look.leftBand = assetgen::Rgba{107, 66, 38, 255};
    row.look.leftBandWidth = 50;
    assetgen::TextRenderer text;
    assetgen::Canvas canvas = assetgen::renderImage(row, text);
    auto pixel = [&](int x, int y) {
        // Pixels are stored row by row, four bytes each: (25, 20) in a width of 200 starts at (20
        // * 200 + 25) * 4 = 16100.
        const uint8_t* p = &canvas.pixels()[(static_cast<size_t>(y) * canvas.width() + x) * 4];
        return assetgen::Rgba{p[0], p[1], p[2], p[3]};
    };
    // The outline is 3 pixels thick and the band 50 wide, so x = 25 lies in the band, 120 beyond
    // it and 1 in the outline.
    EXPECT_EQ(pixel(25, 20), (assetgen::Rgba{107, 66, 38, 255}));     // the name column
    EXPECT_EQ(pixel(120, 20), (assetgen::Rgba{255, 244, 208, 255}));  // the rest keeps the fill
    EXPECT_EQ(pixel(1, 20), (assetgen::Rgba{208, 160, 96, 255}));     // the outline stays round the band
}

TEST(CaptionsWriter, EverySpokenLineAndNothingElseGoesIntoTheTable) {
    assetgen::Manifest a, b;
    assetgen::SoundSpec line;
    line.name = "Open the curtains.mp3";
    line.kind = assetgen::SoundKind::Speech;
    line.text = "Open the curtains.";
    assetgen::SoundSpec tool;
    tool.name = "Brush.mp3";
    tool.kind = assetgen::SoundKind::Effect;
    assetgen::SoundSpec quiet;
    quiet.name = "Hum.mp3";
    quiet.kind = assetgen::SoundKind::Speech;  // no text: no caption
    a.sounds = {line, tool};
    b.sounds = {quiet};
    const nlohmann::json table = nlohmann::json::parse(assetgen::captionsJson({a, b}));
    // The two manifests share one table, keyed by file name. Comparing the whole object also
    // catches an entry too many.
    EXPECT_EQ(table, nlohmann::json({{"Open the curtains.mp3", "Open the curtains."}}));
}

TEST(Drawings, FileNamesFollowTwemojisCodePointNames) {
    struct Case {
        const char* emoji;
        const char* file;
    } cases[] = {
        {"🧼", "1f9fc.svg"},
        {"🕰️", "1f570.svg"},  // the variation selector is dropped
        {"☀️", "2600.svg"},
        {"👩‍🍳", "1f469-200d-1f373.svg"},          // a joined sequence keeps its joiner
        {"🏳️‍🌈", "1f3f3-fe0f-200d-1f308.svg"},  // and its selector
        {"", ""},
        {"\xF0\x9F", ""},  // cut in the middle of a character
    };
    // The name is the code points in hex, joined by hyphens: the bytes F0 9F A7 BC of the soap
    // decode to 1f9fc. A variation selector is left out unless the sequence has a joiner. Text
    // that is empty or cut short gives no name.
    for (const Case& c : cases) EXPECT_EQ(assetgen::drawingFileName(c.emoji), c.file) << c.emoji;
}

namespace {

// Returns a copy, so the result outlives the canvas. The point must lie inside the canvas, since x
// and y are turned straight into an offset.
assetgen::Rgba pixelAt(const assetgen::Canvas& canvas, int x, int y) {
    const uint8_t* p = &canvas.pixels()[(static_cast<size_t>(y) * canvas.width() + x) * 4];
    return assetgen::Rgba{p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(ImageMaker, LabelsAreWrittenOnlyWhereTheManifestAsksOrForDebugging) {
    assetgen::ImageSpec soap;
    soap.name = "Soap.png";
    soap.width = 160;
    soap.height = 100;
    soap.look.label = "soap";
    assetgen::ImageSpec plain = soap;
    plain.look.label.clear();
    assetgen::TextRenderer text;
    // Without a font no words can be drawn, and the two checks for a difference would fail.
    if (!text.hasText()) GTEST_SKIP() << "no label font installed";
    // Copies the pixels, because the canvas is a temporary that is gone after this statement.
    const auto bare = assetgen::renderImage(plain, text).pixels();
    EXPECT_EQ(assetgen::renderImage(soap, text).pixels(), bare) << "a play-field picture carries no words";
    assetgen::ArtStyle debugging;
    debugging.labels = true;
    EXPECT_NE(assetgen::renderImage(soap, text, debugging).pixels(), bare);
    soap.look.words = true;  // a tile's caption, a praise text
    EXPECT_NE(assetgen::renderImage(soap, text).pixels(), bare);
}

TEST_F(GeneratorTest, PicturesComeFromTheDrawingsWhenThereAndFromTheFontWhenNot) {
    write(R"({"area": "test", "images": [
        {"name": "Soap.png", "size": [100, 100], "fill": "#2040ff", "emoji": "🧼"},
        {"name": "Box.png", "size": [100, 100], "fill": "#2040ff"}]})");
    std::vector<assetgen::Manifest> list;
    std::string error;
    ASSERT_TRUE(assetgen::ManifestReader::readFolder(m_dir / "manifests", list, error)) << error;
    // Both calls write to the same folder from the same manifest list, so the second picture can
    // differ only if the generator notices the new drawings and rewrites the file.
    auto generateWith = [&](const fs::path& drawings) {
        assetgen::GenerateOptions o;
        o.outDir = m_dir / "out";
        o.drawings = drawings;
        assetgen::GenerateReport r = assetgen::generate(list, o);
        EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0]);
        int w = 0, h = 0;
        EXPECT_TRUE(assetfiles::pngSize(readAll(out("Soap.png")), w, h));
        EXPECT_EQ(w, 100);
        return readAll(out("Soap.png"));
    };
    // No drawing package: the build goes on with the emoji font's pictures.
    std::string fromFont = generateWith(m_dir / "no-such-package");
    if (assetgen::findOnPath("rsvg-convert").empty()) GTEST_SKIP() << "rsvg-convert is not installed";
    // A drawing package with one red disc for the soap: the picture becomes the drawing alone.
    fs::create_directories(m_dir / "svg");
    // The file name has to be the one drawingFileName gives for the soap. The disc touches all
    // four sides of its view box, which leaves the corners empty.
    std::ofstream(m_dir / "svg" / "1f9fc.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 36"><circle cx="18" cy="18" r="18" fill="#ff0000"/></svg>)";
    std::string fromDrawing = generateWith(m_dir / "svg");
    EXPECT_NE(fromDrawing, fromFont) << "a new drawing package redraws the pictures";
    assetgen::TextRenderer text;
    assetgen::ArtStyle style = assetgen::findArtStyle(m_dir / "svg", m_dir, false);
    ASSERT_TRUE(style.hasDrawings());
    assetgen::Canvas soap = assetgen::renderImage(list[0].images[0], text, style);
    EXPECT_EQ(pixelAt(soap, 50, 50), (assetgen::Rgba{255, 0, 0, 255}));  // the drawing
    // This point is about 68 pixels from the centre and the disc reaches at most 50, so any colour
    // here would come from the box.
    EXPECT_EQ(pixelAt(soap, 2, 2).a, 0);                                 // no box round it
    assetgen::Canvas box = assetgen::renderImage(list[0].images[1], text, style);
    EXPECT_EQ(pixelAt(box, 50, 50),
              (assetgen::Rgba{0x20, 0x40, 0xff, 255}));  // nothing to draw: the box stays
}

TEST(RoomPainter, EachAreaGetsItsWallAndEveryRoomIsOpaqueFromTopToBottom) {
    struct Case {
        const char* area;
        assetgen::Rgba wall;
        assetgen::RoomWall kind;
    } cases[] = {
        {"hygiene", {152, 185, 192, 255}, assetgen::RoomWall::Tiles},
        {"bedtime", {159, 184, 232, 255}, assetgen::RoomWall::DayWindow},
        {"bedtime", {40, 48, 96, 255}, assetgen::RoomWall::NightWindow},  // a dark wall is night
        {"hygiene", {30, 30, 40, 255}, assetgen::RoomWall::NightWindow},
        {"meals", {204, 180, 153, 255}, assetgen::RoomWall::DayWindow},
    };
    for (const Case& c : cases) {
        // Darkness counts for more than the area: hygiene gets tiles for its light wall but a
        // night window for its dark one.
        EXPECT_EQ(assetgen::roomWallFor(c.area, c.wall), c.kind) << c.area;
        assetgen::Canvas room(96, 160);
        assetgen::paintRoom(room, c.wall, {200, 160, 120, 255}, 16, c.kind);
        // The whole picture is covered, the bleed rows too: a squashed scene shows no gaps.
        for (int y = 0; y < room.height(); y += 7) {
            for (int x = 0; x < room.width(); x += 5) ASSERT_EQ(pixelAt(room, x, y).a, 255) << x << "," << y;
        }
        // The floor is at the bottom, in the floor's colours; the top is wall.
        assetgen::Rgba low = pixelAt(room, 2, room.height() - 20), high = pixelAt(room, 2, 4);
        // The floor colour has more red than blue, 200 against 120, while the first four walls
        // have more blue. The meals wall leans to red as well, so there it takes the comparison
        // with the top pixel to tell floor from wall.
        EXPECT_GT(low.r, low.b) << c.area;
        EXPECT_NE(high, low) << c.area;
    }
}
