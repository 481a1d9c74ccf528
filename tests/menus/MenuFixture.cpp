#include "tests/menus/MenuFixture.h"

#include <fstream>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "menus/ActivityScene.h"
#include "tests/support/PlaceholderArt.h"

void MenuFixture::SetUp() {
    GameFixture::SetUp();
    stage::FileUtils::instance().setSearchPaths({scratchDir().string(), placeholderArt("app").string()});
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

bool MenuFixture::hasPopup() const {
    stage::Node* layer = mainLayer();
    return layer && layer->getChildByTag(kAppreciationPopupTag);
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
