// Dust shelves (activity 42).
#include "activities/chores/RoomCleaningView3.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Sprite.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {
// Apart from the level and the two names, these values are the same as for the mop activity.
const ActivityDeclaration<RoomCleaningView3> kDeclaration({
    .levels = {42},
    .name = "RoomCleaningView3",
    .screenName = "Nuvelorima : RoomCleaningView3",
    .background = "RCV_bg.png",
    .levelButton = LevelButtonPlace::Unsquashed,
    .idleReminder = false,
    .tapSound = "otherbutton.mp3",
});

AudioEngine& audio() {
    return AudioEngine::instance();
}
}  // namespace

// --- set-up ------------------------------------------------------------------

bool RoomCleaningView3::init() {
    if (!initActivity(declaredSetup())) return false;
    // Outlasts the duster's entrance of 1 s, made up of a 0.5 s wait and a 0.5 s slide.
    Touch_Method(1.5f);
    return true;
}

void RoomCleaningView3::Create_PlayArea() {
    room = LivingRoom::build(this);
    dust = createSprite(this, "RCV_dustslave_Dirt.png", {725, 778}, 0);
    // Starts beyond the right edge; the slide of -900 below brings it from x 1284 to rest at 384.
    duster = createSprite(this, "RCV_dustslave_tool.png", {1284, 288}, 100);
    // The finger holds the duster near its lower left corner, so the working tip lies up and to
    // the right. The tip offset in onTouchesMoved depends on this anchor.
    duster->setAnchorPoint({0.1f, 0.1f});
    duster->setScale(1.2f);
    duster->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, {-900, 0})));
    // With a step of 2, dust at opacity 255 is down to 5 after 125 move events; the 126th leaves
    // 3, which scrub turns into 0.
    chore.build(this, dust, duster,
                {.probeScale = {0.5f, 0.5f},
                 .probeRotation = 25,
                 .step = 2,
                 .firstBurst = {723, 789},
                 .popupDelay = 2.8f});
}

void RoomCleaningView3::Start_Vocal() {
    SpeakLine(spokenLine, "Oh there is so much dust settled on the shelves, we need to clean it.mp3");
}

// --- touch began ----------------------------------------------------------------

bool RoomCleaningView3::activityTouchBegan(Touch*, Event*) {
    // A miss changes nothing, and `dragging` stays false, so the moves that follow are ignored.
    if (!duster->getBoundingBox().containsPoint(touchPoint)) return true;
    audio().playEffect("common pick.mp3");
    if (firstPick) SpeakLine(spokenLine, "Dust the Shelves.mp3");
    firstPick = false;
    dragging = true;
    levelButton->setVisible(false);
    // Taken at the pick, before the first move shifts the duster, so a release returns it to where
    // it was resting.
    dusterHome = duster->getPosition();
    return true;
}

// --- touch moved ------------------------------------------------------------------

void RoomCleaningView3::onTouchesMoved(Touch* touch, Event* event) {
    ActivityScene::onTouchesMoved(touch, event);
    if (!dragging) return;
    duster->setPosition(touchPoint);
    const Vec2 tip = touchPoint + Vec2(110 * designScaleX(), 85 * designScaleY());
    // placeProbe comes first so that the probe follows the tip on every dragged move. Leaving here
    // off the dust, or once it is clean, also keeps the rubbing sound from starting.
    if (!chore.placeProbe(tip) || chore.isClean()) return;
    // The rubbing is heard only while the duster works on the dust, at most every 0.5 s.
    if (background->getNumberOfRunningActions() == 0) {
        // The wait on the background is only a timer, so other actions run on that node would hold
        // the sound back.
        background->runAction(DelayTime::create(0.5f));
        sweepSound = audio().playEffect("Mop sweep.mp3");
    }
    if (!chore.scrub(tip)) return;
    audio().stopEffect(sweepSound);
    // Must be false before the finger lifts, or activityTouchEnded would pull the duster home
    // while finish is sending it away.
    dragging = false;
    chore.finish();
}

// --- touch ended ------------------------------------------------------------------

void RoomCleaningView3::activityTouchEnded(Touch*, Event*) {
    if (!dragging) return;
    audio().stopEffect(sweepSound);
    levelButton->setVisible(true);
    dragging = false;
    chore.returnHome(dusterHome);
}
