#include "tests/support/EngineFixture.h"

#include <cmath>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"

using namespace stage;

void EngineFixture::SetUp() {
    Director::getInstance()->reset();
    AutoreleasePool::instance().drain();
    EventLog::instance().clear();
    EventLog::instance().setSink(nullptr);
    seedRandom(12345);
    setClockStart(kClockStart);
    FileUtils::instance().resetForTests();
    TextureCache::instance().removeAll();

    GLView* view = GLView::create("Nuvelorima");
    view->setFrameSize(768, 1024);
    view->setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    Director::getInstance()->setOpenGLView(view);
}

void EngineFixture::TearDown() {
    Director::getInstance()->reset();
    AutoreleasePool::instance().drain();
    useSystemClock();
}

Director* EngineFixture::director() const { return Director::getInstance(); }

Scene* EngineFixture::runScene(Scene* scene) {
    if (!scene) scene = Scene::create();
    director()->runWithScene(scene);
    runFrames(1);
    return scene;
}

void EngineFixture::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) director()->mainLoop(kFrame);
}

void EngineFixture::advance(float seconds) { runFrames(int(std::lround(double(seconds) * 60.0))); }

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
