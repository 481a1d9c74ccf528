#include "tests/activities/hygiene/WashroomFixture.h"

#include "activities/hygiene/Hand_wash_view.h"
#include "app/Globals.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"

Hand_wash_view* WashroomFixture::open(int levelSelection) {
    // The room itself, not the table: a level whose rules are not built still opens it.
    LevelSelection = levelSelection;
    markStart();
    runScene(Hand_wash_view::createScene());
    return view();
}

void WashroomFixture::pastInputLock() {
    advance(Hand_wash_view::kInputLockSeconds + 0.1f);
}

Hand_wash_view* WashroomFixture::view() const {
    return scene<Hand_wash_view>();
}

WashroomActivity* WashroomFixture::activityRules() const {
    Hand_wash_view* v = view();
    return v ? v->activity.get() : nullptr;
}

bool WashroomFixture::dispatcherOn() const {
    return director()->getEventDispatcher()->isEnabled();
}
