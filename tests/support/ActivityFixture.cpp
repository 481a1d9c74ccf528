#include "tests/support/ActivityFixture.h"

#include <gtest/gtest.h>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "menus/ActivityRegistry.h"
#include "menus/ActivityScene.h"
#include "menus/ExitPopUp.h"
#include "tests/support/PlaceholderArt.h"

ActivityFixture::ActivityFixture(std::vector<std::string> manifests,
                                 std::vector<std::pair<std::string, std::string>> extraFiles)
    : m_manifests(std::move(manifests)), m_extraFiles(std::move(extraFiles)) {}

void ActivityFixture::SetUp() {
    MenuFixture::SetUp();
    for (size_t i = 0; i < m_manifests.size(); ++i) {
        const auto& extra = i == 0 ? m_extraFiles : std::vector<std::pair<std::string, std::string>>{};
        stage::FileUtils::instance().addSearchPath(placeholderArt(m_manifests[i], extra).string());
    }
    useLaunchLayout();
}

ActivityScene* ActivityFixture::open(int number) {
    ActivitySceneFactory factory = activityFactory(number);
    if (!factory) {
        ADD_FAILURE() << "activity " << number << " is not registered";
        return nullptr;
    }
    markStart();
    runScene(factory());
    return runningLayer<ActivityScene>();
}

void ActivityFixture::markStart() {
    m_start = director()->getTotalTime();
}

stage::Vec2 ActivityFixture::toWindow(const stage::Vec2& scenePoint) const {
    stage::Node* layer = mainLayer();
    return layer ? layer->convertToWorldSpace(scenePoint) : scenePoint;
}

void ActivityFixture::downAt(const stage::Vec2& p) {
    touchDown(toWindow(p));
}

void ActivityFixture::moveTo(const stage::Vec2& p) {
    touchMove(toWindow(p));
}

void ActivityFixture::upAt(const stage::Vec2& p) {
    touchUp(toWindow(p));
}

void ActivityFixture::tapAt(const stage::Vec2& p) {
    tap(toWindow(p));
}

void ActivityFixture::strokes(const stage::Vec2& p, int count) {
    for (int i = 0; i < count; ++i) moveTo(p + stage::Vec2(i % 2 == 0 ? 2.0f : -2.0f, 0));
}

void ActivityFixture::tapOn(stage::Node* node) {
    tap(worldCentre(node));
}

stage::Vec2 ActivityFixture::centreOf(stage::Node* node) const {
    const stage::Rect box = node->getBoundingBox();
    const stage::Vec2 mid{box.getMidX(), box.getMidY()};
    stage::Node* layer = mainLayer();
    if (!layer || node->getParent() == layer) return mid;
    return layer->convertToNodeSpace(node->getParent()->convertToWorldSpace(mid));
}

float ActivityFixture::elapsed() const {
    return static_cast<float>(director()->getTotalTime() - m_start);
}

float ActivityFixture::firstPlayed(const std::string& file) const {
    for (const stage::LogEvent& e : stage::EventLog::instance().events())
        if (e.kind == "sound" && e.name == file && e.detail.rfind("play", 0) == 0)
            return static_cast<float>(e.time - m_start);
    return -1;
}

bool ActivityFixture::sentScreen(const std::string& name) const {
    for (const stage::LogEvent& e : stage::EventLog::instance().events())
        if (e.kind == "host" && e.detail == name) return true;
    return false;
}

float ActivityFixture::runUntilPopup(float seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames && !hasPopup(); ++i) runFrames(1);
    return hasPopup() ? elapsed() : -1;
}

ExitPopUp* ActivityFixture::exitPopup() const {
    stage::Node* layer = mainLayer();
    if (!layer) return nullptr;
    for (stage::Node* child : layer->getChildren())
        if (auto* popup = dynamic_cast<ExitPopUp*>(child)) return popup;
    return nullptr;
}
