#include "tests/activities/hygiene/WashroomFixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "activities/hygiene/Hand_wash_view.h"
#include "app/Globals.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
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

std::filesystem::path washroomArtDir() {
    static std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nuvelorima_washroom_art_" + std::to_string(::getpid()));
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

void writeWashroomArtOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const std::filesystem::path dir = washroomArtDir();
        std::filesystem::create_directories(dir);
        std::ifstream in(std::string(NUVELORIMA_SOURCE_DIR) + "/assets/placeholders/hygiene.json");
        nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
        if (manifest.is_discarded()) return;
        for (const auto& image : manifest["images"])
            writePng(dir / image["name"].get<std::string>(), image["size"][0], image["size"][1]);
        for (const auto& frames : manifest["frames"]) {
            const std::string pattern = frames["name"];
            for (int i = frames["range"][0]; i <= frames["range"][1].get<int>(); ++i) {
                char name[256];
                std::snprintf(name, sizeof name, pattern.c_str(), i);
                writePng(dir / name, frames["size"][0], frames["size"][1]);
            }
        }
        for (const auto& skeleton : manifest["skeletons"]) writeSkeleton(dir, skeleton);
        std::atexit([] { std::filesystem::remove_all(washroomArtDir()); });
    });
}

}  // namespace

void WashroomFixture::SetUp() {
    MenuFixture::SetUp();
    writeWashroomArtOnce();
    stage::FileUtils::instance().addSearchPath(washroomArtDir().string());
    isIphone5 = true;
    I5_Width = 120;
    I5_Height = 120;
    BtnScaleY = 0.8f;
}

Hand_wash_view* WashroomFixture::open(int levelSelection) {
    LevelSelection = levelSelection;
    runScene(Hand_wash_view::createScene());
    return view();
}

void WashroomFixture::pastInputLock() {
    advance(Hand_wash_view::kInputLockSeconds + 0.1f);
}

Hand_wash_view* WashroomFixture::view() const {
    return runningLayer<Hand_wash_view>();
}

WashroomActivity* WashroomFixture::activityRules() const {
    Hand_wash_view* v = view();
    return v ? v->activity.get() : nullptr;
}

stage::Vec2 WashroomFixture::toWindow(const stage::Vec2& scenePoint) const {
    return view()->convertToWorldSpace(scenePoint);
}

void WashroomFixture::downAt(const stage::Vec2& p) {
    touchDown(toWindow(p));
}

void WashroomFixture::moveTo(const stage::Vec2& p) {
    touchMove(toWindow(p));
}

void WashroomFixture::upAt(const stage::Vec2& p) {
    touchUp(toWindow(p));
}

void WashroomFixture::tapAt(const stage::Vec2& p) {
    tap(toWindow(p));
}

void WashroomFixture::strokes(const stage::Vec2& p, int count) {
    for (int i = 0; i < count; ++i) moveTo(p + stage::Vec2(i % 2 == 0 ? 2.0f : -2.0f, 0));
}

stage::Vec2 WashroomFixture::centreOf(stage::Node* node) const {
    const stage::Rect box = node->getBoundingBox();
    const stage::Vec2 mid{box.getMidX(), box.getMidY()};
    if (node->getParent() == view()) return mid;
    return view()->convertToNodeSpace(node->getParent()->convertToWorldSpace(mid));
}

bool WashroomFixture::dispatcherOn() const {
    return director()->getEventDispatcher()->isEnabled();
}

bool WashroomFixture::hasPopup() const {
    Hand_wash_view* v = view();
    return v && v->getChildByTag(kAppreciationPopupTag);
}
