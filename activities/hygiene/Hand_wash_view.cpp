/*
 * Builds one washroom scene that several activities share, and leaves the rules of play to an
 * activity object. Registrations fill a table of factories by activity number; init turns
 * LevelSelection into such a number and makes the object, and the touch, vocal, play-area and exit
 * calls are passed on to it if it exists. While any action runs on the background node, touches
 * are not passed on. The other methods are mechanics for the activities to use: idle and tool
 * animations, zoom, basin water and paced sounds. LevelCompleted ends the play and opens the
 * appreciation screen two seconds later.
 */
#include "activities/hygiene/Hand_wash_view.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/ActivityRegistry.h"
#include "menus/AppreciationScreen.h"
#include "menus/ExitPopUp.h"
#include "toolkit/DesignScale.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/SkeletonHelpers.h"

using namespace stage;

namespace {

// The washroom's levels enter the activity table through each activity's
// WashroomActivityRegistration, so the declaration names none.
const ActivityDeclaration<Hand_wash_view> kDeclaration({
    .name = "Hand_wash_view",
    .screenName = "Nuvelorima : WakeUpOnTime",
    .background = "Hand_wash_view_bg.png",
    // The level button's touch is not claimed, so its release never reaches the rules.
    .levelButtonClaims = false,
});

// The table is built on the first call, so a registration object that is constructed during
// program start finds it ready, whatever the order in which the source files are initialised.
std::map<int, WashroomActivityFactory>& activityTable() {
    static std::map<int, WashroomActivityFactory> table;
    return table;
}

// The scene's own zoom actions, so that a new zoom can cancel the last.
constexpr int kZoomActionTag = 7301;

AudioEngine& audio() {
    return AudioEngine::instance();
}

}  // namespace

// The two numbers serve different lookups: the table is keyed by activity number, while the level
// number is tied to this scene's createScene. Registering an activity number again replaces its
// earlier factory.
WashroomActivityRegistration::WashroomActivityRegistration(int levelNumber, int activityNumber,
                                                           WashroomActivityFactory factory) {
    activityTable()[activityNumber] = std::move(factory);
    registerActivity(levelNumber, &Hand_wash_view::createScene);
}

// An unknown number gives an empty factory, which tests as false; init relies on that to leave
// `activity` unset.
WashroomActivityFactory washroomActivityFactory(int activityNumber) {
    auto it = activityTable().find(activityNumber);
    return it == activityTable().end() ? WashroomActivityFactory{} : it->second;
}

// Numbering starts at 1 without padding: prefix "A_" and count 3 give A_1.png, A_2.png and
// A_3.png. A count of 0 gives an empty list.
std::vector<std::string> numberedFrames(const std::string& prefix, int count) {
    std::vector<std::string> frames;
    for (int i = 1; i <= count; ++i) frames.push_back(prefix + std::to_string(i) + ".png");
    return frames;
}

// --- set-up ------------------------------------------------------------------

int Hand_wash_view::activityNumberFor(int levelSelection) {
    // The numbers agree only for levels 1 to 3. After that level 4 is activity 5, level 5 is
    // activity 6 and level 6 is activity 4; any other level falls back to activity 5.
    switch (levelSelection) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 3;
        case 6:
            return 4;
        case 4:
            return 5;
        case 5:
            return 6;
        default:
            return 5;
    }
}

bool Hand_wash_view::init() {
    faceDropAlpha = 0;
    basinWaterProgress = 1.0f;
    tongueDirtAlpha = 1.0f;
    teethDirtAlpha = 1.0f;
    // LevelSelection stays as the level screen set it; the washroom keeps its own number.
    activityNumber = activityNumberFor(LevelSelection);
    // Made before initActivity, so the object is there for whatever the set-up passes on to it.
    if (WashroomActivityFactory make = washroomActivityFactory(activityNumber)) {
        activity = make(*this);
    } else {
        log("Hand_wash_view", "no rules for washroom activity " + std::to_string(activityNumber) +
                                  " in this build; the room stays empty");
    }

    if (!initActivity(declaredSetup())) return false;

    // The washroom draws its bursts above the tools and keeps its level button under the panel's tools.
    if (particleLayer) reorderChild(particleLayer, 1564);
    reorderChild(levelButton, 10);

    scheduleIdleAnimation(5.0f);
    // The input lock: while the background runs this delay every touch handler returns at once.
    background->runAction(DelayTime::create(kInputLockSeconds));
    return true;
}

void Hand_wash_view::Create_PlayArea() {
    soundTimer = Sprite::create();
    addChild(soundTimer);

    generalHint = HintAnimation::create();
    addChild(generalHint, 1000);

    // This second copy of the background picture is parked out of the way; its running delay is
    // the clock that pacedSound checks.
    timerNode = Sprite::create("Hand_wash_view_bg.png");
    timerNode->setPosition(kParked, kParked);
    addChild(timerNode, 0);
    applyBackgroundRule(timerNode);
    towelRail = createSprite(this, "Hand_wash_view_towel1.png", designPosition(580, 630), 0);
    toilet = createSprite(this, "Hand_wash_view_toyalet.png", designPosition(727, 557), 0);
    toolPanel = createSprite(this, "HWV_Panel.png", designPosition(384, 85), 3);
    toolPanel->setScale(1.1f * designScaleX(), 1.03f * designScaleY());

    createCharacter();
    // The hands come before the basin: its front, the taps and their running
    // water are drawn over the hands held in it.
    createHands();
    createBasin();

    hintA = HintAnimation::create();
    addChild(hintA, 99);
    hintB = HintAnimation::create();
    addChild(hintB, 99);
    // Comes last so that the activity's own set-up finds the character, hands, basin and hints in
    // place.
    Create_Play_Area();
}

void Hand_wash_view::createCharacter() {
    character = SkeletonAnimation::createWithJsonFile("Washing_Machine_View.json",
                                                      "Washing_Machine_View.atlas", 1.0f);
    character->setPosition(designPosition(376, -320));
    character->setScale(1.4f * designScaleX(), 1.4f * designScaleY());
    addChild(character, 2);
    character->setAnimation(1, "Idle", true);

    const float points[10][2] = {{332, 503}, {395, 478}, {381, 634}, {333, 549}, {389, 567},
                                 {277, 600}, {447, 541}, {493, 595}, {314, 536}, {460, 523}};
    for (const auto& p : points) facePoints.push_back(designPosition(p[0], p[1]));

    HideSlotSubStr(character, "Bubble");
    HideSlot(character, "03");
    HideSlot(character, "4");
    // Activity 5 is the one that keeps the Up_Hair, Bck_Hair and hair/Hair_01 to hair/Hair_08
    // slots showing and hides Hair2 instead.
    const bool hairCombing = activityNumber == 5;
    if (hairCombing) HideSlot(character, "Hair2");
    for (const char* slot : {"nose-mask", "Face_Drop", "iron_Dress", "Bath_T_Shirt", "Tongue_Dirt",
                             "Tongue_Clean", "dirty_teeth"})
        HideSlot(character, slot);
    if (!hairCombing) {
        HideSlot(character, "Up_Hair");
        HideSlot(character, "Bck_Hair");
        char part[32];
        for (int i = 1; i <= 8; ++i) {
            std::snprintf(part, sizeof part, "hair/Hair_0%d", i);
            HideSlotSubStr_hair(character, part, 0);
        }
    }
}

void Hand_wash_view::createBasin() {
    basinBack = createSprite(this, "Hand_Wash_View_Besin_back.png", designPosition(376, 203), 3);
    basinShadow = createSprite(this, "Hand_Wash_View_Shadow.png", designPosition(383, 177), 3);

    basinWater = createSprite(this, "Wash_View_Water_Animation_1.png", designPosition(381, 120), 4);
    basinWater->setAnchorPoint({0.5f, 0.4f});
    basinWater->setFlippedY(true);
    basinWater->setScaleX(1.03f * designScaleX());
    // The vertical scale is the water level: 0 is an empty basin, and fillBasin and drainBasin
    // work by changing it. The picture animation below runs all the time, even at level 0.
    basinWater->setScaleY(0);
    basinWater->runAction(
        RepeatForever::create(Animate::create(numberedFrames("Wash_View_Water_Animation_", 11), 0.3f)));

    spitSplash = createSprite(this, "BrushSplit.png", designPosition(386, 371), 4);
    spitSplash->setVisible(false);
    basinFront = createSprite(this, "Hand_Wash_View_Besin_front.png", designPosition(375, 203), 5);

    tap = createSprite(this, "Brush_View_Tap_Closed.png", designPosition(344, 210), 5);
    tapWater = createSprite(this, "Washroom_View_Water_ani_1.png", designPosition(354, 138), 5);
    tapWater->setScaleX(0.95f * designScaleX());
    tapWater->setVisible(false);
    tapWater->runAction(
        RepeatForever::create(Animate::create(numberedFrames("Washroom_View_Water_ani_", 5), 0.1f)));
}

void Hand_wash_view::createHands() {
    leftHand = createSprite(this, "BrushCleaning_Boy&Girl_Hand.png", designPosition(216, 317), 5);
    leftHand->setAnchorPoint({0.5f, 0.9f});
    rightHand = createSprite(this, "BrushCleaning_Boy&Girl_Hand.png", designPosition(557, 315), 5);
    rightHand->setAnchorPoint({0.5f, 0.9f});
    rightHand->setFlippedX(true);
    // Only hand washing and nail cutting show the child's hands.
    const bool handsShown = activityNumber == 1 || activityNumber == 3;
    leftHand->setVisible(handsShown);
    rightHand->setVisible(handsShown);
    leftHandHome = leftHand->getPosition();
    rightHandHome = rightHand->getPosition();

    rightWetSpot = createSprite(this, "WaterOnHands.png", designPosition(581, 307), 5);
    rightWetSpot->setAnchorPoint({0.5f, 0.9f});
    rightWetSpot->setOpacity(0);
    leftWetSpot = createSprite(this, "WaterOnHands.png", designPosition(190, 308), 5);
    leftWetSpot->setAnchorPoint({0.5f, 0.9f});
    leftWetSpot->setFlippedX(true);
    leftWetSpot->setOpacity(0);

    const float rightSpots[3][2] = {{47, 49}, {98, 78}, {56, 101}};
    const float leftSpots[3][2] = {{58, 42}, {28, 77}, {66, 106}};
    // The foam sprites are children of the hands, so their spots are in the hand picture's own
    // coordinates and they move with it. Scale 0 keeps them unseen at first.
    for (size_t i = 0; i < 3; ++i) {
        rightFoam[i] = createSprite(rightHand, "BrushCleaning_Soap_Foam_Particle.png",
                                    Vec2(rightSpots[i][0], rightSpots[i][1]));
        rightFoam[i]->setScale(0);
        leftFoam[i] = createSprite(leftHand, "BrushCleaning_Soap_Foam_Particle.png",
                                   Vec2(leftSpots[i][0], leftSpots[i][1]));
        leftFoam[i]->setScale(0);
    }
}

void Hand_wash_view::Create_Play_Area() {
    if (activity) activity->Create_Play_Area();
}

void Hand_wash_view::Start_Vocal() {
    if (activity) activity->Start_Vocal();
}

// --- touch began ----------------------------------------------------------------

bool Hand_wash_view::activityTouchBegan(Touch*, Event*) {
    // The frame has stopped the idle reminder and let the level button open the exit popup.
    if (isInputLocked()) return true;
    if (activity) activity->touchBegan();
    return true;
}

// --- touch moved ------------------------------------------------------------------

void Hand_wash_view::onTouchesMoved(Touch* touch, Event*) {
    // Stored before the lock is checked, so the point is up to date when the lock ends in the
    // middle of a drag.
    touchPoint = convertToNodeSpace(touch->getLocation());
    if (isInputLocked()) return;
    if (activity) activity->touchMoved();
}

// --- touch ended ------------------------------------------------------------------

void Hand_wash_view::activityTouchEnded(Touch*, Event*) {
    // The frame has stored the touch point and restarted the idle reminder (15 s).
    levelButton->setVisible(true);
    // Checked only after the level button is shown again, so a release during the lock still
    // brings the button back.
    if (isInputLocked()) return;
    if (activity) activity->touchEnded();
}

// --- shared mechanics -----------------------------------------------------------------

void Hand_wash_view::Touch_Enable() {
    // Switches the director's event dispatcher as a whole, not just this scene's touches, so each
    // Touch_Disable needs a matching Touch_Enable.
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

void Hand_wash_view::Touch_Disable() {
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
}

// Any action on the background counts, not just the delay from init, so running one there for
// another purpose would also block touches.
bool Hand_wash_view::isInputLocked() const {
    return background && background->getNumberOfRunningActions() > 0;
}

void Hand_wash_view::update(float) {
    ExpressionVoice(character, "WM_", soundTimer);
}

void Hand_wash_view::onExit() {
    // The activity is told first, while the scene is still intact. The tap sound is a loop and
    // would play on after the scene if it were not stopped.
    if (activity) activity->sceneExit();
    stopTapSound();
    ActivityScene::onExit();
}

void Hand_wash_view::idel_aniamtion() {
    character->stopAllActions();
    character->clearTracks();
    // Five equally weighted cases, 0 to 4; when no random number is to be had the fallback 4 plays
    // plain Idle. Nothing here loops: the schedule calls again for the next look.
    const size_t r = randomIndex(5).value_or(4);
    const char* name = "Idle";
    switch (r) {
        case 0:
            name = "Left";
            break;
        case 1:
            name = "Right";
            break;
        case 2:
            name = "Up";
            break;
        case 3:
            name = activity ? activity->idleLookAnimation() : "Lookaround";
            break;
        default:
            name = "Idle";
            break;
    }
    character->setAnimation(1, name, false);
    character->addAnimation(1, "Idle", false);
    character->addAnimation(1, "Idle_EB", false);
}

void Hand_wash_view::scheduleIdleAnimation(float firstDelay) {
    schedule([this](float) { idel_aniamtion(); }, "idel_aniamtion", kIdleInterval, kRepeatForever,
             firstDelay);
}

void Hand_wash_view::unscheduleIdleAnimation() {
    unschedule("idel_aniamtion");
}

void Hand_wash_view::startToolAnimation(const char* first, const char* then) {
    character->stopAllActions();
    character->clearTracks();
    // The first animation loops only when nothing follows it; otherwise it plays once and the
    // second one loops. The idle schedule is stopped below, or its next call would clear the
    // track.
    character->setAnimation(1, first, then == nullptr);
    if (then) character->addAnimation(1, then, true);
    unscheduleIdleAnimation();
}

// Queues the names on track 1 and restarts the idle schedule after the sum of their lengths: 1.5 s
// and 2 s give a first idle call at 3.5 s. With loopLast the last one therefore loops only until
// that call clears the track.
void Hand_wash_view::playThenIdle(std::initializer_list<const char*> names, bool loopLast) {
    float total = 0;
    size_t index = 0;
    for (const char* name : names) {
        const bool loop = loopLast && index + 1 == names.size();
        if (index == 0)
            character->setAnimation(1, name, loop);
        else
            character->addAnimation(1, name, loop);
        total += GetAnimationDuration(character, name);
        ++index;
    }
    scheduleIdleAnimation(total);
}

void Hand_wash_view::ViewZoomIn(float delay, const Vec2& anchor, float zoom) {
    stopZoom();
    // The resting scale is 1 by BtnScaleY, so the vertical factor is multiplied in to keep the
    // proportions. The pivot changes 0.1 s after the scaling starts, as an action of its own.
    Action* scale =
        runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(0.3f, zoom, zoom * BtnScaleY)));
    scale->setTag(kZoomActionTag);
    Action* pivot = runAction(Sequence::create(DelayTime::create(delay + 0.1f),
                                               CallFunc::create([this, anchor] { setAnchorPoint(anchor); })));
    pivot->setTag(kZoomActionTag);
}

void Hand_wash_view::ViewZoomOut() {
    stopZoom();
    setAnchorPoint({0.5f, 0.5f});
    runAction(ScaleTo::create(0.3f, 1.0f, BtnScaleY))->setTag(kZoomActionTag);
}

// ViewZoomIn leaves two actions with the same tag, the scaling and the pivot change, so this
// repeats until none is left.
void Hand_wash_view::stopZoom() {
    // A zoom still under way would otherwise move the pivot or the scale after the new one.
    while (getActionByTag(kZoomActionTag)) stopActionByTag(kZoomActionTag);
}

// Raises the water by 0.005 per call and pins it at the full level. At a design scale of 1 that is
// 1.3, so an empty basin fills in about 260 calls, and the next one ends the schedule.
void Hand_wash_view::set_opecity_plus() {
    const float full = 1.3f * designScaleY();
    if (basinWater->getScaleY() >= full) {
        basinWater->setScaleY(full);
        unschedule("set_opecity_plus");
        return;
    }
    basinWater->setScaleY(basinWater->getScaleY() + 0.005f);
}

void Hand_wash_view::set_opecity_minus() {
    if (basinWater->getScaleY() <= 0) {
        basinWater->setScaleY(0);
        unschedule("set_opecity_minus");
        return;
    }
    basinWater->setScaleY(basinWater->getScaleY() - 0.005f);
}

void Hand_wash_view::fillBasin() {
    // Filling and draining must not run together: +0.005 and -0.005 would cancel out and neither
    // would reach its end.
    unschedule("set_opecity_minus");
    schedule([this](float) { set_opecity_plus(); }, "set_opecity_plus");
}

void Hand_wash_view::drainBasin() {
    unschedule("set_opecity_plus");
    schedule([this](float) { set_opecity_minus(); }, "set_opecity_minus");
}

void Hand_wash_view::AppreciationVocal() {
    static const char* const kCompliments[3] = {"Perfect.mp3", "Well-done.mp3", "Awesome.mp3"};
    speak(kCompliments[randomIndex(3).value_or(0)]);
}

void Hand_wash_view::speak(const std::string& file) {
    // The line still being spoken is cut off, so that two never overlap.
    audio().stopEffect(currentVocal);
    currentVocal = PlayVocal(file);
}

void Hand_wash_view::pacedSound(const std::string& file, float pace) {
    // A call that comes too early is dropped, not queued. An activity can thus call this on every
    // touch move and still get one sound per `pace` seconds.
    if (timerNode->getNumberOfRunningActions() > 0) return;
    timerNode->runAction(DelayTime::create(pace));
    PlaySFX(file);
}

void Hand_wash_view::stopPacedSound() {
    // Clears the pace as well as the sound, so the next pacedSound plays at once.
    timerNode->stopAllActions();
    StopSFX();
}

void Hand_wash_view::startTapSound() {
    // The id is overwritten on the next line, so an earlier loop must stop first or it could no
    // longer be reached.
    audio().stopEffect(tapSound);
    tapSound = audio().playEffect("water pour.mp3", true);
}

void Hand_wash_view::stopTapSound() {
    audio().stopEffect(tapSound);
    tapSound = 0;
}

void Hand_wash_view::setSlotAlpha(const std::string& part, float alpha) {
    // The clamp lets callers step an alpha past either end, for example 0.02 - 0.05, and still get
    // 0.
    HideSlotSubStr_hair(character, part, std::clamp(alpha, 0.0f, 1.0f));
}

// --- completion ---------------------------------------------------------------------

void Hand_wash_view::LevelCompleted() {
    log("Level Completed", "Level Completed");
    stopIdleReminder();
    ParticleSystem* burst = ParticleSystem::create("PhaseCompleteParticle.plist");
    burst->setPosition(384, 512);
    addChild(burst, 100);
    audio().playEffect("LevelCompletedParticle.mp3");
    // Touches stay off during the two seconds of the burst, so the child can't go on playing
    // before the appreciation screen opens.
    DisableTouch();
    scheduleOnce([this](float) { Open_AppreciationScreen(); }, "Open_AppreciationScreen", 2.0f);
}

void Hand_wash_view::Open_AppreciationScreen() {
    DisableTouch();
    DisableKeyBack();
    StopSFX();
    AppreciationScreen::addAppreciationScreen(this, LevelSelection);
}
