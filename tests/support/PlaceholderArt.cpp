/*
 * Turns an asset manifest into a temporary folder of flat PNGs and skeleton files, and remembers
 * the folder by manifest name. The first request for a name writes the folder under a lock, and
 * later requests get the same path back without touching the disk. An exit handler, registered
 * with the first request, deletes the folders.
 */
#include "tests/support/PlaceholderArt.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "tests/support/FlatPng.h"

namespace {

void writePng(const std::filesystem::path& file, int w, int h) {
    std::ofstream(file, std::ios::binary) << flatPng(w, h, 200);
}

// A skeleton JSON of the manifest's entry: region attachments by slot box
// (measured, never drawn: there is no atlas) and one key at each animation's end.
void writeSkeleton(const std::filesystem::path& dir, const nlohmann::json& entry) {
    // The entry is const, so its keys must be present: operator[] does not add a missing key to a
    // const object.
    nlohmann::json out;
    out["skeleton"] = {{"spine", "3.8.99"}};
    out["bones"] = entry["bones"];
    nlohmann::json slots = nlohmann::json::array();
    nlohmann::json attachments = nlohmann::json::object();
    for (const auto& slot : entry["slots"]) {
        const std::string name = slot["name"];
        slots.push_back({{"name", name}, {"bone", slot["bone"]}, {"attachment", name}});
        const auto& r = slot["rect"];
        const float x1 = r[0], y1 = r[1], x2 = r[2], y2 = r[3];
        // The outer key is the slot and the inner one the attachment, which share a name so that
        // the slot's default attachment is found. The rect holds two corners, turned into centre
        // and size: [10, 20, 50, 80] gives x 30, y 50, width 40, height 60.
        attachments[name][name] = {
            {"x", (x1 + x2) / 2}, {"y", (y1 + y2) / 2}, {"width", x2 - x1}, {"height", y2 - y1}};
    }
    out["slots"] = slots;
    out["skins"] = nlohmann::json::array({{{"name", "default"}, {"attachments", attachments}}});
    nlohmann::json animations = nlohmann::json::object();
    for (const auto& a : entry["animations"]) {
        const float d = a["duration"];
        // Both keys hold angle 0, so the pose stays still while the last key's time gives the
        // animation its length. The bones must include one called "root".
        animations[a["name"].get<std::string>()]["bones"]["root"]["rotate"] =
            nlohmann::json::array({{{"time", 0}, {"angle", 0}}, {{"time", d}, {"angle", 0}}});
    }
    out["animations"] = animations;
    std::ofstream(dir / (entry["name"].get<std::string>() + ".json")) << out.dump();
}

void writeArt(const std::filesystem::path& dir, const std::string& manifestName) {
    // The folder is made before the manifest is read, so it exists for the extra files even when
    // the manifest is missing.
    std::filesystem::create_directories(dir);
    std::ifstream in(std::string(NUVELORIMA_SOURCE_DIR) + "/assets/placeholders/" + manifestName + ".json");
    // With exceptions off, a missing or malformed manifest comes back as a discarded value.
    nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    if (manifest.is_discarded()) return;
    // The manifest is not const, so an absent section becomes null here and loops zero times.
    for (const auto& image : manifest["images"])
        writePng(dir / image["name"].get<std::string>(), image["size"][0], image["size"][1]);
    // "Water_%d.png" with range [1, 3]: Water_1.png to Water_3.png.
    for (const auto& frames : manifest["frames"]) {
        const std::string pattern = frames["name"];
        for (int i = frames["range"][0]; i <= frames["range"][1].get<int>(); ++i) {
            char name[256];
            std::snprintf(name, sizeof name, pattern.c_str(), i);
            writePng(dir / name, frames["size"][0], frames["size"][1]);
        }
    }
    for (const auto& skeleton : manifest["skeletons"]) writeSkeleton(dir, skeleton);
}

std::mutex& folderMutex() {
    static std::mutex mutex;
    return mutex;
}

// Manifest name → its folder; the folders go when the run ends.
std::map<std::string, std::filesystem::path>& folders() {
    static std::map<std::string, std::filesystem::path> written;
    return written;
}

}  // namespace

const std::filesystem::path& placeholderArt(
    const std::string& manifest, const std::vector<std::pair<std::string, std::string>>& extraFiles) {
    // The lock is held through lookup, writing and registration, so two threads asking for one
    // manifest cannot both write it.
    std::lock_guard<std::mutex> lock(folderMutex());
    auto found = folders().find(manifest);
    if (found != folders().end()) return found->second;

    // The lookup above has already constructed the map, so at exit this handler runs before the
    // map is destroyed.
    if (folders().empty())
        std::atexit([] {
            for (const auto& entry : folders()) std::filesystem::remove_all(entry.second);
        });
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("nuvelorima_" + manifest + "_art_" + std::to_string(::getpid()));
    writeArt(dir, manifest);
    // Written after the art, so an extra file replaces a picture of the same name.
    for (const auto& [name, content] : extraFiles) std::ofstream(dir / name) << content;
    // Map nodes do not move on insertion, so the returned reference stays good as more manifests
    // are added.
    return folders().emplace(manifest, dir).first->second;
}
