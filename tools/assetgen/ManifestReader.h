#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/Manifest.h"

namespace assetgen {

// Reads a placeholder manifest. Bad input is refused as a whole with one message
// that names the file and the entry ("hygiene.json: images[4] \"HWV_Shop.png\": ...").
class ManifestReader {
public:
    static bool parse(const std::string& file, const std::string& text, Manifest& out, std::string& error);
    static bool readFile(const std::filesystem::path& path, Manifest& out, std::string& error);
    // Reads every *.json of a folder, in name order, and refuses a file name made twice.
    static bool readFolder(const std::filesystem::path& dir, std::vector<Manifest>& out, std::string& error);
};

// A name is one plain file name: no folders, no "..", no control characters.
bool isSafeFileName(const std::string& name);

}  // namespace assetgen
