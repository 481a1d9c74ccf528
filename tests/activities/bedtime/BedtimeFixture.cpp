#include "tests/activities/bedtime/BedtimeFixture.h"

#include <unistd.h>

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/Globals.h"
#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "menus/ActivityRegistry.h"
#include "menus/ActivityScene.h"
#include "menus/ExitPopUp.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

std::filesystem::path bedroomArtDir() {
    static std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nuvelorima_bedtime_art_" + std::to_string(::getpid()));
    return dir;
}

void writePng(const std::filesystem::path& file, int w, int h) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 200);
    stbi_write_png(file.string().c_str(), w, h, 4, pixels.data(), w * 4);
}

// The manifest's skeleton as Spine JSON: one region attachment per slot box
// (measured, not drawn: there is no atlas) and a key at each animation's end.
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
    std::ofstream(dir / (entry["name"].get<std::string>() + ".json")) << out.dump();
}

const char* kSleepEmitter = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>6</integer>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>2.4</real>
<key>speed</key><real>40</real>
<key>angle</key><real>70</real>
<key>startParticleSize</key><real>20</real>
</dict></plist>
)";

void writeBedroomArtOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const std::filesystem::path dir = bedroomArtDir();
        std::filesystem::create_directories(dir);
        std::ifstream in(std::string(NUVELORIMA_SOURCE_DIR) + "/assets/placeholders/bedtime.json");
        nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
        if (manifest.is_discarded()) return;
        for (const auto& image : manifest["images"])
            writePng(dir / image["name"].get<std::string>(), image["size"][0], image["size"][1]);
        for (const auto& skeleton : manifest["skeletons"]) writeSkeleton(dir, skeleton);
        std::ofstream(dir / "ParticleZZ.plist") << kSleepEmitter;
        std::atexit([] { std::filesystem::remove_all(bedroomArtDir()); });
    });
}

}  // namespace

void BedtimeFixture::SetUp() {
    MenuFixture::SetUp();
    writeBedroomArtOnce();
    stage::FileUtils::instance().addSearchPath(bedroomArtDir().string());
    isIphone5 = true;
    I5_Width = 120;
    I5_Height = 120;
    BtnScaleY = 0.8f;
}

void BedtimeFixture::open(int number) {
    ActivitySceneFactory factory = activityFactory(number);
    ASSERT_TRUE(factory) << "activity " << number << " is not registered";
    m_start = director()->getTotalTime();
    runScene(factory());
}

void BedtimeFixture::tapOn(stage::Node* node) {
    tap(worldCentre(node));
}

float BedtimeFixture::elapsed() const {
    return director()->getTotalTime() - m_start;
}

float BedtimeFixture::firstPlayed(const std::string& file) const {
    for (const stage::LogEvent& e : stage::EventLog::instance().events())
        if (e.kind == "sound" && e.name == file && e.detail.rfind("play", 0) == 0) return e.time - m_start;
    return -1;
}

bool BedtimeFixture::hasPopup() const {
    stage::Node* layer = mainLayer();
    return layer && layer->getChildByTag(kAppreciationPopupTag);
}

bool BedtimeFixture::sentScreen(const std::string& name) const {
    for (const stage::LogEvent& e : stage::EventLog::instance().events())
        if (e.kind == "host" && e.detail == name) return true;
    return false;
}

float BedtimeFixture::runUntilPopup(float seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames && !hasPopup(); ++i) runFrames(1);
    return hasPopup() ? elapsed() : -1;
}

ExitPopUp* BedtimeFixture::exitPopup() const {
    stage::Node* layer = mainLayer();
    if (!layer) return nullptr;
    for (stage::Node* child : layer->getChildren())
        if (auto* popup = dynamic_cast<ExitPopUp*>(child)) return popup;
    return nullptr;
}
