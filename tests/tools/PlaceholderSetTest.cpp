// The real placeholder set: the manifests in assets/placeholders and the folder the
// build generated from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "desktop/ArtContract.h"
#include "engine/io/PlistReader.h"
#include "engine/scene/ParticleSystemConfig.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/tools/AssetFiles.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/ManifestReader.h"

namespace fs = std::filesystem;
using assetfiles::readAll;

namespace {

const fs::path kSource = NUVELORIMA_SOURCE_DIR;
// Output of the generator. Tests that use this folder need it built beforehand, while those that
// use only the manifests read the source tree.
const fs::path kGenerated = NUVELORIMA_PLACEHOLDER_DIR;

// Reads the folder on the first call and keeps the list until the program ends. Because the list
// never changes afterwards, pointers and references into it stay valid across tests.
const std::vector<assetgen::Manifest>& manifests() {
    static std::vector<assetgen::Manifest> list = [] {
        std::vector<assetgen::Manifest> l;
        std::string error;
        // A read error is charged to whichever test calls first. Later tests get the same stored
        // list without a second attempt, so look for the first failure.
        if (!assetgen::ManifestReader::readFolder(kSource / "assets/placeholders", l, error))
            ADD_FAILURE() << error;
        return l;
    }();
    return list;
}

// The art contract, shared with `nuvelorima --check-art`.
std::string contractText(const std::string& file) {
    return readAll(kSource / "assets/contract" / file);
}

std::vector<std::string> fixtureLines(const std::string& file) {
    return desktop::contractLines(contractText(file));
}

// Maps a skeleton name to its kinds, and a kind such as "animation" or "slot" to the names needed.
// It is parsed anew on each call and returned by value.
desktop::SkeletonContract contract() {
    return desktop::parseSkeletonContract(contractText("skeleton_contract.txt"));
}

// Returns a pointer into the stored manifests, or null when no manifest has an image of that exact
// name. Patterns are already expanded, so ask for "LevelScreen_Item_1.png" and not for the
// pattern.
const assetgen::ImageSpec* findImage(const std::string& name) {
    for (const auto& m : manifests()) {
        for (const auto& i : m.images) {
            if (i.name == name) return &i;
        }
    }
    return nullptr;
}

const assetgen::SkeletonSpec* findSkeleton(const std::string& name) {
    for (const auto& m : manifests()) {
        for (const auto& s : m.skeletons) {
            if (s.name == name) return &s;
        }
    }
    return nullptr;
}

// Length in seconds as written in the manifest, not as generated. 0 stands for an unknown skeleton
// or animation; a real one cannot be 0, because the reader refuses an animation of no length.
double duration(const std::string& skeleton, const std::string& animation) {
    const auto* s = findSkeleton(skeleton);
    if (!s) return 0;
    for (const auto& a : s->animations) {
        if (a.name == animation) return a.duration;
    }
    return 0;
}

}  // namespace

// Compares for equality, so a new area has to be added here as well as in the manifests.
TEST(PlaceholderSet, HasOneManifestPerArea) {
    std::set<std::string> areas;
    for (const auto& m : manifests()) areas.insert(m.area);
    EXPECT_EQ(areas,
              (std::set<std::string>{"app", "bedtime", "hygiene", "dressing", "meals", "chores", "laundry"}));
}

// Checks one direction only: a manifest may make more files than the contract names, but not
// fewer.
TEST(PlaceholderSet, EveryFileTheGameNamesIsInAManifest) {
    std::set<std::string> made;
    for (const auto& m : manifests()) {
        for (const auto& n : assetgen::outputNames(m)) made.insert(n);
    }
    auto names = fixtureLines("asset_names.txt");
    // Without a lower limit, an empty or cut-off name list would make the loop below pass without
    // checking anything.
    ASSERT_GT(names.size(), 1200u);
    for (const auto& n : names) EXPECT_TRUE(made.count(n)) << "no manifest makes \"" << n << "\"";
}

// Works on the manifests alone, so a missing name is found even when nothing has been generated.
// The generated files get a similar check further down.
TEST(PlaceholderSet, SkeletonsHoldTheAnimationsSlotsAndBonesTheGameUses) {
    // The map returned by contract() is a temporary, which the range-for keeps alive until the
    // loop ends.
    for (const auto& [name, kinds] : contract()) {
        const auto* s = findSkeleton(name);
        ASSERT_NE(s, nullptr) << name;
        std::set<std::string> anims, slots, bones;
        for (const auto& a : s->animations) anims.insert(a.name);
        for (const auto& sl : s->slots) slots.insert(sl.name);
        for (const auto& b : s->bones) bones.insert(b.name);
        for (const auto& [kind, names] : kinds) {
            // Anything other than "animation" or "slot" is looked up among the bones, so a new
            // kind in the contract needs its own branch here.
            const auto& have = kind == "animation" ? anims : kind == "slot" ? slots : bones;
            for (const auto& n : names)
                EXPECT_TRUE(have.count(n)) << name << " lacks " << kind << " \"" << n << "\"";
        }
        for (const auto& a : s->animations) EXPECT_GT(a.duration, 0) << name << " " << a.name;
    }
}

TEST(PlaceholderSet, SceneTimersHoldForTheAnimationsAndRecordings) {
    // The rules live in the art contract; the generated set must keep every one of them.
    std::vector<std::string> unreadable;
    const auto rules = desktop::parseTimerRules(contractText("timers.txt"), &unreadable);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(unreadable.empty()) << unreadable.front();
    // Guards against a rules file that parses to almost nothing, which would otherwise pass
    // unnoticed.
    ASSERT_GT(rules.size(), 10u);
    // Supplies the length of one term of a rule. For "anim" the two parts are skeleton and
    // animation, taken from the manifest; otherwise the first part is a recording in the generated
    // folder, which is measured from its data.
    auto length = [](const desktop::TimerRule::Term& t) -> std::optional<double> {
        if (t.kind == "anim") return duration(t.first, t.second);
        return assetfiles::mp3Seconds(readAll(kGenerated / t.first));
    };
    for (const auto& rule : rules) {
        const desktop::RuleResult r = desktop::evaluate(rule, length);
        // A rule with a term that could not be measured counts as broken, so a missing length
        // cannot pass as a rule that holds.
        EXPECT_TRUE(r.measured && r.holds) << rule.scene << ": " << rule.text << " (" << r.left << " against "
                                           << r.right << "): " << rule.why;
    }
}

TEST(PlaceholderSet, OnlyTilesPraiseAndTheTitleCarryWords) {
    // Words are for the pictures whose words are what they show; a child cannot read the rest,
    // and words would cover what she is asked to tap.
    const std::regex allowed(
        R"((LevelScreen_Item_[0-9]+|Appreciation_Text_[0-9]+|MainScreen_Title|Splash)\.png)");
    for (const auto& m : manifests()) {
        for (const auto& i : m.images) {
            if (i.look.words) {
                // regex_match has to cover the whole name, so a longer name that merely contains
                // an allowed one is refused.
                EXPECT_TRUE(std::regex_match(i.name, allowed)) << i.name << " carries words";
            }
        }
        for (const auto& sk : m.skeletons) {
            // Skeleton slots have no exceptions, unlike pictures.
            for (const auto& sl : sk.slots) EXPECT_FALSE(sl.look.words) << sk.name << ":" << sl.name;
        }
    }
    // The loop above would also pass if no picture had words at all; these two make sure that the
    // allowed kinds really carry them.
    EXPECT_TRUE(findImage("LevelScreen_Item_1.png")->look.words);
    EXPECT_TRUE(findImage("Appreciation_Text_20.png")->look.words);
}

// Guards sizes that scene code takes for granted through fixed positions and distances. A
// placeholder outside its range may look fine by itself and still break the scene.
TEST(PlaceholderSet, PicturesAreTheSizesPlayDependsOn) {
    struct Bound {
        const char* name;
        int minW, maxW, minH, maxH;
    };
    // Limits are inclusive, and an equal minimum and maximum demand one exact size.
    // MainScreen_Bg_Ipad.png, for example, must be 1280 high, because 1280 x 0.8 is just the 1024
    // of the window.
    const std::vector<Bound> bounds = {
        {"Washing_Machine.png", 470, 490, 550, 570},              // the door lands on the drop rectangle
        {"BrushCleaning_Boy&Girl_Hand.png", 117, 130, 108, 122},  // nails and foam at fixed hand points
        {"HWV_Glass_back.png", 95, 110, 100, 120},
        {"EatingView_plate.png", 180, 220, 55, 100},
        {"TextBox.png", 250, 400, 60, 120},
        {"Cleaning_Dustbin_2.png", 280, 320, 280, 320},  // front and back at half its size, lid at (187, 207)
        {"RCV_Mop_02.png", 40, 300, 250, 650},           // the probes hang 360 and 395 below the finger
        {"close.png", 40, 80, 40, 80},                   // the invisible tool-tip probe
        {"LevelScreen_Item_1.png", 80, 220, 60, 140},
        {"Appreciation_Text_1.png", 20, 80, 20, 85},
        {"Apprecition_Panel.png", 700, 780, 50, 85},
        {"Cleaning_Bag_3.png", 300, 330, 380, 400},
        {"SetTabel_Serving_5.png", 460, 600, 450, 600},
        {"Clening_Hand.png", 80, 200, 160, 260},
        {"Dryview_Basket_1.png", 280, 340, 190, 240},
        {"Washroom_View_Spray_1_Bottle_1.png", 70, 90, 60, 200},  // circle radius = width / 2, 95 apart
        {"Eating_Used_1_1.png", 30, 200, 30, 150},
        {"Toyview_Water_Droplet.png", 4, 30, 4, 40},
        {"Complete_PopupBg.png", 768, 768, 1360,
         1400},  // set 40 above the centre, squashed, it covers the window
        {"MainScreen_Bg_Ipad.png", 768, 768, 1280,
         1280},  // squashed to 0.8 around its centre, it fills the window
        {"Appreciation_Bg_Ipad2.png", 768, 768, 1280, 1400},  // squashed to 0.8, it still fills 1024
    };
    for (const auto& b : bounds) {
        const auto* img = findImage(b.name);
        // Stops at an unknown name, since the lines below read through the pointer.
        ASSERT_NE(img, nullptr) << b.name;
        EXPECT_GE(img->width, b.minW) << b.name;
        EXPECT_LE(img->width, b.maxW) << b.name;
        EXPECT_GE(img->height, b.minH) << b.name;
        EXPECT_LE(img->height, b.maxH) << b.name;
    }
    // The dimmer lets the scene show through.
    EXPECT_LT(findImage("Complete_PopupBg.png")->look.fill.a, 255);
}

// Opens the generated files named by the contract and checks them by extension, comparing pictures
// with the size in their manifest and particles with their mode.
TEST(PlaceholderSet, GeneratedFolderHoldsEveryFileReadable) {
    ASSERT_TRUE(fs::is_directory(kGenerated)) << kGenerated << " (built by the placeholder_assets target)";
    // Holds pointers into the stored manifests, which outlive this test.
    std::map<std::string, const assetgen::ImageSpec*> images;
    // bursts is the part of particles that ends by itself; both are needed to tell shapes from
    // particles and endless emitters from bursts.
    std::set<std::string> particles, bursts;
    for (const auto& m : manifests()) {
        for (const auto& i : m.images) images[i.name] = &i;
        for (const auto& p : m.particles) {
            particles.insert(p.name);
            if (p.burst) bursts.insert(p.name);
        }
    }
    for (const auto& name : fixtureLines("asset_names.txt")) {
        fs::path file = kGenerated / name;
        ASSERT_TRUE(fs::exists(file)) << name;
        std::string data = readAll(file);
        std::string ext = fs::path(name).extension().string();
        if (ext == ".png") {
            int w = 0, h = 0;
            ASSERT_TRUE(assetfiles::pngSize(data, w, h)) << name;
            // Has to come before images[name], because operator[] would insert a null pointer for
            // an unknown name and the next line would read through it.
            ASSERT_TRUE(images.count(name)) << name;
            EXPECT_EQ(w, images[name]->width) << name;
            EXPECT_EQ(h, images[name]->height) << name;
        } else if (ext == ".plist") {
            stage::ValueMap map = stage::PlistReader::getValueMapFromData(data, name);
            EXPECT_FALSE(map.empty()) << name;
            // A plist that no manifest lists as a particle is taken to be a physics shape file and
            // has to hold the spray bottle body.
            if (particles.count(name)) {
                auto config = stage::ParticleSystemConfig::fromValueMap(map);
                ASSERT_TRUE(config.has_value()) << name;
                // A burst needs a positive duration, while a continuous emitter has to carry
                // exactly -1.
                if (bursts.count(name))
                    EXPECT_GT(config->duration, 0) << name;
                else
                    EXPECT_EQ(config->duration, -1.0f) << name;
                // The texture is named inside the plist, so it may be missing from the contract's
                // list and is looked up separately.
                EXPECT_TRUE(fs::exists(kGenerated / config->textureFileName)) << name;
            } else {
                EXPECT_TRUE(map["bodies"].asValueMap().count("Washroom_View_Spray_botle_Base")) << name;
            }
        } else if (ext == ".ttf") {
            // The length is given explicitly because the bytes include zeros; without it the
            // string would end at the first one and be empty. A file shorter than four bytes gives
            // a shorter substr and fails the comparison.
            EXPECT_EQ(data.substr(0, 4), std::string("\0\1\0\0", 4)) << name;
        } else if (ext == ".json" || ext == ".atlas") {
            EXPECT_FALSE(data.empty()) << name;
        } else {
            // Sounds, also the two spoken lines whose names have no extension.
            int frames = 0;
            // Only the frame count is used; a recording needs more than one frame to count as
            // readable.
            assetfiles::mp3Seconds(data, &frames);
            EXPECT_GT(frames, 1) << name;
        }
    }
    // The celebration bursts end by themselves, so they can be restarted and removed.
    for (const char* burst : {"PhaseCompleteParticle.plist", "ToolCompleteParticle.plist",
                              "EatingParticle.plist", "SwertBaby11.plist"}) {
        EXPECT_TRUE(bursts.count(burst)) << burst;
    }
}

// Loads the generated pairs with the engine's own readers, so it proves that generator and engine
// agree on the format.
TEST(PlaceholderSet, GeneratedSkeletonsLoadWithTheirAnimationsAndBodies) {
    for (const auto& [name, kinds] : contract()) {
        auto atlas = std::make_shared<stage::SkeletonAtlas>();
        std::string error;
        // The atlas has to be parsed first, because the skeleton reader is given it to tie
        // attachments to their regions.
        ASSERT_TRUE(atlas->parse(readAll(kGenerated / (name + ".atlas")), &error)) << name << ": " << error;
        stage::SkeletonData data;
        ASSERT_TRUE(
            stage::SkeletonJson::read(readAll(kGenerated / (name + ".json")), atlas, 1.0f, data, &error))
            << name << ": " << error;
        for (const auto& anim : kinds.at("animation")) {
            const auto* clip = data.findAnimation(anim);
            ASSERT_NE(clip, nullptr) << name << " " << anim;
            // The manifest's length has been written to JSON text and read back by the engine,
            // hence a small tolerance instead of equality.
            EXPECT_NEAR(clip->duration, duration(name, anim), 1e-4) << name << " " << anim;
        }
        for (const auto& slot : data.slots) {
            // An ASSERT, because the next line reads through the attachment.
            ASSERT_NE(slot.setupAttachment, nullptr) << name << " " << slot.name;
            EXPECT_NE(slot.setupAttachment->region, nullptr) << name << " " << slot.name;
        }
    }
}

// Works from the code instead of the contract: it collects quoted asset names from the game's
// sources and looks for them among the outputs, which catches a name that was never added to the
// name list.
TEST(PlaceholderSet, EveryAssetNameInTheGameSourcesIsMade) {
    std::set<std::string> made;
    for (const auto& m : manifests()) {
        for (const auto& n : assetgen::outputNames(m)) made.insert(n);
    }
    // Written from all the manifests together, not by one of them.
    made.insert("captions.json");
    // A quoted file name with one of the asset extensions; printf holes match any value.
    const std::regex literal(R"re("([^"\\]*\.(png|plist|json|atlas|mp3|ttf))")re");
    const std::regex comment(R"((^|\s)//[^\n]*|/\*[\s\S]*?\*/)");
    std::vector<std::string> missing;
    for (const char* folder : {"app", "toolkit", "menus", "activities"}) {
        if (!fs::is_directory(kSource / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            // Comments may name files as examples; only code counts.
            std::string text = std::regex_replace(readAll(entry.path()), comment, " ");
            // The iterator points into text, so the stripped source has to stay in a named
            // variable for the whole loop.
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
                // Group 1 is the literal without its quotes; any folder in front is dropped, since
                // outputs are plain file names.
                std::string name = fs::path((*it)[1].str()).filename().string();
                if (name.empty() || name[0] == '.')
                    continue;  // an extension alone, added to a name elsewhere
                bool found = made.count(name) > 0;
                // Only a name with a % is tried as a pattern, after the exact lookup failed.
                // "Tile_%d.png" would be satisfied by a single made file such as Tile_1.png, so
                // this does not prove that the whole range exists.
                if (!found && (name.find('%') != std::string::npos)) {
                    const std::regex holes = assetgen::holesPattern(name);
                    found = std::any_of(made.begin(), made.end(),
                                        [&](const std::string& n) { return std::regex_match(n, holes); });
                }
                if (!found)
                    missing.push_back(name + " (" + fs::relative(entry.path(), kSource).string() + ")");
            }
        }
    }
    // Gathers the missing names into one message, so a single run shows them all.
    std::string list;
    for (const auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "asset names in the game that no manifest makes:" << list;
}

// The square that takes the high-five belongs to the popup and the hand to the skeleton, so
// nothing but this test ties them together. It converts the hand to popup coordinates, then makes
// sure that the hand keeps still while waiting.
TEST(PlaceholderSet, HighFiveHandCoversThePopupsHighFiveSquareWhileItWaits) {
    const auto* s = findSkeleton("HI_FI");
    ASSERT_NE(s, nullptr);
    // back() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(s->slots.empty());
    // The hand is drawn last, so nothing of the figure covers it.
    const assetgen::SlotSpec& hand = s->slots.back();
    ASSERT_EQ(hand.name, "hand");
    // The popup places the skeleton at (166, -430), mirrored at 1.3 times; its touch
    // square has the origin (292, 218) and the size 150 x 150.
    auto popupX = [](double x) { return 166 - 1.3 * x; };
    // Height is scaled but not mirrored: the square's lower edge 218 corresponds to (218 + 430) /
    // 1.3, about 498 in the skeleton's units.
    auto popupY = [](double y) { return -430 + 1.3 * y; };
    // Mirroring swaps left and right, so the right edge of the rectangle, rect[2], gives the
    // smaller x. The square's left edge 292 corresponds to (166 - 292) / 1.3, about -97.
    const float x0 = static_cast<float>(popupX(hand.rect[2])), x1 = static_cast<float>(popupX(hand.rect[0]));
    const float y0 = static_cast<float>(popupY(hand.rect[1])), y1 = static_cast<float>(popupY(hand.rect[3]));
    // The four corners of the square and its centre: 292 + 75 = 367 and 218 + 75 = 293.
    for (auto [px, py] :
         std::vector<std::pair<float, float>>{{292, 218}, {442, 218}, {292, 368}, {442, 368}, {367, 293}}) {
        // The distance is negative inside the shape, so a point lying exactly on the outline does
        // not count as covered.
        EXPECT_LT(assetgen::shapeDistance(hand.look.shape, x0, y0, x1, y1, px, py), 0)
            << "the drawn hand misses (" << px << ", " << py << ")";
    }
    // While it waits for the high-five, nothing moves the bones that carry the hand.
    std::set<std::string> carriers;
    // Climbs from the hand's bone through the parents until one has no parent, because moving any
    // of them would move the hand. The climb ends, as the reader insists that a parent is listed
    // before its child, which rules out a circle.
    for (std::string bone = hand.bone; !bone.empty();) {
        carriers.insert(bone);
        auto it =
            std::find_if(s->bones.begin(), s->bones.end(), [&](const auto& b) { return b.name == bone; });
        bone = it == s->bones.end() ? std::string() : it->parent;
    }
    // Reads the generated file because the bone timelines are found there, while the manifest
    // describes an animation only by its motion.
    const auto json = nlohmann::json::parse(readAll(kGenerated / "HI_FI.json"));
    for (const char* waiting : {"Hi_Fi_Step_2", "Hi_Fi_Step_2_EB"}) {
        // at() throws if a waiting animation is missing, which fails the test. An animation
        // without a "bones" part moves no bones, so an empty object stands in and the loop has
        // nothing to check.
        const auto& bones = json.at("animations").at(waiting).value("bones", nlohmann::json::object());
        // Being listed is enough to count as moving, even if the timeline holds the same value
        // throughout.
        for (const auto& [bone, timelines] : bones.items())
            EXPECT_FALSE(carriers.count(bone))
                << waiting << " moves \"" << bone << "\", which carries the hand";
    }
}
