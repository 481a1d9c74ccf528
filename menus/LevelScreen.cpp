/*
 * Shows the activities as picture tiles on a strip that scrolls sideways, and starts the one
 * tapped. A touch that hardly moves sideways is a tap: onTouchesEnded finds the tile, sets the
 * global LevelSelection and, after the press animation, calls replacePlayarea for a numbered
 * activity or openNamedScene for a named one. ScrollPosition is a global too, so the strip comes
 * back where it was left. Input is off for the first 1.6 s, and again from the moment a way out is
 * chosen.
 */
#include "menus/LevelScreen.h"

#include <string>

#include "app/Globals.h"
#include "app/WeeklyRecord.h"
#include "app/demoClass.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "menus/ActivityRegistry.h"
#include "menus/ActivityScene.h"
#include "menus/AppreciationScreen.h"
#include "menus/MainScreen.h"
#include "menus/MoreAppBTNCommon.h"
#include "menus/ScreenListeners.h"
#include "menus/ScreenSetup.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

namespace {

stage::EventDispatcher* dispatcher() {
    return stage::Director::getInstance()->getEventDispatcher();
}

// Down to 0.8, back to 1, a short wait, then `then`; bouncing.
stage::Action* pressThen(std::function<void()> then) {
    // The easing spans all 0.6 s (0.2 + 0.1 + 0.3), the wait included; the callback stands outside
    // it and runs when that time is over.
    return stage::Sequence::create(stage::EaseBounceInOut::create(stage::Sequence::create(
                                       stage::ScaleTo::create(0.2f, 0.8f), stage::ScaleTo::create(0.1f, 1.0f),
                                       stage::DelayTime::create(0.3f))),
                                   stage::CallFunc::create(std::move(then)));
}

// The class of the running scene: every scene names its main layer after it.
std::string runningLayerName() {
    // The first child with a name wins, so a named node added to the scene ahead of the main layer
    // would be taken for it. Empty if no scene runs or no child has a name.
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    if (!scene) return {};
    for (stage::Node* child : scene->getChildren())
        if (!child->getName().empty()) return child->getName();
    return {};
}

}  // namespace

// --- the activity table and the reminder ------------------------------------------

void LevelScreen::replacePlayarea() {
    // A number in range picks the activity from the table. With any other value, such as the 0 a
    // named tile sets, the running scene is built anew by the name of its layer.
    const bool numbered = LevelSelection >= kFirstActivityNumber && LevelSelection <= kLastActivityNumber;
    ActivitySceneFactory factory =
        numbered ? activityFactory(LevelSelection) : namedSceneFactory(runningLayerName());
    // Without a factory or a scene the current screen simply stays.
    if (!factory) return;
    stage::Scene* scene = factory();
    if (!scene) return;
    // Activity 18 is the one that comes in without the wipe.
    if (LevelSelection == 18) {
        stage::Director::getInstance()->replaceScene(scene);
    } else {
        stage::Director::getInstance()->replaceScene(scene, stage::Transition::radialWipe(1.0f));
    }
}

void LevelScreen::openNamedScene(const std::string& name) {
    ActivitySceneFactory factory = namedSceneFactory(name);
    if (!factory) return;
    if (stage::Scene* scene = factory())
        stage::Director::getInstance()->replaceScene(scene, stage::Transition::radialWipe(1.0f));
}

// Picks one line at random; activities 11, 28 and 29 leave out "She is waiting". For r = 6 they
// get 6 % 3 = 0, the first of three, while the others get 6 % 4 = 2, the third of four.
void LevelScreen::idleVocal() {
    const uint32_t r = stage::random32();
    const char* line = nullptr;
    if (LevelSelection == 11 || LevelSelection == 28 || LevelSelection == 29) {
        static const char* const kThree[] = {"Hey still more activities to go.mp3", "Hey where are you_.mp3",
                                             "Still more things are left.mp3"};
        line = kThree[r % 3];
    } else {
        static const char* const kFour[] = {"She is waiting ,where are you_.mp3",
                                            "Hey still more activities to go.mp3", "Hey where are you_.mp3",
                                            "Still more things are left.mp3"};
        line = kFour[r % 4];
    }
    PlayVocal(line);
}

// --- set-up ------------------------------------------------------------------------

stage::Scene* LevelScreen::createScene() {
    return stage::sceneWith<LevelScreen>();
}

LevelScreen* LevelScreen::create() {
    return finishCreate(new LevelScreen());
}

bool LevelScreen::init() {
    if (!stage::Layer::init()) return false;
    beginScreen(this, {.name = "LevelScreen", .screenName = "Rovantis : LevelScreen"});

    stage::AudioEngine::instance().playBackgroundMusic("level screen.mp3", true);
    scheduleOnce([](float) { demoClass::VEKPromotion_ShowMoreButton(); }, "ShowMoreButton", 1.0f);

    background = addScreenBackground(this, "LevelScreen_BG_Ipad.png");
    // This moves nothing: onTouchesBegan refuses touches while the background has a running
    // action, so the wait serves as a lock for the entry time.
    background->runAction(stage::DelayTime::create(1.6f));

    homeButton = createSprite(this, "Level_Home.png", designPosition(59, 951.0f + I5_Width), 0);
    calendarButton = createSprite(this, "Calendar.png", designPosition(159, 951.0f + I5_Width), 0);

    strip = stage::Layer::create();
    // Where the strip stood at the end of the last touch, saved by onTouchesEnded.
    strip->setPosition(ScrollPosition);
    addChild(strip, 1);
    // 8 columns of 6 places, filled from the top down and then to the right. Activity 8 has index
    // 7, so column 1, second place: x 108 + 230 = 338, y 667.
    for (int c = 0; c < 8; ++c)
        for (float y : {816.0f, 667.0f, 523.0f, 375.0f, 229.0f, 83.0f})
            tilePositions.push_back({108.0f + 230.0f * static_cast<float>(c), y});
    for (int n = 1; n <= 43; ++n) {
        tiles.push_back(createSprite(strip, "LevelScreen_Item_" + std::to_string(n) + ".png",
                                     tilePositions[static_cast<size_t>(n - 1)]));
    }
    for (const std::string& name : namedScenes()) {
        // Named scenes take the places after the 43 numbered ones. Of 48 places 5 are left, so a
        // sixth name gets no tile.
        const size_t place = tiles.size() + namedTiles.size();
        if (place >= tilePositions.size()) break;
        namedTiles.emplace_back(
            name, createSprite(strip, "LevelScreen_Item_" + name + ".png", tilePositions[place]));
    }

    keyListener = addKeyListener(this);
    scheduleOnce([this](float) { EnableKeyBack(); }, "EnableKeyBack", 1.0f);

    touchListener = addTouchListener(this);
    scheduleUpdate();

    if (isIphone5) {
        // The layer is squashed to 0.8 of its height and the background stretched by 1.25 to make
        // up for it: 0.8 x 1.25 = 1.
        setScaleY(0.8f);
        background->setScaleY(1.25f);
    }

    moreButton = MoreAppBTNCommon::create();
    if (moreButton) {
        addChild(moreButton, 100);
        moreButton->button->setPosition(winSize().width - 100, winSize().height + 5);
    }

    // This stops the whole dispatcher, not just this screen's listeners, so EntryDone has to
    // switch it on again. Its 1.6 s match the background's wait above.
    dispatcher()->setEnabled(false);
    scheduleOnce(
        [](float) {
            dispatcher()->setEnabled(true);
            demoClass::Show_Banner();
        },
        "EntryDone", 1.6f);
    return true;
}

// --- touch began ------------------------------------------------------------------

bool LevelScreen::onTouchesBegan(stage::Touch* touch, stage::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    // False turns the touch away, so no drag starts from it; the two buttons below do the same
    // once they have been pressed.
    if (background->getNumberOfRunningActions() > 0) return false;
    if (homeButton->getBoundingBox().containsPoint(touchPoint)) {
        leaveBy(homeButton, &MainScreen::createScene);
        return false;
    }
    if (calendarButton->getBoundingBox().containsPoint(touchPoint)) {
        leaveBy(calendarButton, &AppreciationScreen::createScene);
        return false;
    }
    touchBeganPoint = touchPoint;
    // Keeps the strip under the finger. With the strip at x -300 and the touch at 500 the offset
    // is -800, so a move to 450 puts the strip at -350.
    dragOffset = strip->getPosition() - touchPoint;
    return true;
}

// The next scene is built only when the press animation has ended, which is why a function is
// passed and not a scene.
void LevelScreen::leaveBy(stage::Sprite* button, stage::Scene* (*next)()) {
    demoClass::VEKPromotion_HideMoreButton();
    button->runAction(pressThen([next] {
        stage::Director::getInstance()->replaceScene(next(), stage::Transition::radialWipe(1.0f));
    }));
    switchInputOff();
    TapSound();
}

// Keeps a second tap or the back key from starting another scene change during the press. The
// timer that enables the back key fires at 1.0 s, before input opens at 1.6 s, so it cannot undo
// this.
void LevelScreen::switchInputOff() {
    touchListener->setEnabled(false);
    keyListener->setEnabled(false);
}

// --- touch moved ------------------------------------------------------------------

void LevelScreen::onTouchesMoved(stage::Touch* touch, stage::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    const float x = touchPoint.x + dragOffset.x;
    // A position outside the limits is ignored, not clamped: the strip stays at the last x that
    // was accepted.
    if (x >= kStripMinX && x <= kStripMaxX) strip->setPositionX(x);
}

// --- touch ended ------------------------------------------------------------------

void LevelScreen::onTouchesEnded(stage::Touch* touch, stage::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    ScrollPosition = strip->getPosition();
    const float dx = touchBeganPoint.x - touchPoint.x;
    // Only the sideways distance counts. From the threshold on, in either direction, the touch was
    // a scroll and opens nothing.
    if (dx >= kScrollThreshold || dx <= -kScrollThreshold) return;

    // The tiles are children of the strip, so the point must be in its space, which takes the
    // scrolling into account.
    const stage::Vec2 p = strip->convertToNodeSpace(touch->getLocation());
    for (int n = 1; n <= 43; ++n) {
        stage::Sprite* tile = tiles[static_cast<size_t>(n - 1)];
        if (!tile->getBoundingBox().containsPoint(p)) continue;

        if (!isActivityRegistered(n)) {
            // Switching input off for a scene that will never come would leave the screen dead.
            stage::logError("level screen", "activity " + std::to_string(n) + " has no scene in this build");
            return;
        }
        // Set before the press starts, because replacePlayarea reads it when the animation is
        // over.
        LevelSelection = n;
        pressTile(tile, [] { LevelScreen::replacePlayarea(); });
        return;
    }
    for (const auto& [name, tile] : namedTiles) {
        if (!tile->getBoundingBox().containsPoint(p)) continue;
        // No number: the popup's writer stores nothing for 0, and its replay
        // restarts the scene by its name.
        LevelSelection = 0;
        // The callback holds its own copy of the name and does not depend on namedTiles.
        pressTile(tile, [name] { LevelScreen::openNamedScene(name); });
        return;
    }
}

void LevelScreen::pressTile(stage::Sprite* tile, std::function<void()> then) {
    demoClass::VEKPromotion_HideMoreButton();
    tile->runAction(pressThen(std::move(then)));
    switchInputOff();
    // Added to the strip, because the tile's position is given in the strip's space.
    addSparkle(strip, tile->getPosition());
}

// --- keys ---------------------------------------------------------------------------

void LevelScreen::onKeyReleased(stage::KeyCode key, stage::Event*) {
    // Back leaves at once, with no press animation, and cuts off effects still sounding; other
    // keys do nothing.
    if (key != stage::KeyCode::Back) return;
    switchInputOff();
    stage::AudioEngine::instance().stopAllEffects();
    stage::Director::getInstance()->replaceScene(MainScreen::createScene(),
                                                 stage::Transition::radialWipe(1.0f));
}

void LevelScreen::EnableKeyBack() {
    keyListener->setEnabled(true);
}
