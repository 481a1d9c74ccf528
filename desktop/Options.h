#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// The command line of `nuvelorima`, parsed. Every option has a default.
struct Options {
    std::string assetsDir;        // searched before the generated placeholders
    bool noPlaceholders = false;  // search --assets only (runs with missing art)
    std::string storePath;        // key-value store file; empty: the user's data folder
    std::string configFile;       // the game's configuration; empty: the user's config folder
    bool headless = false;        // no window, no sound device, frames as fast as possible
    std::string replayFile;       // replay script to run
    double monkeySeconds = 0;     // --monkey: game seconds of random input per scene; 0 for none
    std::string logFile;          // event log as JSON lines
    std::string shotsDir;         // where `shot` writes its PNG files
    std::optional<uint32_t> seed;
    std::optional<std::time_t> now;         // local wall time at the first frame
    int windowWidth = 0, windowHeight = 0;  // 0: a tall window fitting the screen (headless: 576 × 1024)
    std::string promoImage;                 // the host turns promotion on with this image
    bool fullAdAtLevel = false;             // the host asks for a full-screen advert at the level screen
    std::string openScene;     // --open: an activity number or a scene's name to start in; empty: the splash
    std::string checkArt;      // --check-art: an art folder to check against what the game loads
    std::string sheet;         // --sheet: contact sheets of that folder (OUT.png gives OUT_area.png)
    bool json = false;         // --json: the check's report as JSON
    bool captions = false;     // spoken lines also shown as text
    bool ownTextures = false;  // each picture in a texture of its own, uncut (to compare screenshots)
    bool stats = false;        // print frame times at exit
    bool verbose = false;      // debug traces on stderr
    bool soundDevice = false;  // open the sound device even when headless (decodes every sound for real)
    // Pictures decoded on worker threads as soon as a scene asks for them;
    // unset: on in a window, off headless (nothing is drawn but screenshots).
    std::optional<bool> decodeAhead;
    bool help = false;
};

struct OptionsResult {
    Options options;
    std::string error;  // empty when the command line was good
};

OptionsResult parseOptions(const std::vector<std::string>& args);
std::string usageText();

// "2026-12-22T09:00:00" as a local wall time (fields kept as given, no zone shift).
std::optional<std::time_t> parseLocalTime(const std::string& text);
// "768x1024" → 768, 1024.
bool parseWindowSize(const std::string& text, int* width, int* height);

// The game's launch always picks its tall layout, whose scenes squash
// themselves to 0.8 vertically to undo the stretch of a phone screen taller
// than the 3 : 4 design: the window has a phone's shape, 9 : 16, so that
// exact fit gives that stretch back and nothing is drawn flattened.
constexpr int kTallWidth = 9, kTallHeight = 16;
// The size of headless runs and their screenshots.
constexpr int kHeadlessWidth = 576, kHeadlessHeight = 1024;
// The largest 9 : 16 window that fits a screen's usable area (92 % of its
// height, so that the title bar and the panels stay clear), at least 144 × 256.
void tallWindowFor(int usableWidth, int usableHeight, int* width, int* height);

// $XDG_DATA_HOME/nuvelorima/store.sqlite, else ~/.local/share/nuvelorima/store.sqlite.
std::string defaultStorePath();

}  // namespace desktop
