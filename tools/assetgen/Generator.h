#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/Manifest.h"

namespace assetgen {

struct GenerateOptions {
    std::filesystem::path outDir;
    int jobs = 0;         // worker threads; 0 picks the number of cores
    bool force = false;   // rewrite every file, changed or not
    bool labels = false;  // write every label on the pictures (debugging; normally only their words)
    std::filesystem::path drawings;  // Twemoji's SVG folder; empty or missing: the emoji font
};

struct GenerateReport {
    int written = 0;
    int unchanged = 0;
    int removed = 0;
    int silentSounds = 0;  // sounds written as silence for want of a synthesizer or encoder
    std::vector<std::string> errors;
};

// Writes every file the manifests describe into outDir. A file whose entry (and the
// generator's version for its kind) is unchanged since the last run, and which still
// exists, is left alone; files an earlier run made that no manifest names any more are
// removed. The record lives in outDir/.assetgen-state.
GenerateReport generate(const std::vector<Manifest>& manifests, const GenerateOptions& options);

// A contact sheet: every image of the manifests, scaled into a grid cell with its name.
bool writeContactSheet(const std::vector<Manifest>& manifests, const std::filesystem::path& assetsDir,
                       const std::filesystem::path& sheet, std::string& error);

}  // namespace assetgen
