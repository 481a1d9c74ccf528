// Vacuum floor (activity 40).
#include "activities/chores/RoomCleaningView1.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Sprite.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {
const ActivityDeclaration<RoomCleaningView1> kDeclaration({
    .levels = {40},
    .name = "RoomCleaningView1",
    .screenName = "Nuvelorima : RoomCleaningView1",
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

bool RoomCleaningView1::init() {
    // A failed set-up is passed on before anything else is started.
    if (!initActivity(declaredSetup())) return false;
    Touch_Method(1.5f);
    return true;
}

void RoomCleaningView1::Create_PlayArea() {
    room = LivingRoom::build(this);
    dust = createSprite(this, "RCV_VacuumDust.png", {357, 134}, 0);
    vacuum = createSprite(this, "RCV_vacuum.png", {1188, 388}, 100);
    vacuum->setAnchorPoint({0.28f, 0.4f});
    // The vacuum is created at x 1188 and, after half a second, slides 900 to the left, coming to
    // rest at 288.
    vacuum->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.5f, {-900, 0})));
    // The chore works on the sprites handed over here, so dust and vacuum must exist before this
    // call.
    chore.build(this, dust, vacuum,
                {.probeScale = {2, 0.6f},
                 .probeRotation = 25,
                 .step = 1,
                 .firstBurst = {365, 164},
                 .popupDelay = 3.0f});
}

void RoomCleaningView1::Start_Vocal() {
    SpeakLine(spokenLine, "Use the vacuum cleaner to clean the floor.mp3");
}

// --- touch began ----------------------------------------------------------------

bool RoomCleaningView1::activityTouchBegan(Touch*, Event*) {
    // A touch beside the vacuum is claimed but leaves `dragging` false, so its moves and its end
    // have no effect on the vacuum.
    if (!vacuum->getBoundingBox().containsPoint(touchPoint)) return true;
    audio().playEffect("common pick.mp3");
    // vacuumSound holds a single id. An earlier loop is stopped before the id is overwritten,
    // since it could not be reached afterwards.
    audio().stopEffect(vacuumSound);
    vacuumSound = audio().playEffect("vaccume cleaner.mp3", true);
    dragging = true;
    levelButton->setVisible(false);
    // Noted at each grab, before the first move, as the spot returnHome() is given if the finger
    // lifts too early.
    vacuumHome = vacuum->getPosition();
    return true;
}

// --- touch moved ------------------------------------------------------------------

void RoomCleaningView1::onTouchesMoved(Touch* touch, Event* event) {
    ActivityScene::onTouchesMoved(touch, event);
    if (!dragging) return;
    // The anchor point of the vacuum goes to the finger, but the dust is tested elsewhere: with
    // both design scales at 1, a finger at (400, 500) makes scrub() look at (300, 360).
    vacuum->setPosition(touchPoint);
    // The nozzle of the drawn vacuum is below and left of the finger.
    if (!chore.scrub(touchPoint + Vec2(-100 * designScaleX(), -140 * designScaleY()))) return;
    // Reached only when scrub() returns true. The loop is stopped before the closing line is
    // played.
    audio().stopEffect(vacuumSound);
    audio().playEffect("Floor looks perfect.mp3");
    // Cleared so that lifting the finger afterwards returns early from activityTouchEnded() and
    // does not call returnHome() on a finished chore.
    dragging = false;
    chore.finish();
}

// --- touch ended ------------------------------------------------------------------

void RoomCleaningView1::activityTouchEnded(Touch*, Event*) {
    if (!dragging) return;
    // The loop was started to repeat, so each way out of a drag has to stop it: here, on finishing
    // and in onExit().
    audio().stopEffect(vacuumSound);
    levelButton->setVisible(true);
    dragging = false;
    chore.returnHome(vacuumHome);
}

// A scene left with the vacuum in hand does not leave its loop running.
void RoomCleaningView1::onExit() {
    audio().stopEffect(vacuumSound);
    ActivityScene::onExit();
}
