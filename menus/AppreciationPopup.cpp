/*
 * Builds the reward popup and runs it in two stages, told apart by the scale of `panel`: 0 while
 * the character waits for the high-five, 1 once the praise is shown. init() places everything and
 * lets the character rise. A touch on the hand goes to highFive(), which records the result and
 * sends the character away; the last action of that chain calls revealPanel(). From then on
 * touches go to the replay and menu buttons, which lead out of the popup. `appreciationNumber`,
 * drawn once in init(), ties together the text, the voice file and the stored result.
 */
#include "menus/AppreciationPopup.h"

#include "app/Globals.h"
#include "app/demoClass.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/ActivityScene.h"
#include "menus/AppreciationScreen.h"
#include "menus/LevelScreen.h"
#include "menus/ScreenListeners.h"
#include "menus/ScreenSetup.h"
#include "toolkit/ArtAhead.h"
#include "toolkit/DesignScale.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/SceneHelpers.h"

namespace {

// The popup's art, in one place for the popup and for asking for it ahead.
constexpr const char* kDimmer = "WUOT_clock_black_bg.png";
constexpr const char* kRays = "POP_Rays.png";
constexpr const char* kPanelBack = "POP_back.png";
constexpr const char* kReplayButton = "POP_Replay.png";
constexpr const char* kMenuButton = "POP_menu.png";
constexpr const char* kCharacterJson = "HI_FI.json";
constexpr const char* kCharacterAtlas = "HI_FI.atlas";

stage::EventDispatcher* dispatcher() {
    return stage::Director::getInstance()->getEventDispatcher();
}

// One press of a panel button: down to 0.8 and back, bouncing.
stage::ActionInterval* pressBounce() {
    // Lasts 0.2 s + 0.1 s = 0.3 s, the same as the delay before the replay in onTouchesBegan(); a
    // longer bounce would be cut short there.
    return stage::EaseBounceInOut::create(
        stage::Sequence::create(stage::ScaleTo::create(0.2f, 0.8f), stage::ScaleTo::create(0.1f, 1.0f)));
}

}  // namespace

// The order matters beyond this file: text N goes with "AppreciationBigText_N.mp3" here and with
// "Appreciation_Text_N.png" on the weekly screen. Moving an entry would make the voice and results
// already stored disagree with the text. Another count also needs the 20 in init() changed.
const std::array<const char*, 20> AppreciationPopup::kAppreciationTexts = {"Super Work!",
                                                                           "Magnificent",
                                                                           "That's The Best",
                                                                           "Outstanding work",
                                                                           "Wonderful!",
                                                                           "Bingo!",
                                                                           "Hip, Hip, Hooray!",
                                                                           "You are genious!",
                                                                           "I am proud of you!",
                                                                           "Incredible!",
                                                                           "Spectacular",
                                                                           "Remarkable",
                                                                           "Fantastic",
                                                                           "Good Job!",
                                                                           "Well Done",
                                                                           "Nice Work",
                                                                           "Brilliant",
                                                                           "Way to go!",
                                                                           "Bravo!",
                                                                           "Hooray for you!"};

// Uses the same constants that init() loads, so a picture added to the popup belongs in this list
// too. The hint asks for its own art.
void AppreciationPopup::askForArtAhead(ArtAhead& art) {
    for (const char* file : {kDimmer, kRays, kPanelBack, kReplayButton, kMenuButton}) art.addPicture(file);
    art.addSkeleton(kCharacterJson, kCharacterAtlas);
    HintAnimation::askForArtAhead(art);
}

AppreciationPopup* AppreciationPopup::create() {
    return finishCreate(new AppreciationPopup());
}

// --- set-up ------------------------------------------------------------------

bool AppreciationPopup::init() {
    if (!stage::Layer::init()) return false;
    // Has no picture of its own; RandomAnimation() hands it to ExpressionVoice().
    timerNode = stage::Sprite::create();
    addChild(timerNode);

    beginScreen(this, {.name = "AppreciationPopup", .screenName = "Rovantis : AppreciationPopup"});

    dimmer = stage::Sprite::create(kDimmer);
    dimmer->setPosition(winCenter());
    addChild(dimmer, 0);

    panel = stage::Layer::create();
    // Scale 0 hides the panel with all its children. It is also the mark onTouchesBegan() reads,
    // so the buttons cannot be pressed until revealPanel() sets it to 1.
    panel->setScale(0);
    addChild(panel);
    rays = createSprite(panel, kRays, designPosition(363, 661));
    panelBack = createSprite(panel, kPanelBack, designPosition(391, 678));

    // The remainder is 0 to 19; adding 1 keeps 0 free, which the weekly screen reads as "no
    // result". Example: a draw of 37 gives 17 + 1 = 18, and index 17 holds "Way to go!".
    appreciationNumber = static_cast<int>(stage::random32() % 20) + 1;

    const stage::Vec2 textAt = designPosition(381, 738);
    textLabel = stage::Label::createWithTTF(kAppreciationTexts[static_cast<size_t>(appreciationNumber - 1)],
                                            "annoyingkettle.ttf", 50);
    textLabel->setTextColor(stage::Color4B{0, 0, 0, 255});
    textLabel->setPosition(textAt);
    // Has its own zero scale, apart from the panel's, so that revealPanel() can make the text grow
    // after the panel is there.
    textLabel->setScale(0);
    panel->addChild(textLabel);

    replayButton = createSprite(panel, kReplayButton, designPosition(329, 520));
    menuButton = createSprite(panel, kMenuButton, designPosition(453, 520));
    menuButton->runAction(stage::RepeatForever::create(stage::EaseBounceInOut::create(
        stage::Sequence::create(stage::ScaleTo::create(0.5f, 1.1f), stage::ScaleTo::create(0.5f, 1.0f)))));
    rays->runAction(stage::RepeatForever::create(stage::RotateTo::create(1.0f, 720)));

    hint = HintAnimation::create();
    // The high z keeps the hint above the dimmer, panel and character. The popup also works
    // without a hint, so each use checks the pointer first.
    if (hint) addChild(hint, 100001);

    character = stage::SkeletonAnimation::createWithJsonFile(kCharacterJson, kCharacterAtlas);
    addChild(character);
    const stage::Vec2 place{166 * designScaleX(), -430 * designScaleY()};
    // Starts 2000 below its place and rises in 1 s. While that move runs the character has a
    // running action, which onTouchesBegan() takes as "not yet". The hint blinks on arrival at
    // (350, 252), inside kHighFiveRect (x 292 to 442, y 218 to 368).
    character->setPosition(place.x, place.y - 2000);
    character->setScale(-1.3f, 1.3f);
    character->setAnimation(1, "Hi_Fi_Step_1", false);
    character->addAnimation(1, "Hi_Fi_Step_2_EB", false);
    character->runAction(stage::Sequence::create(
        stage::EaseBackInOut::create(stage::MoveTo::create(1.0f, place)), stage::CallFunc::create([this] {
            if (hint) hint->BlinkHint({350, 252});
        })));

    idleAnimations = {"Hi_Fi_Step_2", "Hi_Fi_Step_2_EB"};
    // highFive() stops this by the same key, so the two strings must match.
    schedule([this](float) { RandomAnimation(); }, "RandomAnimation");

    keyListener = addKeyListener(this);
    scheduleOnce([this](float) { EnabledKeyBack(); }, "EnabledKeyBack", 1.0f);

    touchListener = addTouchListener(this);
    // An activity's level button may have left the dispatcher off.
    dispatcher()->setEnabled(true);
    scheduleUpdate();

    // Those four scenes keep their layer unsquashed.
    if (LevelSelection >= 40 && LevelSelection <= 43) setScaleY(0.8f);
    return true;
}

// --- the character ---------------------------------------------------------------

void AppreciationPopup::RandomAnimation() {
    queueRandomIdle(character, idleAnimations, {"Hi_Fi_Step_2", "Hi_Fi_Step_2_EB", "Hi_Fi_Step_2"});
    ExpressionVoice(character, "Dressup_", timerNode);
}

// --- touch ------------------------------------------------------------------------

bool AppreciationPopup::onTouchesBegan(stage::Touch* touch, stage::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    // The exact comparison holds because this class sets the panel's scale straight to 0 or 1 and
    // never animates it.
    if (panel->getScale() != 1.0f) {
        if (kHighFiveRect.containsPoint(touchPoint) && character->getNumberOfRunningActions() == 0 &&
            character->getOpacity() == 255)
            highFive();
        return true;
    }

    // The buttons are children of the panel, so their boxes are in panel coordinates; `touchPoint`
    // is in the layer's.
    const stage::Vec2 p = panel->convertToNodeSpace(touch->getLocation());
    if (replayButton->getBoundingBox().containsPoint(p)) {
        // Comes before the tap sound, which would otherwise be silenced with the rest.
        stage::AudioEngine::instance().stopAllEffects();
        replayButton->runAction(pressBounce());
        Tap_Sound();
        // Off for the 0.3 s until the replay, so a second tap cannot press either button in
        // between.
        DisableTouch();
        DisableKeyBack();
        scheduleOnce([](float) { LevelScreen::replacePlayarea(); }, "Replay", 0.3f);
    } else if (menuButton->getBoundingBox().containsPoint(p)) {
        TapSound();
        // Blocks input everywhere, not just here, for the 0.15 s + 0.15 s of the press, so a
        // second tap cannot start another scene change. The callback must switch it on again,
        // since the dispatcher outlives this scene.
        dispatcher()->setEnabled(false);
        menuButton->runAction(
            stage::Sequence::create(stage::ScaleTo::create(0.15f, 0.9f), stage::ScaleTo::create(0.15f, 1.0f),
                                    stage::CallFunc::create([] {
                                        dispatcher()->setEnabled(true);
                                        demoClass::ShowFullScreenAd();
                                        stage::Director::getInstance()->replaceScene(
                                            LevelScreen::createScene(), stage::Transition::fade(0.1f));
                                    })));
    }
    return true;
}

// The result is stored here and not when the popup opens: without a high-five the day's record
// stays as it was. Touch is off from here until revealPanel().
void AppreciationPopup::highFive() {
    if (hint) hint->HideHint();
    AppreciationScreen::UpdateActivity(LevelSelection, appreciationNumber);
    stage::AudioEngine::instance().playEffect("hificlapppp.mp3");
    // 254 marks the high-five as given, so it counts once.
    character->setOpacity(254);
    character->runAction(stage::DelayTime::create(3.0f));
    // Without this, idle animations would go on being queued on track 1, where the clap is about
    // to play.
    unschedule("RandomAnimation");
    character->setAnimation(1, "Hi_Fi_Step_3", false);
    DisableTouch();
    // Waits for the clap's own length, then sinks by the same 2000 it rose, and only then opens
    // the panel.
    character->runAction(
        stage::Sequence::create(stage::DelayTime::create(character->getAnimationDuration("Hi_Fi_Step_3")),
                                stage::EaseBackInOut::create(stage::MoveBy::create(1.0f, {0, -2000})),
                                stage::CallFunc::create([this] { revealPanel(); })));
}

// Touch comes back in the same call that sets the scale to 1, so the next touch already goes to
// the buttons and a second high-five is impossible.
void AppreciationPopup::revealPanel() {
    EnableTouch();
    panel->setScale(1.0f);
    // Copied so that the callback carries the number itself and needs no `this`. The voice starts
    // after 0.2 + 0.4 + 0.1 = 0.7 s, when the text has settled at full size.
    const int number = appreciationNumber;
    textLabel->runAction(stage::Sequence::create(
        stage::ScaleTo::create(0.2f, 1.5f), stage::ScaleTo::create(0.4f, 0.6f),
        stage::ScaleTo::create(0.1f, 1.0f), stage::CallFunc::create([number] {
            stage::AudioEngine::instance().playEffect("AppreciationBigText_" + std::to_string(number) +
                                                      ".mp3");
        })));
}

void AppreciationPopup::onTouchesMoved(stage::Touch* touch, stage::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
}

void AppreciationPopup::onTouchesEnded(stage::Touch* touch, stage::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
}

// Does nothing, so this handler gives the back key no way round the high-five.
void AppreciationPopup::onKeyReleased(stage::KeyCode, stage::Event*) {}

// --- switches --------------------------------------------------------------------

void AppreciationPopup::EnabledKeyBack() {
    keyListener->setEnabled(true);
}

void AppreciationPopup::DisableKeyBack() {
    keyListener->setEnabled(false);
}

void AppreciationPopup::EnableTouch() {
    touchListener->setEnabled(true);
}

// Switches only the popup's own listener, unlike the dispatcher switch used for the menu button.
void AppreciationPopup::DisableTouch() {
    touchListener->setEnabled(false);
}

void AppreciationPopup::Tap_Sound() {
    stage::AudioEngine::instance().playEffect("Other button.mp3");
}
