#include "tests/menus/MenuFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

// stb's writer, compiled here only, for this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

std::filesystem::path artDir() {
    static std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nuvelorima_menus_art_" + std::to_string(::getpid()));
    return dir;
}

void writePng(const std::filesystem::path& file, int w, int h) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 200);
    stbi_write_png(file.string().c_str(), w, h, 4, pixels.data(), w * 4);
}

// A skeleton JSON of the manifest's entry: region attachments by slot box
// (measured, never drawn: there is no atlas) and one key at each animation's end.
void writeSkeleton(const std::filesystem::path& dir, const nlohmann::json& entry) {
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
        attachments[name][name] = {
            {"x", (x1 + x2) / 2}, {"y", (y1 + y2) / 2}, {"width", x2 - x1}, {"height", y2 - y1}};
    }
    out["slots"] = slots;
    out["skins"] = nlohmann::json::array({{{"name", "default"}, {"attachments", attachments}}});
    nlohmann::json animations = nlohmann::json::object();
    for (const auto& a : entry["animations"]) {
        const float d = a["duration"];
        animations[a["name"].get<std::string>()]["bones"]["root"]["rotate"] =
            nlohmann::json::array({{{"time", 0}, {"angle", 0}}, {{"time", d}, {"angle", 0}}});
    }
    out["animations"] = animations;
    const std::string base = entry["name"];
    std::ofstream(dir / (base + ".json")) << out.dump();
}

void writeArtOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const std::filesystem::path dir = artDir();
        std::filesystem::create_directories(dir);
        std::ifstream in(std::string(NUVELORIMA_SOURCE_DIR) + "/assets/placeholders/app.json");
        nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
        if (manifest.is_discarded()) return;
        for (const auto& image : manifest["images"])
            writePng(dir / image["name"].get<std::string>(), image["size"][0], image["size"][1]);
        for (const auto& skeleton : manifest["skeletons"]) writeSkeleton(dir, skeleton);
        std::atexit([] { std::filesystem::remove_all(artDir()); });
    });
}

}  // namespace

void MenuFixture::SetUp() {
    GameFixture::SetUp();
    writeArtOnce();
    stage::FileUtils::instance().setSearchPaths({scratchDir().string(), artDir().string()});
}

void MenuFixture::TearDown() {
    GameFixture::TearDown();
}

void MenuFixture::provideFile(const std::string& name) {
    std::ofstream(scratchDir() / name) << "x";
}

stage::Node* MenuFixture::mainLayer() const {
    stage::Scene* scene = director()->getRunningScene();
    if (!scene) return nullptr;
    for (stage::Node* child : scene->getChildren())
        if (!child->getName().empty()) return child;
    return nullptr;
}

std::string MenuFixture::runningName() const {
    stage::Node* layer = mainLayer();
    return layer ? layer->getName() : std::string();
}

bool MenuFixture::waitForScene(const std::string& name, float seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        if (runningName() == name && !director()->isInTransition()) return true;
        runFrames(1);
    }
    return runningName() == name;
}

stage::Vec2 MenuFixture::worldCentre(stage::Node* node) {
    const stage::Rect box = node->getBoundingBox();
    const stage::Vec2 mid{box.getMidX(), box.getMidY()};
    return node->getParent() ? node->getParent()->convertToWorldSpace(mid) : mid;
}

int MenuFixture::storedInt(const std::string& key) const {
    return stage::UserDefault::instance().getIntegerForKey(key);
}

size_t MenuFixture::countPlayed(const std::string& file) const {
    size_t n = 0;
    for (const stage::LogEvent& e : stage::EventLog::instance().events())
        if ((e.kind == "sound" || e.kind == "music") && e.name == file && e.detail.rfind("play", 0) == 0) ++n;
    return n;
}

size_t MenuFixture::countHost(const std::string& method) const {
    return host().countCalls(method);
}
