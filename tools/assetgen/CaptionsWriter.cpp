#include "tools/assetgen/CaptionsWriter.h"

#include <map>
#include <nlohmann/json.hpp>

namespace assetgen {

std::string captionsJson(const std::vector<Manifest>& manifests) {
    // A map, so the file is the same whatever order the manifests come in.
    std::map<std::string, std::string> lines;
    for (const Manifest& m : manifests)
        for (const SoundSpec& s : m.sounds)
            if (s.kind == SoundKind::Speech && !s.text.empty()) lines[s.name] = s.text;
    nlohmann::json table = nlohmann::json::object();
    for (const auto& [file, text] : lines) table[file] = text;
    return table.dump(1) + "\n";
}

}  // namespace assetgen
