/*
 * Puts the engine's shared singletons into a known state around each test and drives time and
 * input by hand. Engine time moves when mainLoop is called, and the scene, touch and key helpers
 * all reach it through runFrames, so a helper returns after its input has had a frame to be
 * delivered. SetUp has to come first, because it gives the director its view and the store its
 * folder.
 */
#include "tests/support/EngineFixture.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/host/Host.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"

using namespace stage;

namespace {
// Every test gets its own key-value store file, removed afterwards.
std::filesystem::path testStoreDir() {
    // The process id keeps test runs in parallel apart, and the counter keeps the tests of one
    // process apart.
    static unsigned counter = 0;
    return std::filesystem::temp_directory_path() /
           ("nuvelorima-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
}
}  // namespace

void EngineFixture::SetUp() {
    // The director is reset before the pool is drained, and the log is cleared after both, so
    // nothing they log shows up in the test.
    Director::getInstance()->reset();
    AutoreleasePool::instance().drain();
    EventLog::instance().clear();
    EventLog::instance().setSink(nullptr);
    seedRandom(12345);
    setClockStart(kClockStart);
    FileUtils::instance().resetForTests();
    TextureCache::instance().removeAll();
    AudioEngine::resetForTests();
    Host::resetForTests();
    m_storeDir = testStoreDir();
    std::filesystem::create_directories(m_storeDir);
    FileUtils::instance().setWritablePath(m_storeDir.string());
    UserDefault::setStorePath((m_storeDir / "UserDefault.sqlite").string());

    GLView* view = GLView::create("Nuvelorima");
    // Frame and design size are equal, so a touch point has the same numbers in both.
    view->setFrameSize(768, 1024);
    view->setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    Director::getInstance()->setOpenGLView(view);
}

void EngineFixture::TearDown() {
    Director::getInstance()->reset();
    AutoreleasePool::instance().drain();
    // The store is closed before its folder goes; the error_code overload keeps a failed removal
    // from throwing.
    UserDefault::instance().close();
    std::error_code ignored;
    std::filesystem::remove_all(m_storeDir, ignored);
    useSystemClock();
}

Director* EngineFixture::director() const {
    return Director::getInstance();
}

Scene* EngineFixture::runScene(Scene* scene) {
    if (!scene) scene = Scene::create();
    director()->runWithScene(scene);
    runFrames(1);
    return scene;
}

void EngineFixture::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) director()->mainLoop(kFrame);
}

void EngineFixture::advance(float seconds) {
    // Rounding matters where a float lies slightly low: 0.7f times 60 is just under 42, and a
    // plain cast would run 41 frames.
    runFrames(int(std::lround(double(seconds) * 60.0)));
}

void EngineFixture::touchDown(const Vec2& point, int id) {
    director()->queueTouchBegan(id, point);
    runFrames(1);
}

void EngineFixture::touchMove(const Vec2& point, int id) {
    director()->queueTouchMoved(id, point);
    runFrames(1);
}

void EngineFixture::touchUp(const Vec2& point, int id) {
    director()->queueTouchEnded(id, point);
    runFrames(1);
}

void EngineFixture::tap(const Vec2& point, int id) {
    touchDown(point, id);
    touchUp(point, id);
}

void EngineFixture::drag(const Vec2& from, const Vec2& to, int steps, int id) {
    touchDown(from, id);
    // With 10 steps t goes 0.1, 0.2 up to 1, so the last move already lies on `to` and the release
    // adds no movement. A drag takes steps + 2 frames; with 0 steps the division is not reached.
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        touchMove(from + (to - from) * t, id);
    }
    touchUp(to, id);
}

void EngineFixture::pressKey(KeyCode key) {
    director()->queueKey(key);
    runFrames(1);
}

void NodeInSceneFixture::SetUp() {
    EngineFixture::SetUp();
    scene = runScene(stage::Scene::create());
    node = stage::Node::create();
    scene->addChild(node);
}
