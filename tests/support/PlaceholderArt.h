#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The placeholder art a manifest of assets/placeholders/ lists, written for
// tests: every image and every numbered frame as a PNG of its size, and every
// skeleton as Spine JSON (bones, slots with boxes, animations with their
// durations). Written once per manifest and run into a folder of its own in
// the temporary directory, removed when the run ends; add the folder to the
// search paths. `extraFiles` (name, content) are written beside the art the
// first time.
const std::filesystem::path& placeholderArt(
    const std::string& manifest, const std::vector<std::pair<std::string, std::string>>& extraFiles = {});
