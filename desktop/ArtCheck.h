#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <vector>

// `nuvelorima --check-art DIR`: every file the game loads, looked for in an art folder and
// checked by its kind against the art contract and the generated placeholders (the design
// sizes and lengths the scenes were laid out for).
namespace desktop {

// A picture may differ from its placeholder's design size by this factor on either axis
// before a warning: touch boxes follow picture sizes.
constexpr double kArtSizeFactor = 2.0;
// A spoken line may differ from its placeholder's length by this factor before a warning.
constexpr double kSpeechLengthFactor = 2.0;

struct ArtAsset {
    std::string name, kind, area;
    std::vector<std::string> scenes;  // the scenes whose code names it
    std::array<int, 2> designSize{0, 0};
    bool present = false;  // the art folder has it (else the game shows the placeholder)
    std::vector<std::string> errors, warnings;
};

// An activity's scene (or an area's shared files) and the files it names.
struct ArtGroup {
    std::string area, name;  // name: the scene, or "shared"
    std::vector<int> levels;
    std::vector<size_t> assets;  // into ArtReport::assets
    std::vector<size_t> unused;  // into ArtReport::unused, whose nearest name is here
    int real = 0, placeholders = 0, broken = 0, warnings = 0;
    bool complete() const { return placeholders == 0 && broken == 0; }
};

struct ArtUnused {
    std::string name, suggestion;  // suggestion: the nearest known name, or empty
};

struct ArtReport {
    std::string dir;
    std::vector<ArtAsset> assets;
    std::vector<ArtGroup> groups;  // by area, then scene
    std::vector<ArtUnused> unused;
    std::vector<std::string> refused;  // entries of the folder that were not read, with why
    int real = 0, placeholders = 0, broken = 0, warnings = 0;
    bool ok() const { return placeholders == 0 && broken == 0 && refused.empty(); }
};

// Checks `dir` against the placeholders in `placeholderDir` (with its art_index.json).
// False with the reason when either folder or the index cannot be read.
bool checkArt(const std::string& dir, const std::string& placeholderDir, ArtReport* report, std::string* why);

// The readable table, and the same as JSON.
std::string artReportText(const ArtReport& report);
std::string artReportJson(const ArtReport& report);

// The command: prints the table (or JSON with `json`), writes contact sheets to `sheet`
// when given, and returns 0 when nothing is missing or broken, 1 otherwise, 2 when it could
// not check at all.
int runArtCheck(const std::string& dir, const std::string& placeholderDir, bool json,
                const std::string& sheet, std::FILE* out = stdout);

// The known name nearest to `name` (letters, case and separators), or empty when none is close.
std::string nearestName(const std::string& name, const std::vector<std::string>& known);

}  // namespace desktop
