// `nuvelorima --check-art`: a small art folder with one fault of each kind planted in it, the
// generated placeholders checked as if they were real art, and folders that try to lead the
// check outside themselves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/ArtCheck.h"
#include "desktop/ArtSheet.h"
#include "desktop/OffscreenCanvas.h"

namespace fs = std::filesystem;

namespace {

// Serves two ends: the reference the check compares with, and the source of the files the tests
// copy or damage.
const fs::path kPlaceholders = NUVELORIMA_PLACEHOLDER_DIR;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces any file of that name. The stream is a temporary, closed when the statement ends, so
// the data is on disk before a check reads it.
void writeAll(const fs::path& p, const std::string& data) {
    std::ofstream(p, std::ios::binary) << data;
}

// A mono 16-bit WAV of `seconds` of a quiet tone: SDL_mixer reads it whatever its name says.
std::string wav(double seconds) {
    // Two bytes a sample: 13 seconds make 286650 samples and 573300 bytes.
    const uint32_t rate = 22050, samples = uint32_t(seconds * rate), bytes = samples * 2;
    std::string d;
    // WAV fields are little-endian, so the lowest byte goes first whatever the machine's own order
    // is.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) d += char(v >> (8 * i) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        d += char(v & 0xff);
        d += char(v >> 8);
    };
    d += "RIFF";
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data chunk's header, 36 in all, plus the samples.
    u32(36 + bytes);
    d += "WAVEfmt ";
    // A 16-byte format body follows: PCM, one channel, the rate, bytes per second, bytes per
    // sample frame and bits per sample. Their order and widths are fixed by the format.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    d += "data";
    u32(bytes);
    // A sawtooth from -1000 to 960 that repeats every 50 samples, which is 441 Hz. The subtraction
    // wraps in unsigned arithmetic, and the cast to int16_t brings the negative values back.
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(int16_t((i % 50) * 40 - 1000)));
    return d;
}

// Gives each test an art folder to fill and helpers that run the check and search its JSON report.
// Anything beside the art subfolder, such as contact sheets, stays out of the checked folder.
class ArtCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        m_dir = fs::temp_directory_path() / ("nuvelorima-art-check-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same id may have kept after a failure.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "art");
        ASSERT_TRUE(fs::exists(kPlaceholders / "art_index.json")) << "no art index in " << kPlaceholders;
    }
    void TearDown() override {
        // A failed test leaves its folder behind so that the files can be looked at.
        if (!HasFailure()) fs::remove_all(m_dir);
    }
    fs::path art() const { return m_dir / "art"; }
    // Without a second name the file keeps its own. The target must not exist yet, as copy_file
    // throws rather than overwrite.
    void copy(const std::string& from, const std::string& to = "") {
        fs::copy_file(kPlaceholders / from, art() / (to.empty() ? from : to));
    }
    desktop::ArtReport check() {
        desktop::ArtReport report;
        std::string why;
        // The result says whether the check could be carried out; faults in the art are in the
        // report and do not make it false. ASSERT cannot be used in a function that returns a
        // value, so a failure is recorded and the report returned anyway.
        EXPECT_TRUE(desktop::checkArt(art().string(), kPlaceholders.string(), &report, &why)) << why;
        return report;
    }
    // The group a file of the folder is reported under, and its entry there.
    static std::pair<std::string, nlohmann::json> find(const nlohmann::json& report,
                                                       const std::string& name) {
        // Every group must carry both lists, because a const JSON object cannot be indexed by a
        // key it lacks. A name in neither list gives an empty scene and a null entry, which
        // callers can test for.
        for (const auto& g : report["groups"]) {
            for (const auto& f : g["files"])
                if (f["name"] == name) return {g["scene"].get<std::string>(), f};
            for (const auto& u : g["unused"])
                if (u["name"] == name) return {g["scene"].get<std::string>(), u};
        }
        return {"", nlohmann::json()};
    }

    // Its errors and warnings, one a line.
    static std::string messages(const nlohmann::json& entry) {
        std::string all;
        for (const char* kind : {"errors", "warnings"})
            if (entry.contains(kind))
                for (const auto& m : entry[kind]) all += m.get<std::string>() + "\n";
        return all;
    }
    // The command's exit code, its report thrown away.
    int exitCode(const fs::path& dir) {
        std::FILE* sink = std::fopen("/dev/null", "w");
        int code = desktop::runArtCheck(dir.string(), kPlaceholders.string(), true, "", sink);
        std::fclose(sink);
        return code;
    }

    fs::path m_dir;
};

TEST_F(ArtCheck, NamesEachPlantedFaultOnceUnderItsActivity) {
    copy("BathFace.png");                               // good
    copy("Bath_Soap_Stand.png", "Bath_Soap_Stnd.png");  // misspelled
    std::string whole = readAll(kPlaceholders / "Bath_Towel_Use.png");
    // Keeps the first half, so the file still begins like a PNG and fails only further in, as cut
    // short.
    writeAll(art() / "Bath_Towel_Use.png", whole.substr(0, whole.size() / 2));  // truncated
    {
        // Drawn three times too large.
        const std::string name = "Bath_Tap_Close.png";
        std::string why;
        int w = 0, h = 0;
        auto index = nlohmann::json::parse(readAll(kPlaceholders / "art_index.json"));
        // Three times the indexed width and height is what the expected "3.0 x" warning reports.
        // The picture stays readable, so it counts as real, not broken.
        w = index["assets"][name]["size"][0].get<int>() * 3;
        h = index["assets"][name]["size"][1].get<int>() * 3;
        ASSERT_TRUE(desktop::writePng((art() / name).string(), std::vector<uint8_t>(size_t(w) * h * 4, 200),
                                      w, h, &why))
            << why;
    }
    {
        // A skeleton without one of the animations the washroom queues.
        copy("Potty_View.atlas");
        copy("Potty_View.png");
        auto skeleton = nlohmann::json::parse(readAll(kPlaceholders / "Potty_View.json"));
        // One removal is asserted because a name that was not there would plant no fault. The
        // atlas and picture are copied intact, leaving the animation as the skeleton's single
        // error.
        ASSERT_EQ(skeleton["animations"].erase("Potty_Pressure"), 1u);
        writeAll(art() / "Potty_View.json", skeleton.dump());
    }
    const std::string shortLine = "Bathing is very important for our health and hygiene.mp3";
    writeAll(art() / shortLine, wav(0.2));
    copy("Marker Felt.ttf");  // with a caption it has no glyph for
    // The raw string leaves the escape for the JSON parser. U+732B is the UTF-8 bytes e7 8c ab,
    // the text the font's error is searched for below.
    writeAll(art() / "captions.json", R"({"Bath_Start.mp3": "Bath time for the \u732b"})");

    desktop::ArtReport report = check();
    const auto json = nlohmann::json::parse(desktop::artReportJson(report));
    struct Planted {
        std::string name, scene, status;
        size_t errors, warnings;
        std::string says;
    };
    // Each row fixes the exact number of errors and warnings, so a fault reported twice, or one
    // that spills over into another file, fails as well.
    const std::vector<Planted> planted = {
        {"BathFace.png", "BathView", "real", 0, 0, ""},
        {"Bath_Towel_Use.png", "BathView", "broken", 1, 0, "cut short"},
        {"Bath_Tap_Close.png", "BathView", "real", 0, 1, "3.0 x"},
        {"Potty_View.json", "Pomsy_Wash_Room_view", "broken", 1, 0, "Potty_Pressure"},
        {shortLine, "BathView", "real", 0, 1, "the placeholder's"},
        {"Marker Felt.ttf", "shared", "broken", 1, 0, "\xe7\x8c\xab"},
    };
    for (const auto& p : planted) {
        auto [scene, entry] = find(json, p.name);
        // Stops before the fields of a null entry are read.
        ASSERT_FALSE(entry.is_null()) << p.name;
        EXPECT_EQ(scene, p.scene) << p.name;
        EXPECT_EQ(entry["status"], p.status) << p.name;
        EXPECT_EQ(entry["errors"].size(), p.errors) << p.name << ": " << entry.dump();
        EXPECT_EQ(entry["warnings"].size(), p.warnings) << p.name << ": " << entry.dump();
        if (!p.says.empty()) {
            EXPECT_NE(messages(entry).find(p.says), std::string::npos) << p.name << ": " << entry.dump();
        }
    }
    auto [scene, unused] = find(json, "Bath_Soap_Stnd.png");
    EXPECT_EQ(scene, "BathView");
    EXPECT_EQ(unused["suggestion"], "Bath_Soap_Stand.png");
    EXPECT_EQ(report.unused.size(), 1u);
    // The three broken are the towel, the skeleton and the font; the two warnings are the tap and
    // the short recording. The misspelled file counts in neither, only as unused.
    EXPECT_EQ(report.broken, 3);
    EXPECT_EQ(report.warnings, 2);
    EXPECT_TRUE(report.refused.empty());

    // The table names each fault on one line, inside its activity's part.
    const std::string text = desktop::artReportText(report);
    const size_t bath = text.find("\n  BathView (activity 18)");
    ASSERT_NE(bath, std::string::npos) << text;
    size_t next = bath + 1;
    // Finds where the activity's part ends: the next line indented by exactly two spaces. A third
    // space marks a line inside the part, which is skipped. If no heading follows, substr runs to
    // the end of the text.
    do {
        next = text.find("\n  ", next + 1);
    } while (next != std::string::npos && text[next + 3] == ' ');
    const std::string bathPart = text.substr(bath, next - bath);
    for (const char* line : {"broken    Bath_Towel_Use.png:", "warning   Bath_Tap_Close.png:",
                             "not used  Bath_Soap_Stnd.png: did you mean Bath_Soap_Stand.png?",
                             "warning   Bathing is very important"}) {
        EXPECT_NE(bathPart.find(line), std::string::npos) << line << "\n" << bathPart;
        // First and last occurrence being the same means the line stands only once in the whole
        // table, not just in this part.
        EXPECT_EQ(text.find(line), text.rfind(line)) << line;
    }
    EXPECT_NE(text.find("broken    Potty_View.json: lacks the animation \"Potty_Pressure\""),
              std::string::npos);
    EXPECT_EQ(exitCode(art()), 1);

    // The contact sheet of the washroom shows the three readable pictures of the folder.
    std::vector<std::string> written;
    std::string why;
    ASSERT_TRUE(desktop::writeArtSheets(report, kPlaceholders.string(), (m_dir / "sheet.png").string(),
                                        &written, &why))
        << why;
    ASSERT_FALSE(written.empty());
    for (const auto& file : written) EXPECT_GT(fs::file_size(file), 1000u) << file;
    // The given path is a pattern: a group's name is added before the extension, so sheet.png
    // yields sheet_hygiene.png.
    EXPECT_TRUE(fs::exists(m_dir / "sheet_hygiene.png"));
}

// Every key of a JSON tree that is a "time", multiplied.
void stretchTimes(nlohmann::json& node, double factor) {
    if (node.is_object()) {
        for (auto& [key, value] : node.items()) {
            // Only numbers are scaled, in place; a "time" holding an object or array is walked
            // like any other value. Other plain values end the recursion.
            if (key == "time" && value.is_number())
                value = value.get<double>() * factor;
            else
                stretchTimes(value, factor);
        }
    } else if (node.is_array()) {
        for (auto& value : node) stretchTimes(value, factor);
    }
}

TEST_F(ArtCheck, TheScenesTimersHoldTheFolderArtToItsLengths) {
    // A yawn four times as long runs into the light-off burst and no longer matches the
    // sitting girl's; a prayer longer than its scene's timer is cut.
    copy("Sleep_View.atlas");
    copy("Sleep_View.png");
    auto skeleton = nlohmann::json::parse(readAll(kPlaceholders / "Sleep_View.json"));
    // Only the yawn is stretched, so the errors below come from it. One rule limits its sum with
    // another animation to 5 seconds; the other wants it equal to the yawn of Sitt_On_Bed, which
    // this folder does not hold, and must be reported all the same.
    stretchTimes(skeleton["animations"]["Yawn"], 4);
    writeAll(art() / "Sleep_View.json", skeleton.dump());
    // 13 seconds against a limit of 12.65, so it is over by 0.35.
    writeAll(art() / "bed time prayer.mp3", wav(13));

    const auto json = nlohmann::json::parse(desktop::artReportJson(check()));
    struct Case {
        const char* file;
        const char* scene;  // the group it is reported under
        std::vector<std::string> says;
    } cases[] = {
        {"Sleep_View.json",
         "shared",
         {"LightOff's timer needs anim:Sleep_View:Sleep_Lookaround + anim:Sleep_View:Yawn <= 5",
          "BedOnTime's timer needs anim:Sitt_On_Bed:Yawn == anim:Sleep_View:Yawn"}},
        {"bed time prayer.mp3",
         "SayPrayer",
         {"SayPrayer's timer needs sound:bed time prayer.mp3 <= 12.65, here 13.00 s"}},
    };
    for (const auto& c : cases) {
        auto [scene, entry] = find(json, c.file);
        EXPECT_EQ(scene, c.scene) << c.file;
        // The count must match as well, so an additional error that the case does not list fails.
        EXPECT_EQ(entry["errors"].size(), c.says.size()) << messages(entry);
        for (const auto& says : c.says)
            EXPECT_NE(messages(entry).find(says), std::string::npos) << messages(entry);
    }
}

TEST_F(ArtCheck, TheGeneratedPlaceholdersPassAsArt) {
    // This also keeps the contract and the placeholders from drifting apart.
    desktop::ArtReport report;
    std::string why;
    // The placeholders are both the art and the reference, so a difference found here is a fault
    // in them or in the rules.
    ASSERT_TRUE(desktop::checkArt(kPlaceholders.string(), kPlaceholders.string(), &report, &why)) << why;
    // Gathered into one text so that a single failure names every fault instead of stopping at the
    // first.
    std::string faults;
    for (const auto& a : report.assets) {
        for (const auto& e : a.errors) faults += "\n  " + a.name + ": " + e;
        for (const auto& w : a.warnings) faults += "\n  " + a.name + ": " + w;
        if (!a.present) faults += "\n  " + a.name + ": missing";
    }
    EXPECT_TRUE(faults.empty()) << faults;
    EXPECT_TRUE(report.unused.empty());
    // Guards against passing with nothing checked: an empty report would have no faults either.
    EXPECT_GT(report.real, 1200);
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(exitCode(kPlaceholders), 0);
}

TEST_F(ArtCheck, NothingInTheFolderLeadsOutsideIt) {
    // The link leads to a good picture, so it can only be refused for being a link.
    fs::create_symlink(kPlaceholders / "BathFace.png", art() / "BathFace.png");
    fs::create_directories(art() / "more");
    {
        std::ofstream huge(art() / "Bath_Shower.png", std::ios::binary);
        // Seeking to 100 x 1048576 and writing one byte makes a file just over 100 MB without
        // writing that much data. The block closes the stream, so the size is final before the
        // check.
        huge.seekp(100ll << 20);
        huge.put('\0');
    }
    copy("Bubble.json");
    std::string atlas = readAll(kPlaceholders / "Bubble.atlas");
    // The 10 is the length of "Bubble.png", and the 17 below that of "particle_drop.png". If
    // either name were absent, replace would throw, so the fault cannot silently fail to be
    // planted.
    atlas.replace(atlas.find("Bubble.png"), 10, "../Bubble.png");
    writeAll(art() / "Bubble.atlas", atlas);
    std::string plist = readAll(kPlaceholders / "ParticleShower.plist");
    plist.replace(plist.find("particle_drop.png"), 17, "/etc/passwd");
    writeAll(art() / "ParticleShower.plist", plist);

    desktop::ArtReport report = check();
    // The link, the folder and the oversized file are refused outright. The atlas and the plist
    // are ordinary files, so their outside references show up as errors on entries, the atlas's
    // under its skeleton Bubble.json.
    ASSERT_EQ(report.refused.size(), 3u);
    std::string refused;
    for (const auto& line : report.refused) refused += line + "\n";
    for (const char* says : {"BathFace.png: a link", "more: a folder", "Bath_Shower.png: 100 MB"})
        EXPECT_NE(refused.find(says), std::string::npos) << says << "\n" << refused;
    const auto json = nlohmann::json::parse(desktop::artReportJson(report));
    EXPECT_NE(
        messages(find(json, "Bubble.json").second).find("\"../Bubble.png\", which is not a file of the art"),
        std::string::npos);
    EXPECT_NE(
        messages(find(json, "ParticleShower.plist").second).find("\"/etc/passwd\", which is not a file"),
        std::string::npos);
    EXPECT_FALSE(report.ok());
}

}  // namespace
