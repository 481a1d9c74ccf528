/*
 * Checks how JSON manifest text becomes lists of images, particles, shapes, skeletons, fonts and
 * sounds, and how bad text is refused. The tests hand text to ManifestReader::parse with a file
 * name, an output manifest and an error string; one test instead writes real files and uses
 * readFolder, which also compares manifests with each other. The file name given to parse need not
 * exist on disk, since it only has to come back at the front of an error message. The good
 * manifest at the top serves twice, first for exact results and later as raw material for random
 * damage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tools/assetgen/ManifestReader.h"

using assetgen::Manifest;
using assetgen::ManifestReader;

namespace {

// One valid manifest that touches all the sections the tests look at. Its order matters, because
// the expansion test picks results by index: Soap is image 0, the tiles are 1 to 3, the dishes 4
// to 7 and the water frames 8 to 11. An entry added or moved here shifts those indexes. The damage
// test also uses the text, so it has to stay valid on its own.
const char* kGood = R"({
  "area": "test",
  "images": [
    {"name": "Soap.png", "size": [100, 70], "shape": "round", "fill": "#ff9fd0", "outline": "#a03070",
     "label": "soap", "emoji": "🧼"},
    {"name": "Tile_%d.png", "range": [1, 3], "size": [20, 10], "label": "tile {n}"},
    {"name": "Dish_%d_%d.png", "range": [1, 2], "values2": [4, 6], "size": [10, 10], "label": "{n}/{m}"}
  ],
  "frames": [
    {"name": "Water_%d.png", "range": [1, 4], "size": [40, 20], "vary": "fill", "label": "water"}
  ],
  "particles": [
    {"name": "Burst.plist", "mode": "burst", "duration": 0.5, "texture": "star"},
    {"name": "Zzz.plist", "mode": "continuous", "texture": "zzz"}
  ],
  "shapes": [
    {"name": "panel.plist", "body": "Shelf", "fixtures": [
      {"type": "POLYGON", "polygons": [[[0, 0], [10, 0], [10, 5]]]},
      {"type": "CIRCLE", "radius": 4, "position": [1, 2]}]}
  ],
  "skeletons": [
    {"name": "Kid", "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 100}],
     "slots": [{"name": "body", "bone": "body", "rect": [-50, 0, 50, 200]}],
     "animations": [{"name": "Idle", "duration": 2.0, "motion": "sway"}]}
  ],
  "fonts": [{"name": "Marker Felt.ttf", "source": "DejaVuSans-Bold.ttf"}],
  "sounds": [
    {"name": "Turn on the tap.mp3", "kind": "speech", "text": "Turn on the tap", "max_seconds": 3},
    {"name": "click.mp3", "kind": "effect", "synth": "click", "seconds": 0.1}
  ]
})";

}  // namespace

// One entry with a number pattern has to become one ImageSpec per output file, in manifest order.
// With two holes the first number is the outer loop: range 1 to 2 with values2 4 and 6 gives 1_4,
// 1_6, 2_4, 2_6. values2 is a list of values, not a range, so 5 does not occur.
TEST(ManifestReader, ExpandsPatternsIntoOneEntryPerFile) {
    Manifest m;
    std::string error;
    // Has to be an ASSERT, because the checks below index straight into vectors that would be
    // empty after a failed parse.
    ASSERT_TRUE(ManifestReader::parse("test.json", kGood, m, error)) << error;
    std::vector<std::string> names;
    for (const auto& i : m.images) names.push_back(i.name);
    // Entries from "frames" land in the same images vector, after those from "images", which is
    // why the water pictures close the list.
    EXPECT_EQ(names, (std::vector<std::string>{"Soap.png", "Tile_1.png", "Tile_2.png", "Tile_3.png",
                                               "Dish_1_4.png", "Dish_1_6.png", "Dish_2_4.png", "Dish_2_6.png",
                                               "Water_1.png", "Water_2.png", "Water_3.png", "Water_4.png"}));
    // Index 2 is Tile_2.png, so {n} in its label has become 2.
    EXPECT_EQ(m.images[2].look.label, "tile 2");
    // Index 6 is Dish_2_4.png; {n} takes the first number and {m} the second, giving 2/4.
    EXPECT_EQ(m.images[6].look.label, "2/4");
    // Index 10 is Water_3.png. The frame index is the number from the range, counted from 1 here,
    // and not a zero-based position.
    EXPECT_EQ(m.images[10].frameIndex, 3);
    EXPECT_EQ(m.images[10].frameCount, 4);
    // The manifest gives six hex digits only, so alpha has to come out as fully opaque, 0xff.
    EXPECT_EQ(m.images[0].look.fill, (assetgen::Rgba{0xff, 0x9f, 0xd0, 0xff}));
    EXPECT_TRUE(m.particles[0].burst);
    EXPECT_DOUBLE_EQ(m.particles[0].duration, 0.5);
    EXPECT_FALSE(m.particles[1].burst);
    ASSERT_EQ(m.shapes[0].fixtures.size(), 2u);
    EXPECT_EQ(m.skeletons[0].animations[0].name, "Idle");
    EXPECT_EQ(m.fonts[0].fontFile, "DejaVuSans-Bold.ttf");
    EXPECT_EQ(m.sounds[0].kind, assetgen::SoundKind::Speech);
    // A skeleton entry names no files itself; its outputs are derived from its name, so "Kid" has
    // to yield at least an atlas and a picture.
    auto outputs = assetgen::outputNames(m);
    EXPECT_NE(std::find(outputs.begin(), outputs.end(), "Kid.atlas"), outputs.end());
    EXPECT_NE(std::find(outputs.begin(), outputs.end(), "Kid.png"), outputs.end());
}

// One refused manifest: a short description for the failure output, the whole JSON text, and the
// pieces its error message has to contain.
struct BadCase {
    const char* what;
    std::string json;
    std::vector<std::string> mentions;  // every one must appear in the message
};

// A 768 x 1024 picture has to grow to a height of 1280, which is 256 more, split into 128 below
// and 128 above. Rectangles are left, bottom, right, top with y counted upwards, so an inner edge
// moves up by 128, while an edge lying on the picture's border stays on the border.
TEST(ManifestReader, FullWindowPicturesGrowToCoverASquashedSceneKeepingTheirDrawingInPlace) {
    Manifest m;
    std::string error;
    ASSERT_TRUE(ManifestReader::parse("rooms.json", R"({"area": "a", "images": [
        {"name": "Room.png", "size": [768, 1024], "draw_rect": [0, 0, 768, 120],
         "captions": [{"text": "Monday", "rect": [100, 900, 180, 940], "chip": "#24487b"}]},
        {"name": "Top.png", "size": [768, 1024], "draw_rect": [0, 944, 768, 1024]},
        {"name": "Middle.png", "size": [768, 1024], "draw_rect": [100, 300, 600, 700]},
        {"name": "Tall.png", "size": [768, 1280]},
        {"name": "Panel.png", "size": [768, 1000]}]})",
                                      m, error))
        << error;
    ASSERT_EQ(m.images.size(), 5u);
    // Expected result per picture, in the order of the manifest above. For the first, the bottom
    // edge 0 stays 0 and the top edge 120 becomes 248; for the second, 944 becomes 1072 and the
    // top border 1024 becomes 1280. An empty optional means that no draw rectangle may be invented
    // where none was given.
    struct Want {
        int height;
        std::optional<std::array<int, 4>> drawRect;
    } want[] = {
        {1280, std::array<int, 4>{0, 0, 768, 248}},      // the floor still reaches the bottom
        {1280, std::array<int, 4>{0, 1072, 768, 1280}},  // a curtain rail still reaches the top
        {1280, std::array<int, 4>{100, 428, 600, 828}},  // the middle stays in the middle
        {1280, std::nullopt},                            // already tall: as given
        {1000, std::nullopt},                            // not a full-window picture
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(m.images[i].width, 768) << m.images[i].name;
        EXPECT_EQ(m.images[i].height, want[i].height) << m.images[i].name;
        EXPECT_EQ(m.images[i].look.drawRect, want[i].drawRect) << m.images[i].name;
    }
    // Captions have to move along with the drawing: 900 and 940 become 1028 and 1068, while the x
    // values stay as given.
    ASSERT_EQ(m.images[0].look.captions.size(), 1u);
    const assetgen::Caption& monday = m.images[0].look.captions[0];
    EXPECT_EQ(monday.text, "Monday");
    EXPECT_EQ(monday.rect, (std::array<int, 4>{100, 1028, 180, 1068}));
    EXPECT_EQ(monday.chip, (assetgen::Rgba{0x24, 0x48, 0x7b, 255}));
}

// Runs a table of broken manifests through parse and checks both the refusal and the wording. The
// message has to lead an editor to the right place, so the cases look for the section with its
// index, the entry name and the offending key.
TEST(ManifestReader, RefusesBadInputNamingFileAndEntry) {
    // Puts the text inside the images array as it is, so a case can pass two entries separated by
    // a comma, as the one for a repeated name does.
    auto images = [](const std::string& entry) { return R"({"area": "a", "images": [)" + entry + "]}"; };
    // The body follows the name directly and is closed straight after, so its last part must not
    // end in a comma. The bones and slots snippets below do end in one, which is why animations
    // come last in the cases.
    auto skeleton = [](const std::string& body) {
        return R"({"area": "a", "skeletons": [{"name": "Kid", )" + body + "}]}";
    };
    const std::string bones = R"("bones": [{"name": "root"}], )";
    const std::string slots = R"("slots": [{"name": "s", "bone": "root", "rect": [0, 0, 10, 10]}], )";
    // Ordinary strings replace raw ones where an escape is needed, as for the byte 0xff that is
    // not valid UTF-8. In the case of the bone before its parent, "arm" does exist but is listed
    // after "hand", so it is the order that is refused. A new case should hold a single mistake,
    // or another check may answer first with a different message.
    const std::vector<BadCase> cases = {
        {"not JSON", "{\"area\": ", {"bad.json", "not valid JSON"}},
        {"array at the top", "[]", {"bad.json", "top level"}},
        {"unknown section", R"({"area": "a", "pictures": []})", {"unknown key \"pictures\""}},
        {"missing size", images(R"({"name": "A.png"})"), {"images[0] \"A.png\"", "size"}},
        {"zero size", images(R"({"name": "A.png", "size": [0, 10]})"), {"\"A.png\"", "between 1 and 4096"}},
        {"bad colour", images(R"({"name": "A.png", "size": [1, 1], "fill": "red"})"), {"\"A.png\"", "fill"}},
        {"pattern without range",
         images(R"({"name": "A_%d.png", "size": [1, 1]})"),
         {"\"A_%d.png\"", "range"}},
        {"range without pattern",
         images(R"({"name": "A.png", "range": [1, 2], "size": [1, 1]})"),
         {"\"A.png\"", "no \"%d\""}},
        {"reversed range",
         images(R"({"name": "A_%d.png", "range": [5, 2], "size": [1, 1]})"),
         {"\"A_%d.png\"", "range"}},
        {"folder in the name",
         images(R"({"name": "../A.png", "size": [1, 1]})"),
         {"\"../A.png\"", "plain file name"}},
        {"a name made twice",
         images(R"({"name": "A.png", "size": [1, 1]}, {"name": "A.png", "size": [2, 2]})"),
         {"\"A.png\"", "two entries"}},
        {"draw rect outside",
         images(R"({"name": "A.png", "size": [10, 10], "draw_rect": [0, 0, 20, 5]})"),
         {"\"A.png\"", "outside"}},
        {"left band without its width",
         images(R"({"name": "A.png", "size": [10, 10], "left_band": "#000000"})"),
         {"\"A.png\"", "left_band_width"}},
        {"left band width without a band",
         images(R"({"name": "A.png", "size": [10, 10], "left_band_width": 4})"),
         {"\"A.png\"", "needs \"left_band\""}},
        {"label not UTF-8",
         images("{\"name\": \"A.png\", \"size\": [1, 1], \"label\": \"\xff\"}"),
         {"bad.json"}},
        {"unknown key in an entry",
         images(R"({"name": "A.png", "size": [1, 1], "colour": "#fff"})"),
         {"\"A.png\"", "unknown key \"colour\""}},
        {"a subject the generator cannot draw",
         images(R"({"name": "A.png", "size": [1, 1], "subject": "dragon"})"),
         {"\"A.png\"", "\"dragon\" is not one of", "face"}},
        {"vary on a plain image",
         images(R"({"name": "A.png", "size": [1, 1], "vary": "grow"})"),
         {"\"A.png\"", "vary"}},
        {"burst without duration",
         R"({"area": "a", "particles": [{"name": "P.plist", "mode": "burst", "texture": "star"}]})",
         {"particles[0] \"P.plist\"", "duration"}},
        {"endless emitter with a duration",
         R"({"area": "a", "particles": [{"name": "P.plist", "mode": "continuous", "duration": 2, "texture": "star"}]})",
         {"\"P.plist\"", "continuous"}},
        {"unknown particle texture",
         R"({"area": "a", "particles": [{"name": "P.plist", "mode": "continuous", "texture": "smoke"}]})",
         {"\"P.plist\"", "texture"}},
        {"polygon of nine points",
         R"({"area": "a", "shapes": [{"name": "s.plist", "body": "B", "fixtures": [{"type": "POLYGON", "polygons": [[[0,0],[1,0],[2,0],[3,0],[4,0],[5,0],[6,0],[7,0],[8,1]]]}]}]})",
         {"shapes[0] \"s.plist\"", "3 to 8 points"}},
        {"unknown fixture type",
         R"({"area": "a", "shapes": [{"name": "s.plist", "body": "B", "fixtures": [{"type": "EDGE"}]}]})",
         {"\"s.plist\"", "POLYGON or CIRCLE"}},
        {"slot on a missing bone",
         skeleton(
             bones +
             R"("slots": [{"name": "arm", "bone": "elbow", "rect": [0, 0, 1, 1]}], "animations": [{"name": "Idle", "duration": 1}])"),
         {"skeletons[0] \"Kid\"", "slot \"arm\"", "bone \"elbow\""}},
        {"bone before its parent",
         skeleton(
             R"("bones": [{"name": "root"}, {"name": "hand", "parent": "arm"}, {"name": "arm", "parent": "root"}], )" +
             slots + R"("animations": [{"name": "Idle", "duration": 1}])"),
         {"\"Kid\"", "bone \"hand\"", "parent \"arm\""}},
        {"animation of no length",
         skeleton(bones + slots + R"("animations": [{"name": "Idle", "duration": 0}])"),
         {"\"Kid\"", "duration"}},
        {"animation listed twice",
         skeleton(bones + slots +
                  R"("animations": [{"name": "Idle", "duration": 1}, {"name": "Idle", "duration": 2}])"),
         {"\"Kid\"", "animation \"Idle\" is listed twice"}},
        {"unknown motion",
         skeleton(bones + slots + R"("animations": [{"name": "Tap", "duration": 1, "motion": "fly"}])"),
         {"\"Kid\"", "animation \"Tap\"", "motion"}},
        {"spoken line without text",
         R"({"area": "a", "sounds": [{"name": "Hi.mp3", "kind": "speech"}]})",
         {"sounds[0] \"Hi.mp3\"", "text"}},
        {"unknown effect",
         R"({"area": "a", "sounds": [{"name": "b.mp3", "kind": "effect", "synth": "boom"}]})",
         {"\"b.mp3\"", "synth"}},
        {"bounds the wrong way round",
         R"({"area": "a", "sounds": [{"name": "b.mp3", "kind": "effect", "synth": "pop", "min_seconds": 3, "max_seconds": 1}]})",
         {"\"b.mp3\"", "min_seconds"}},
        {"caption outside the picture",
         images(
             R"({"name": "A.png", "size": [10, 10], "captions": [{"text": "Mon", "rect": [0, 0, 20, 5]}]})"),
         {"\"A.png\"", "caption \"Mon\" reaches outside"}},
        {"caption without words",
         images(R"({"name": "A.png", "size": [10, 10], "captions": [{"text": "", "rect": [0, 0, 5, 5]}]})"),
         {"\"A.png\"", "caption \"text\""}},
        {"caption with an unknown key",
         images(
             R"({"name": "A.png", "size": [10, 10], "captions": [{"text": "a", "rect": [0, 0, 5, 5], "size": 3}]})"),
         {"\"A.png\"", "caption: unknown key \"size\""}},
        {"font from a path",
         R"({"area": "a", "fonts": [{"name": "F.ttf", "source": "/etc/passwd"}]})",
         {"fonts[0] \"F.ttf\"", "plain file name"}},
    };
    for (const auto& c : cases) {
        // A new manifest and error string per case, so nothing left by an earlier refusal can
        // satisfy the checks.
        Manifest m;
        std::string error;
        EXPECT_FALSE(ManifestReader::parse("bad.json", c.json, m, error)) << c.what;
        // rfind with start position 0 can only match at the very beginning, so this asks whether
        // the message starts with the file name.
        EXPECT_EQ(error.rfind("bad.json: ", 0), 0u) << c.what << ": " << error;
        for (const auto& word : c.mentions)
            EXPECT_NE(error.find(word), std::string::npos) << c.what << ": " << error;
    }
}

// Both files are valid alone and the clash only shows when the folder is read as a whole. The
// message has to name both manifests and the shared output, whichever was read first.
TEST(ManifestReader, RefusesAFileNameThatTwoManifestsMake) {
    // The process id keeps test runs that happen at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("assetgen_twice_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* area : {"a", "b"}) {
        // The stream is a temporary that is destroyed at the end of the statement, so the text is
        // flushed and the file closed before readFolder opens it.
        std::ofstream(dir / (std::string(area) + ".json"))
            << R"({"area": ")" << area << R"(", "images": [{"name": "Same.png", "size": [4, 4]}]})";
    }
    std::vector<Manifest> list;
    std::string error;
    EXPECT_FALSE(ManifestReader::readFolder(dir, list, error));
    EXPECT_NE(error.find("b.json"), std::string::npos) << error;
    EXPECT_NE(error.find("a.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Same.png"), std::string::npos) << error;
    // Reached even after a failed check, because the checks above are EXPECTs, which let the test
    // go on.
    std::filesystem::remove_all(dir);
}

TEST(ManifestReader, SafeFileNamesKeepBlanksAndOddCharactersButNoFolders) {
    for (const char* ok :
         {"liquid  pour.mp3", "BrushCleaning_Boy&Girl_Hand.png", "Hmm this dress looks perfect on her.",
          "Oh!nose is really dirty,we need to clean it.mp3", "Hey where are you_.mp3"}) {
        EXPECT_TRUE(assetgen::isSafeFileName(ok)) << ok;
    }
    // Covers the empty name, the two dot names, both kinds of slash, a leading dot, a leading dash
    // and a control character.
    for (const char* bad : {"", ".", "..", "a/b.png", "..\\x", ".hidden", "-rf", "tab\there"}) {
        EXPECT_FALSE(assetgen::isSafeFileName(bad)) << bad;
    }
}

TEST(ManifestReader, DamagedManifestsAreRefusedOrReadNeverCrash) {
    // Deterministic damage: flipped bytes, cut-offs and swapped numbers; every outcome is
    // either a manifest or a message that names the file.
    const std::string good = kGood;
    // A fixed seed repeats the same 1500 texts in every run, so a failure can be reproduced.
    // Changing the order or number of next() calls changes all the texts that follow.
    uint32_t seed = 12345;
    auto next = [&]() {
        // Unsigned arithmetic wraps at 32 bits by definition, which the generator relies on.
        seed = seed * 1664525u + 1013904223u;
        // Drops the low eight bits, which repeat quickly in a generator of this kind; the lowest
        // one merely alternates.
        return seed >> 8;
    };
    // Nine replacements, matched by the modulus 9 where one is picked; adding one means raising
    // that number too.
    const char* swaps[] = {"-1", "1e309", "0", "\"x\"", "[]", "{}", "null", "99999999999999999999", "true"};
    // The remainder by 3 chooses the damage, so each kind gets 500 rounds.
    for (int i = 0; i < 1500; ++i) {
        std::string text = good;
        switch (i % 3) {
            case 0:
                // Since C++17 the right side of an assignment is evaluated first, so the new byte
                // is drawn before its position.
                for (int k = 0; k < 3; ++k) text[next() % text.size()] = static_cast<char>(next() % 256);
                break;
            case 1:
                // The new length is at most one less than the old, so something is always cut off,
                // and it may be everything.
                text.resize(next() % text.size());
                break;
            default: {
                // Searches from a random place to the end. If no digit follows, the result is npos
                // and the text stays undamaged, which is a valid round too.
                size_t at = text.find_first_of("0123456789", next() % text.size());
                // Replaces a single digit, not the whole number: hitting the first digit of 100
                // with "-1" gives -100, and with "1e309" gives 1e30900.
                if (at != std::string::npos) text.replace(at, 1, swaps[next() % 9]);
            }
        }
        Manifest m;
        std::string error;
        // Success is accepted without a look at the manifest, since some damage still leaves valid
        // input. Only a refusal has something to check.
        if (!ManifestReader::parse("damaged.json", text, m, error)) {
            EXPECT_EQ(error.rfind("damaged.json: ", 0), 0u) << error;
        }
    }
}
