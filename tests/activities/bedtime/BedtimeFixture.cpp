#include "tests/activities/bedtime/BedtimeFixture.h"

#include "app/Globals.h"
#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "menus/ActivityRegistry.h"
#include "menus/ActivityScene.h"
#include "menus/ExitPopUp.h"
#include "tests/support/PlaceholderArt.h"

namespace {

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

}  // namespace

void BedtimeFixture::SetUp() {
    MenuFixture::SetUp();
    stage::FileUtils::instance().addSearchPath(
        placeholderArt("bedtime", {{"ParticleZZ.plist", kSleepEmitter}}).string());
    useLaunchLayout();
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
