#pragma once
#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace stage {

class SkeletonAtlas;

// Reads Spine's JSON export (the 3.8 layout; the 4.x spellings of timelines,
// curves and skins too) into skeleton data: docs/engine.md lists what is read
// and what is skipped (skipped key times still count towards an animation's
// duration, as in the editor).
class SkeletonJson {
public:
    // `scale` multiplies lengths, positions, sizes and translations.
    // A file that is not a skeleton gives empty data and false, with the
    // reason in `error`; `notes` collects what was skipped, for one log line.
    static bool read(const std::string& text, std::shared_ptr<SkeletonAtlas> atlas, float scale,
                     SkeletonData& out, std::string* error = nullptr, std::string* notes = nullptr);

    // Loads a skeleton file and its atlas (both by asset name or path) and
    // logs one line about anything missing, malformed or skipped. Never
    // nullptr: a missing or malformed skeleton file gives empty data. A
    // missing atlas keeps the skeleton (bones, slots, durations and boxes
    // work) with nothing to draw.
    static std::shared_ptr<const SkeletonData> load(const std::string& jsonFile, const std::string& atlasFile,
                                                    float scale);
};

}  // namespace stage
