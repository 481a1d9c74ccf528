/*
 * Loads a JSON file of texts into a map, emptied first so that a failed read leaves no entries
 * from an earlier file.
 */
#include "engine/io/StringTable.h"

#include <nlohmann/json.hpp>

#include "engine/io/FileUtils.h"

namespace stage {

bool readStringTable(const std::string& file, std::map<std::string, std::string>& out, std::string& why) {
    out.clear();
    std::string text;
    if (!FileUtils::instance().readFile(file, text)) {
        why = "not found along the asset paths";
        return false;
    }
    // With exceptions off, malformed text gives a discarded value, which fails the object test.
    const nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
    if (!table.is_object()) {
        why = "not a JSON object of texts";
        return false;
    }
    for (const auto& [key, value] : table.items())
        if (value.is_string()) out[key] = value.get<std::string>();
    return true;
}

}  // namespace stage
