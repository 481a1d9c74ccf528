/*
 * Asks over a frozen scene whether to leave it, and carries out the answer.
 * openExitPopupFromLevelButton plays the button's press, builds the popup, adds it to the scene
 * and then calls PauseMethod, which finds what to freeze through getParent(), so the adding must
 * come first. A tap goes from onTouchesBegan through press, which waits 0.4 s, to yesAction or
 * noAction; both thaw the scene with ResumeMethod. The effect ids taken in PauseMethod are kept
 * for the answer, and the global MoreBTNExit lets update see whether the promotion button is
 * showing.
 */
#include "menus/ExitPopUp.h"

#include "app/Globals.h"
#include "app/demoClass.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Create.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "menus/LevelScreen.h"
#include "menus/MoreAppBTNCommon.h"
#include "menus/ScreenListeners.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

namespace {

stage::EventDispatcher* dispatcher() {
    return stage::Director::getInstance()->getEventDispatcher();
}

// Global z is set node by node, so a sprite or label added to the popup needs its own call to draw
// with the rest.
void raise(stage::Node* node) {
    if (node) node->setGlobalZOrder(kExitPopupGlobalZ);
}

stage::Sprite* makeButton(stage::Node* panel, const char* text, float x, float y) {
    stage::Sprite* button = createSprite(panel, "Exit_PopupBtn.png", designPosition(x, y));
    raise(button);
    const stage::Size size = button->getContentSize();
    // A child of the button, so the text goes along when update moves No.
    stage::Label* label = createLabel(button, text, "arialbd_0.ttf", size.width / 2, 10 + size.height / 2, 40,
                                      stage::Color4B{255, 255, 255, 255}, -1);
    label->enableOutline(stage::Color4B{0, 0, 0, 255}, 2);
    raise(label);
    return button;
}

}  // namespace

ExitPopUp* ExitPopUp::create() {
    return finishCreate(new ExitPopUp());
}

// Clears the global only if it still holds this popup's button, so that a button registered by
// another popup stays in place.
ExitPopUp::~ExitPopUp() {
    // The global only ever points at a button of a popup that is up.
    if (MoreBTNExit == m_more) MoreBTNExit = nullptr;
}

bool ExitPopUp::init() {
    if (!stage::Layer::init()) return false;
    setName("ExitPopUp");
    demoClass::VEKPromotion_ShowHomeScreenPopup(false);
    demoClass::VEKPromotion_HideMoreButton();

    const stage::Size win = winSize();
    const bool portrait = win.width < win.height;

    dimmer = stage::Sprite::create("Complete_PopupBg.png");
    dimmer->setPosition(portrait ? stage::Vec2{win.width / 2, win.height / 2 + 40} : winCenter());
    raise(dimmer);
    addChild(dimmer, 0);

    // Frame, buttons and question hang on one panel, so that portrait can shift and enlarge them
    // together. onTouchesBegan therefore tests touches in the panel's space.
    panel = stage::Layer::create();
    if (portrait) {
        panel->setPosition(-600, -270);
        panel->setScale(1.2f);
    } else {
        panel->setPosition(0, -20);
    }
    addChild(panel, 0);

    frame = createSprite(panel, "Exit_Popup.png", designPosition(884, 576));
    raise(frame);
    yesButton = makeButton(panel, "Yes", 745, 520);
    noButton = makeButton(panel, "No", 887, 520);

    const stage::Vec2 q = designPosition(881, 600);
    question = createLabel(panel, "Are You Sure You Want To Exit?", "arialbd_0.ttf", q.x, q.y, 30,
                           stage::Color4B{255, 255, 255, 255}, -1);
    question->setDimensions(400, 200);
    question->setAlignment(stage::TextHAlignment::Center, stage::TextVAlignment::Center);
    raise(question);

    keyListener = addKeyListener(this);
    scheduleOnce([this](float) { EnableKeyBack(); }, "EnableKeyBack", 1.0f);

    touchListener = stage::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](stage::Touch* t, stage::Event* e) { return onTouchesBegan(t, e); };
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);

    // The level button switched the dispatcher off while it animated.
    dispatcher()->setEnabled(true);
    return true;
}

void ExitPopUp::EnableKeyBack() {
    keyListener->setEnabled(true);
}

void ExitPopUp::onKeyReleased(stage::KeyCode, stage::Event*) {}

// Visits the node before its children; a null node ends the walk.
void ExitPopUp::pauseRecursive(stage::Node* node, bool pause) {
    if (!node) return;
    if (pause) {
        node->pause();
    } else {
        node->resume();
    }
    // A copy: nothing here changes the children, but the walk must not depend on it.
    const std::vector<stage::Node*> children = node->getChildren();
    for (stage::Node* child : children) pauseRecursive(child, pause);
}

// Starts one level above the popup's parent if there is one, so that the parent's siblings freeze
// too. The popup lies below the same node and is frozen with the rest; PauseMethod wakes it
// afterwards. Without a parent nothing happens.
void ExitPopUp::PauseAllActivity() {
    stage::Node* parent = getParent();
    if (!parent) return;
    if (parent->getParent()) pauseRecursive(parent->getParent(), true);
    pauseRecursive(parent, true);
}

// One walk from the topmost node that PauseAllActivity started at is enough, since it reaches the
// parent as well. The popup must still be attached when this is called.
void ExitPopUp::ResumeAllActivity() {
    stage::Node* parent = getParent();
    if (!parent) return;
    pauseRecursive(parent->getParent() ? parent->getParent() : parent, false);
}

void ExitPopUp::PauseMethod() {
    PauseAllActivity();
    if (getParent()) getParent()->pause();
    // The freeze has just caught the popup too; without this its own timers and touch listener
    // would stay paused.
    resume();

    // Made after the freeze, so that the walk does not reach it.
    MoreAppBTNCommon* more = MoreAppBTNCommon::create();
    m_more = more;
    MoreBTNExit = more;
    if (more) {
        panel->addChild(more, 100);
        more->button->setPosition(1020, 520);
        more->button->setGlobalZOrder(kExitPopupGlobalZ);
    }

    scheduleUpdate();
    m_pausedEffects = stage::AudioEngine::instance().pauseAllEffects();
}

void ExitPopUp::ResumeMethod() {
    ResumeAllActivity();
    if (getParent()) getParent()->resume();
}

// Runs each frame, so No follows when the promotion button appears or disappears. With a design
// scale of 1, No stands at x 887 beside a visible button and at 887 + 140 = 1027 without one,
// close to the 1020 where PauseMethod puts that button. With no button registered, both stay where
// init placed them.
void ExitPopUp::update(float) {
    if (!MoreBTNExit || !MoreBTNExit->button) return;
    yesButton->setPosition(designPosition(745, 520));
    if (MoreBTNExit->button->isVisible()) {
        noButton->setPosition(designPosition(887, 520));
    } else {
        noButton->setPosition(887 * designScaleX() + 140, 520 * designScaleY());
    }
}

bool ExitPopUp::onTouchesBegan(stage::Touch* touch, stage::Event*) {
    // Yes and No are children of the panel, so the point must be in its space to match their
    // boxes, whatever the panel's offset and scale.
    const stage::Vec2 p = panel->convertToNodeSpace(touch->getLocation());
    if (yesButton->getBoundingBox().containsPoint(p) && yesButton->getNumberOfRunningActions() == 0) {
        press(yesButton, &ExitPopUp::yesAction);
    } else if (noButton->getBoundingBox().containsPoint(p) && noButton->getNumberOfRunningActions() == 0) {
        press(noButton, &ExitPopUp::noAction);
    }
    // True even when neither button is hit: the listener swallows touches, so a tap beside the
    // buttons goes no further.
    return true;
}

void ExitPopUp::press(stage::Sprite* button, void (ExitPopUp::*action)()) {
    TapEffect(button);
    TapButtonSound();
    // Off during the wait below, so that a second tap cannot start the other answer as well.
    touchListener->setEnabled(false);
    dimmer->runAction(stage::Sequence::create(
        stage::DelayTime::create(0.4f), stage::CallFunc::create([this, action] { (this->*action)(); })));
}

void ExitPopUp::yesAction() {
    // The scene left stays silent for good: what the popup paused is stopped,
    // so that a later popup's No resumes only its own scene's sounds (a
    // looping alarm would otherwise ring on in another scene).
    for (unsigned id : m_pausedEffects) stage::AudioEngine::instance().stopEffect(id);
    m_pausedEffects.clear();
    // ResumeMethod would set the parent's update going again; taking it off the schedule first
    // keeps it from running in the 0.1 s before the scene is replaced.
    if (getParent()) getParent()->unscheduleUpdate();
    touchListener->setSwallowTouches(false);
    touchListener->setEnabled(true);
    ResumeMethod();
    scheduleOnce(
        [](float) {
            demoClass::Show_Banner();
            demoClass::ShowFullScreenAd();
            stage::Director::getInstance()->replaceScene(LevelScreen::createScene(),
                                                         stage::Transition::fade(0.1f));
        },
        "LeaveForLevelScreen", 0.1f);
}

void ExitPopUp::noAction() {
    stage::AudioEngine::instance().resumeAllEffects();
    touchListener->setSwallowTouches(false);
    touchListener->setEnabled(true);
    // Must come before removeFromParent: ResumeMethod reaches the scene through getParent(), which
    // a detached popup no longer has.
    ResumeMethod();
    removeFromParent();
}

void openExitPopupFromLevelButton(stage::Node* scene, stage::Node* levelButton,
                                  void (*afterPause)(ExitPopUp*)) {
    TapSound();
    // Keeps a second tap during the press from opening a second popup.
    dispatcher()->setEnabled(false);
    // The press is relative: a button drawn at another scale (the unsquashed
    // frame's BtnScaleY) comes back to that scale, not to 1.
    const float sx = levelButton->getScaleX();
    const float sy = levelButton->getScaleY();
    // A button at scale 0.8 goes to 0.7 and back to 0.8.
    levelButton->runAction(stage::Sequence::create(stage::ScaleTo::create(0.15f, sx - 0.1f, sy - 0.1f),
                                                   stage::ScaleTo::create(0.15f, sx, sy),
                                                   stage::CallFunc::create([scene, afterPause] {
                                                       // On again before the popup is created, so that
                                                       // input comes back even if create returns null.
                                                       dispatcher()->setEnabled(true);
                                                       ExitPopUp* popup = ExitPopUp::create();
                                                       if (!popup) return;
                                                       scene->addChild(popup, kExitPopupZ);
                                                       popup->PauseMethod();
                                                       if (afterPause) afterPause(popup);
                                                   })));
}
