#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "desktop/ArtCheck.h"
#include "desktop/ArtContract.h"

// The checks of one art file by its kind, through the engine's own readers where the game
// has one. Each adds its faults to `errors` (the game shows it wrongly or not at all) and its
// doubts to `warnings`.
namespace desktop {

struct KindFindings {
    std::vector<std::string> errors, warnings;
};

// A PNG: its chunks whole, its size within the engine's limit, its pixels decodable; its size
// against the design size (a warning beyond kArtSizeFactor on either axis).
void checkPicture(const std::string& data, std::array<int, 2> designSize, KindFindings* out);
// Width and height of a whole, decodable PNG, with its RGBA pixels; false when it is not one.
bool decodePicture(const std::string& data, int* w, int* h, std::vector<unsigned char>* rgba,
                   std::string* why);

// A particle file read by the engine's emitter reader: fields in range, and the texture it
// names (returned in `texture`, empty when the image is embedded).
void checkParticle(const std::string& data, KindFindings* out, std::string* texture);
// A physics shape file: a property list with the bodies the placeholder's has.
void checkShapes(const std::string& data, const std::string& placeholderData, KindFindings* out);

// A skeleton's JSON and atlas read by the engine's runtime, against the contract's names.
// Fills the page names the atlas gives and the animation lengths; false when unreadable.
struct SkeletonFacts {
    std::vector<std::string> pages;
    std::map<std::string, double> animations;
};
bool checkSkeleton(const std::string& json, const std::optional<std::string>& atlas,
                   const std::map<std::string, std::vector<std::string>>& contract, SkeletonFacts* facts,
                   KindFindings* out);

// SDL_mixer's device for the length of a check: the one open, else one on the dummy driver.
class ArtMixer {
public:
    ArtMixer();
    ~ArtMixer();
    ArtMixer(const ArtMixer&) = delete;
    ArtMixer& operator=(const ArtMixer&) = delete;

private:
    bool m_ownsAudio = false, m_opened = false;
};

// A sound decoded by SDL_mixer (while an ArtMixer lives); its length in seconds, or nullopt
// with the reason.
std::optional<double> soundSeconds(const std::string& data, std::string* why);

// A TrueType font: it loads, and holds the glyphs of every text given.
void checkFont(const std::string& data, const std::vector<std::string>& texts, KindFindings* out);

}  // namespace desktop
