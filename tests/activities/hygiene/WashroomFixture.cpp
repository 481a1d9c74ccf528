#include "tests/activities/hygiene/WashroomFixture.h"

#include "activities/hygiene/Hand_wash_view.h"
#include "app/Globals.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "tests/support/PlaceholderArt.h"

void WashroomFixture::SetUp() {
    MenuFixture::SetUp();
    stage::FileUtils::instance().addSearchPath(placeholderArt("hygiene").string());
    useLaunchLayout();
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
