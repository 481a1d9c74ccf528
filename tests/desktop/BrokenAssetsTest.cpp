// Art replaced by hand can be missing or broken: the whole game (the launch
// and every registered activity) is played by the monkey for a few seconds a
// scene with no art at all, and with every picture, property list, JSON,
// atlas and sound file replaced by garbage. Nothing may crash, and a broken
// file is reported when a scene loads or first uses it, not again on later
// frames or touches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "desktop/GameEntry.h"
#include "desktop/Program.h"

namespace fs = std::filesystem;

namespace {

const std::set<std::string> kBreakable = {".png", ".plist", ".json", ".atlas", ".mp3"};

class BrokenAssets : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("nuvelorima-broken-assets-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "art");
        for (const auto& e : fs::directory_iterator(NUVELORIMA_PLACEHOLDER_DIR))
            if (e.is_regular_file()) m_placeholders.push_back(e.path());
        ASSERT_FALSE(m_placeholders.empty()) << "no generated placeholders in " << NUVELORIMA_PLACEHOLDER_DIR;
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(m_dir);
    }

    int playEveryScene(bool placeholdersToo) {
        std::vector<std::string> args = {"--headless",
                                         "--monkey",
                                         "4",
                                         "--seed",
                                         "11",
                                         "--now",
                                         "2026-12-22T09:00:00",
                                         "--assets",
                                         (m_dir / "art").string(),
                                         "--store",
                                         (m_dir / "store.sqlite").string(),
                                         "--log",
                                         (m_dir / "events.jsonl").string()};
        if (!placeholdersToo) args.push_back("--no-placeholders");
        // Sounds are decoded only by a real sound device (the tests' is SDL's dummy one).
        args.push_back("--sound-device");
        return desktop::runProgram(args, desktop::gameEntry());
    }

    // The error lines of the run's event log, each with the number of the
    // scene visit it came in (a scene that is entered again loads its files again).
    struct ErrorLine {
        int visit = 0;
        long frame = 0;
        std::string text;
    };
    std::vector<ErrorLine> errorLines() const {
        std::vector<ErrorLine> lines;
        std::ifstream in(m_dir / "events.jsonl");
        std::string line;
        int visit = 0;
        while (std::getline(in, line)) {
            nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            if (!e.is_object()) continue;
            if (e.value("kind", "") == "scene") ++visit;
            if (e.value("kind", "") == "error")
                lines.push_back(
                    {visit, e.value("frame", 0L), e.value("name", "") + ": " + e.value("detail", "")});
        }
        return lines;
    }

    // Where a file's name stands in a line as a whole name (not inside a longer one); npos if not.
    static size_t wholeNameAt(const std::string& line, const std::string& name) {
        auto bounded = [](char c) {
            return c == ' ' || c == '/' || c == '"' || c == '\'' || c == ':' || c == ',';
        };
        for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
            char before = at == 0 ? ' ' : line[at - 1];
            char after = at + name.size() >= line.size() ? ' ' : line[at + name.size()];
            if (bounded(before) && (bounded(after) || after == ')' || after == ';')) return at;
        }
        return std::string::npos;
    }

    // A line is about the file it names first ("X.atlas: malformed atlas, X.json
    // will draw nothing" is about the atlas). Checks that within each scene
    // visit no line about a file comes again on a later frame (a flood, once a
    // touch or a frame); distinct facts about one file may each be said once.
    // Gives the number of lines.
    size_t expectNoFileReportedAgainOnLaterFrames() const {
        std::vector<ErrorLine> lines = errorLines();
        std::map<std::pair<int, std::string>, std::map<std::string, std::set<long>>> about;
        for (const ErrorLine& line : lines) {
            size_t first = std::string::npos;
            std::string subject;
            for (const fs::path& p : m_placeholders) {
                size_t at = wholeNameAt(line.text, p.filename().string());
                if (at < first) first = at, subject = p.filename().string();
            }
            if (!subject.empty()) about[{line.visit, subject}][line.text].insert(line.frame);
        }
        for (const auto& [key, texts] : about) {
            for (const auto& [text, frames] : texts) {
                std::string when;
                for (long f : frames) when += " " + std::to_string(f);
                EXPECT_EQ(frames.size(), 1u)
                    << key.second << " in scene visit " << key.first << ", frames" << when << ": " << text;
            }
        }
        return lines.size();
    }

    fs::path m_dir;
    std::vector<fs::path> m_placeholders;
};

TEST_F(BrokenAssets, EverySceneRunsWithNoArtAtAllAndSaysSoOncePerFile) {
    ASSERT_EQ(playEveryScene(false), 0);
    EXPECT_GT(expectNoFileReportedAgainOnLaterFrames(), 0u) << "no missing file was reported";
}

TEST_F(BrokenAssets, EverySceneRunsWithEveryArtFileGarbageAndSaysSoOncePerFile) {
    std::mt19937 rng(99);
    int broken = 0;
    for (const fs::path& p : m_placeholders) {
        fs::path copy = m_dir / "art" / p.filename();
        if (!kBreakable.count(p.extension().string())) continue;
        std::ifstream in(p, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Half keep their first bytes (a PNG signature, "<?xml", "{"), so the
        // readers get past their first check before the garbage starts.
        size_t keep = broken % 2 ? std::min<size_t>(bytes.size(), 24) : 0;
        size_t size = std::max<size_t>(keep + 1, std::min<size_t>(bytes.size(), 2048));
        bytes.resize(size);
        for (size_t i = keep; i < size; ++i) bytes[i] = char(rng() & 0xff);
        std::ofstream(copy, std::ios::binary) << bytes;
        ++broken;
    }
    ASSERT_GT(broken, 0);
    ASSERT_EQ(playEveryScene(true), 0);
    EXPECT_GT(expectNoFileReportedAgainOnLaterFrames(), 0u) << "no broken file was reported";
}

}  // namespace
