/*
 * Runs what activity scenes have in common, from set-up to the appreciation screen at the end.
 * initActivity() has to succeed first, because it makes the listeners and the level button that
 * the later methods use. The touch callbacks refresh touchPoint, in this layer's space, and do the
 * shared work on the idle reminder, level button and dragged sprite before began and ended pass on
 * to activityTouchBegan() and activityTouchEnded(). Completing a level turns touch and keys off,
 * then hands LevelSelection to the appreciation screen.
 */
#include "menus/ActivityScene.h"

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/AppreciationPopup.h"
#include "menus/AppreciationScreen.h"
#include "menus/ExitPopUp.h"
#include "menus/LevelScreen.h"
#include "menus/ScreenListeners.h"
#include "menus/ScreenSetup.h"
#include "toolkit/DesignScale.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/actions/ZorderLocal.h"

namespace {

stage::AudioEngine& audio() {
    return stage::AudioEngine::instance();
}

// Scenes whose layer is not squashed squash the exit popup they open instead.
void squashPopup(ExitPopUp* popup) {
    popup->setScaleY(0.8f);
}

}  // namespace

// --- set-up ------------------------------------------------------------------

bool ActivityScene::initActivity(const ActivitySetup& setup) {
    if (!stage::Layer::init()) return false;
    m_setup = setup;
    // Only a set-up with exactly one level chooses it here. With none or several, LevelSelection
    // keeps the value it had, and that value is what the appreciation screen receives.
    if (setup.levels.size() == 1) LevelSelection = setup.levels.front();
    // The background comes later, under the particle layer and the level button.
    beginScreen(this, {.name = setup.name, .screenName = setup.screenName});

    keyListener = addKeyListener(this);
    scheduleOnce([this](float) { EnableKeyBack(); }, "EnableKeyBack", 1.0f);

    touchListener = addTouchListener(this);

    particleLayer = ParticleSetup::create();
    if (particleLayer) addChild(particleLayer, 100);
    addLayersBeforeLevelButton();

    const stage::Size win = winSize();
    switch (setup.levelButton) {
        case LevelButtonPlace::TopLeft:
            levelButton = createSprite(this, "level.png", {60, win.height - 60 + I5_Height}, 100);
            break;
        case LevelButtonPlace::TopRight:
            levelButton = createSprite(this, "level.png", {win.width - 60, win.height - 60 + I5_Height}, 10);
            break;
        case LevelButtonPlace::Unsquashed:
            levelButton = createSprite(this, "level.png", {60, win.height - 60}, 100);
            // This layout's layer is not squashed at the end of the set-up, so the button takes
            // its own vertical scale.
            levelButton->setScaleY(BtnScaleY);
            break;
    }
    // Must follow the level button, since the reminder runs as an action on it. The first one
    // comes after 20 seconds, and repeats unless firstReminderOnce is set.
    if (setup.idleReminder) startIdleReminder(20, !setup.firstReminderOnce);

    if (!setup.background.empty()) background = addScreenBackground(this, setup.background);

    scheduleOnce([this](float) { Start_Vocal(); }, "Start_Vocal", 1.0f);
    // The popup that ends the activity is asked for once the scene's entry is
    // over, so that its pictures are ready when it shows: decoded when it
    // showed, they made that frame 16-20 ms in a window.
    scheduleOnce([this](float) { AppreciationPopup::askForArtAhead(m_popupArt); }, "AskForPopupArt", 2.0f);
    // Runs at once, while the calls scheduled above wait for their timers, so the play area is
    // built before Start_Vocal().
    Create_PlayArea();
    scheduleUpdate();
    // Squashes the whole layer and its children to 0.8 of their height. The Unsquashed layout is
    // left out: there the button and the exit popup are scaled separately.
    if (isIphone5 && setup.levelButton != LevelButtonPlace::Unsquashed) setScaleY(0.8f);
    return true;
}

void ActivityScene::onLeaveAsked() {
    // Cancelled before the pictures are dropped, so that leaving within the first two seconds does
    // not let the timer fill m_popupArt again.
    unschedule("AskForPopupArt");
    m_popupArt.clear();
    stage::Layer::onLeaveAsked();
}

// --- touch began ----------------------------------------------------------------

bool ActivityScene::onTouchesBegan(stage::Touch* touch, stage::Event* event) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    // Any touch cancels the idle reminder; a claimed touch restarts it when it ends.
    if (m_setup.idleReminder) stopIdleReminder();
    // The reminder is already stopped by now and stays so while the popup shows, as
    // onTouchesEnded() makes the same check before restarting it.
    if (getChildByTag(kAppreciationPopupTag)) return false;
    if (levelButton && levelButton->getBoundingBox().containsPoint(touchPoint)) {
        openExitPopup();
        // The set-up decides whether this tap is claimed. If it is, its end also arrives in
        // onTouchesEnded(), which restarts the reminder.
        return m_setup.levelButtonClaims;
    }
    return activityTouchBegan(touch, event);
}

void ActivityScene::openExitPopup() {
    if (!levelButton) return;
    openExitPopupFromLevelButton(
        this, levelButton, m_setup.levelButton == LevelButtonPlace::Unsquashed ? &squashPopup : nullptr);
}

bool ActivityScene::activityTouchBegan(stage::Touch*, stage::Event*) {
    return true;
}

// --- touch moved ------------------------------------------------------------------

void ActivityScene::onTouchesMoved(stage::Touch* touch, stage::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    // A position is relative to the sprite's parent, which need not be this layer, so touchPoint
    // cannot be used here.
    if (movingSprite && movingSprite->getParent())
        movingSprite->setPosition(movingSprite->getParent()->convertToNodeSpace(touch->getLocation()));
}

// --- touch ended ------------------------------------------------------------------

void ActivityScene::onTouchesEnded(stage::Touch* touch, stage::Event* event) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    if (m_setup.idleReminder && !getChildByTag(kAppreciationPopupTag)) startIdleReminder(15);
    activityTouchEnded(touch, event);
}

void ActivityScene::activityTouchEnded(stage::Touch*, stage::Event*) {}

void ActivityScene::onKeyReleased(stage::KeyCode, stage::Event*) {}

// --- switches ---------------------------------------------------------------------

void ActivityScene::EnableKeyBack() {
    keyListener->setEnabled(true);
}

void ActivityScene::DisableKeyBack() {
    keyListener->setEnabled(false);
}

void ActivityScene::EnableTouch() {
    touchListener->setEnabled(true);
}

void ActivityScene::DisableTouch() {
    touchListener->setEnabled(false);
}

void ActivityScene::Touch_Method(float seconds) {
    DisableTouch();
    // Drops an earlier timer so that the latest call decides when touch returns. Called for 0.5 s
    // and again 0.3 s later for 2 s, touch comes back at 2.3 s, not at 0.5 s.
    unschedule("EnableTouch");
    scheduleOnce([this](float) { EnableTouch(); }, "EnableTouch", seconds);
}

void ActivityScene::Touch_End_MovingSprite(stage::Node* sprite, const stage::Vec2& home) {
    // The 0.5 s lock outlasts the 0.45 s move, so the sprite is home before another touch can pick
    // it up. The lock applies even when there is no sprite.
    Touch_Method(0.5f);
    if (!sprite) return;
    sprite->runAction(stage::Sequence::create(stage::EaseBackOut::create(stage::MoveTo::create(0.45f, home)),
                                              ZorderLocal::create(1)));
}

void ActivityScene::Tap_Sound() {
    audio().playEffect(m_setup.tapSound);
}

// --- the character ------------------------------------------------------------------

void ActivityScene::Random_Animation(const std::string& then, const std::string& last) {
    queueRandomIdle(character, idleAnimations, {then, last});
}

// --- completion ---------------------------------------------------------------------

void ActivityScene::LevelCompleted() {
    stage::log("Level Completed", "Level Completed");
    LevelCompletedParticle();
}

void ActivityScene::LevelCompletedParticle() {
    stage::ParticleSystem* burst = stage::ParticleSystem::create("PhaseCompleteParticle.plist");
    burst->setPosition(designPosition(384, 512));
    addChild(burst, 100);
    audio().playEffect("LevelCompletedParticle.mp3");
    if (completionHint) completionHint->stopAllActions();
    DisableTouch();
    DisableKeyBack();
    // Leaves the burst three seconds on screen, where ShowAppreciation() goes there directly.
    // LevelSelection is read when the timer fires, not now.
    scheduleOnce([this](float) { AppreciationScreen::addAppreciationScreen(this, LevelSelection); },
                 "AppreciationScreen", 3.0f);
}

void ActivityScene::ShowAppreciation() {
    DisableTouch();
    DisableKeyBack();
    AppreciationScreen::addAppreciationScreen(this, LevelSelection);
}

// --- idle reminder ------------------------------------------------------------------

void ActivityScene::startIdleReminder(float delay, bool forever) {
    if (!levelButton) return;
    // Removes the running reminder first, so that there is one at most and its delay counts from
    // this call.
    levelButton->stopActionByTag(kIdleReminderTag);
    stage::ActionInterval* once = stage::Sequence::create(
        stage::DelayTime::create(delay), stage::CallFunc::create([] { LevelScreen::idleVocal(); }));
    // Repeating the whole sequence repeats the delay too: with 15, the vocal is called after 15,
    // 30 and 45 seconds.
    stage::Action* reminder =
        forever ? static_cast<stage::Action*>(stage::RepeatForever::create(once)) : once;
    // The tag goes on the outermost action, the one the button runs, because stopActionByTag() has
    // to find it there.
    reminder->setTag(kIdleReminderTag);
    levelButton->runAction(reminder);
}

void ActivityScene::stopIdleReminder() {
    if (levelButton) levelButton->stopActionByTag(kIdleReminderTag);
}
