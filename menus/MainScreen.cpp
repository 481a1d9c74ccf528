/*
 * Builds the home screen in init and then runs it from timers and a single touch handler. The
 * sprites are made first, because the entrance actions, the listeners and the frame timers all
 * work on them. A touch-down is turned into the layer's own coordinates and tested against one
 * target after another, and the first hit takes it. Repeated taps are held off by state kept on
 * the nodes themselves: the title's opacity, and the count of running actions on the toys, the
 * character and the cat. The play button ends the screen by switching input off and replacing the
 * scene half a second later.
 */
#include "menus/MainScreen.h"

#include "app/GameConfig.h"
#include "app/Globals.h"
#include "app/WeeklyRecord.h"
#include "app/demoClass.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "menus/ActivityScene.h"
#include "menus/GrownUpsGate.h"
#include "menus/LevelScreen.h"
#include "menus/MoreAppBTNCommon.h"
#include "menus/ScreenListeners.h"
#include "menus/ScreenSetup.h"
#include "toolkit/Captions.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

namespace {

stage::EventDispatcher* dispatcher() {
    return stage::Director::getInstance()->getEventDispatcher();
}

stage::AudioEngine& audio() {
    return stage::AudioEngine::instance();
}

// Press of a switch or the play button: 0.8, then 1, bouncing.
stage::ActionInterval* pressBounce() {
    // The ease wraps the whole sequence, so one bounce curve is spread over 0.2 + 0.1 = 0.3 s.
    return stage::EaseBounceInOut::create(
        stage::Sequence::create(stage::ScaleTo::create(0.2f, 0.8f), stage::ScaleTo::create(0.1f, 1.0f)));
}

// Pops in after `wait`, then pulses for ever.
void popInAndPulse(stage::Node* node, float wait) {
    // Scale 0 keeps the node unseen until it grows. The wait lies inside the ease, so the curve
    // covers wait + 0.2 s, which is 1.7 s for a wait of 1.5. One pulse takes 0.3 + 0.2 + 2.0 = 2.5
    // s.
    node->setScale(0);
    node->runAction(stage::Sequence::create(
        stage::EaseBounceInOut::create(
            stage::Sequence::create(stage::DelayTime::create(wait), stage::ScaleTo::create(0.2f, 1.0f))),
        stage::RepeatForever::create(
            stage::Sequence::create(stage::EaseBounceInOut::create(stage::ScaleTo::create(0.3f, 0.8f)),
                                    stage::ScaleTo::create(0.2f, 1.0f), stage::DelayTime::create(2.0f)))));
}

// The box is in the parent's coordinates, so p must be in the layer's space and the node a direct
// child of the layer. A node that was not created counts as missed.
bool hits(stage::Node* node, const stage::Vec2& p) {
    return node && node->getBoundingBox().containsPoint(p);
}

// The idle list's first two names follow the random pick: first, second, first.
const char* captionsPicture() {
    return Captions::instance().isEnabled() ? "CaptionsOn.png" : "CaptionsOff.png";
}

void queueIdle(stage::SkeletonAnimation* skeleton, const std::vector<std::string>& idle) {
    // Both idle[0] and idle[1] are read below, so a shorter list must stop here. With the lists of
    // createSkeletons the order is Idle, Idle_EB, Idle.
    if (idle.size() < 2) return;
    queueRandomIdle(skeleton, idle, {idle[0], idle[1], idle[0]});
}

}  // namespace

stage::Scene* MainScreen::createScene() {
    return stage::sceneWith<MainScreen>();
}

MainScreen* MainScreen::create() {
    return finishCreate(new MainScreen());
}

// --- set-up ------------------------------------------------------------------------

bool MainScreen::init() {
    if (!stage::Layer::init()) return false;
    // These choices are globals and outlive a scene, so each new main screen starts them again
    // from 0.
    SelectedShoes = SelectedGlass = SelectedDress = SelectedHair = SelectedShocks = SelectedCap =
        SelectedHairband = 0;

    // No background is named here: createSprites adds it and keeps the pointer, which the
    // isIphone5 branch needs.
    beginScreen(this, {.name = "MainScreen", .screenName = "Quillabo : MainScreen"});

    ScrollPosition = stage::Vec2{0, 0};
    demoClass::VEKPromotion_ShowMoreButton();

    scheduleOnce(
        [](float) {
            // The music starts whatever the music switch says, as the switch only changes its
            // volume.
            audio().playBackgroundMusic("main screen.mp3", true);
            // Both beginScreen and the more-apps button's init turn this popup off during set-up.
            // The 0.7 s delay brings this call after them.
            demoClass::VEKPromotion_ShowHomeScreenPopup(true);
        },
        "StartMusic", 0.7f);

    createSprites();
    startEntrance();

    keyListener = addKeyListener(this);
    scheduleOnce([this](float) { EnableKeyBack(); }, "EnableKeyBack", 1.0f);

    touchListener = addTouchListener(this);
    // The dispatcher is shared by all scenes. If it were still off from an earlier one, the
    // listeners added here would hear nothing.
    dispatcher()->setEnabled(true);
    scheduleUpdate();

    // The skeletons must exist before the frame timer below, since RandomAnimation uses both
    // without a null check.
    createSkeletons();
    schedule([this](float) { RandomAnimation(); }, "RandomAnimation");

    // 254: the title does not answer taps until it has spoken.
    title->setOpacity(254);
    scheduleOnce([](float) { audio().playEffect("nuvelorima.mp3"); }, "TitleVoice", 1.0f);
    // onTouchesBegan asks for exactly 255, so 254 is a flag the eye does not notice. The voice
    // starts at 1 s and taps count from 5 s.
    scheduleOnce([this](float) { title->setOpacity(255); }, "TitleReady", 5.0f);

    if (isIphone5) {
        // The whole layer is squashed, and the background is stretched to make up for it: 0.8 ×
        // 1.25 = 1, so it keeps its full height.
        setScaleY(0.8f);
        background->setScaleY(1.25f);
    }

    // The splash raises this flag when the stored week differs from the present one, and has
    // itself cleared only activities 1 to 5.
    if (stage::UserDefault::instance().getBoolForKey("isResetUserInMain")) {
        // The flag stays set until the zeros are written: a process that ends
        // in these 2 s finishes the reset on its next main screen.
        touchListener->setEnabled(false);
        scheduleOnce([this](float) { MaintainUserdefault(); }, "MaintainUserdefault", 2.0f);
    }

    const stage::Vec2 link = designPosition(631, -71);
    privacyLink = stage::Label::createWithTTF("Privacy Policy", "Marker Felt.ttf", 32);
    privacyLink->enableBold();
    privacyLink->setTextColor(stage::Color4B{0, 0, 0, 255});
    privacyLink->setPosition(link);
    addChild(privacyLink, 20);

    moreButton = MoreAppBTNCommon::create();
    if (moreButton) {
        addChild(moreButton, 100);
        // The button parks itself far outside the window, so without a position from its owner it
        // would stay out of sight even with its image loaded.
        moreButton->button->setPosition(100, 50);
    }

    // During init this layer is not in the running scene yet, so the squash has to wait for a
    // frame.
    schedule([this](float dt) { ViewScaleFirstTime(dt); }, "ViewScaleFirstTime");
    return true;
}

void MainScreen::createSprites() {
    // i5 moves pieces near the top up and some near the bottom down. With 40, the title goes from
    // 859 to 859 + 36 = 895, the voice switch from 962 to 1002 and the spinner from 194 to 194 −
    // 60 = 134.
    const float i5 = static_cast<float>(I5_Width);
    background = stage::Sprite::create("MainScreen_Bg_Ipad.png");
    background->setPosition(winCenter());
    applyBackgroundRule(background);
    addChild(background, 0);

    // The last argument is the depth: 0 lies at the back, 2 before it, the skeletons stand at 4,
    // pieces at 6 pass in front of them, and the title and controls are at 12.
    createSprite(this, "MainScreen_Objects_7.png", designPosition(502, 653), 0);
    createSprite(this, "MainScreen_Objects_12.png", designPosition(227, 794), 0);
    createSprite(this, "MainScreen_Radio.png", designPosition(458, 524), 0);
    createSprite(this, "MainScreen_Objects_6.png", designPosition(393, 484), 0);
    createSprite(this, "MainScreen_Objects_11.png", designPosition(661, 514), 2);
    jumper = createSprite(this, "MainScreen_Objects_10.png", designPosition(686, 368), 2);
    createSprite(this, "MainScreen_Objects_8.png", designPosition(175, 540), 0);
    createSprite(this, "MainScreen_Objects_9.png", designPosition(77, 400), 2);
    spinner = createSprite(this, "MainScreen_Objects_1.png", designPosition(416, 194 - 1.5f * i5), 2);
    rocker = createSprite(this, "MainScreen_Objects_2.png", designPosition(247, 102 - i5), 6);
    createSprite(this, "MainScreen_Objects_3.png", designPosition(744, 327), 2);
    createSprite(this, "MainScreen_Objects_3.png", designPosition(546, 490), 0);
    createSprite(this, "MainScreen_Objects_4.png", designPosition(683, 409), 0);
    for (stage::Vec2 at : {stage::Vec2{62, 128 - i5}, stage::Vec2{9, 24}, stage::Vec2{-20, 273}})
        createSprite(this, "MainScreen_Objects_5.png", designPosition(at.x, at.y), 6)->setFlippedX(true);

    title = createSprite(this, "MainScreen_Title.png", designPosition(463, 859 + 0.9f * i5), 12);
    playButton = createSprite(this, "MainScreen_Play.png", designPosition(608, 182 - 0.5f * i5), 12);
    // The picture follows the global, so a choice made earlier in this run still shows after
    // coming back.
    voiceSwitch =
        createSprite(this, isPlayVocal ? "VocalOn.png" : "VocalOff.png", designPosition(51, 962 + i5), 12);
    musicSwitch = createSprite(this, isPlayBackground ? "SoundOn.png" : "SoundOff.png",
                               designPosition(51, 870 + i5), 12);
    // Our own switch under the design's two: spoken lines shown as text.
    captionsSwitch = createSprite(this, captionsPicture(), designPosition(51, 778 + i5), 12);
}

void MainScreen::startEntrance() {
    title->setScale(0);
    // The four skews add up to zero on both axes (0.7 − 0.7 − 1.3 + 1.3 and 1.3 − 1.3 − 0.7 +
    // 0.7), so the title does not drift out of shape as they repeat.
    title->runAction(stage::Sequence::create(
        stage::DelayTime::create(0.5f),
        stage::Spawn::create(stage::RotateBy::create(1.0f, 360),
                             stage::EaseBounceInOut::create(stage::ScaleTo::create(1.0f, 1.2f))),
        stage::RepeatForever::create(stage::Sequence::create(
            stage::SkewBy::create(0.5f, 0.7f, 1.3f), stage::SkewBy::create(0.5f, -0.7f, -1.3f),
            stage::SkewBy::create(0.5f, -1.3f, -0.7f), stage::SkewBy::create(0.5f, 1.3f, 0.7f)))));
    // The title's entrance takes 0.5 + 1.0 = 1.5 s. The waits start from there and step by 0.3 s,
    // ending with the play button.
    popInAndPulse(voiceSwitch, 1.5f);
    popInAndPulse(musicSwitch, 1.8f);
    popInAndPulse(captionsSwitch, 2.1f);
    popInAndPulse(playButton, 2.4f);
}

void MainScreen::createSkeletons() {
    const float i5 = static_cast<float>(I5_Width);
    character = stage::SkeletonAnimation::createWithJsonFile("Kiroan.json", "Kiroan.atlas");
    character->setPosition(designPosition(259, 113));
    character->setScale(0.7f);
    addChild(character, 4);

    cat = stage::SkeletonAnimation::createWithJsonFile("Cat.json", "Cat.atlas");
    cat->setPosition(designPosition(155, 91 - i5));
    // The negative x scale mirrors the cat at the same size.
    cat->setScale(-0.55f, 0.55f);
    addChild(cat, 4);

    characterIdle = {"Idle", "Idle_EB", "Idle"};
    catIdle = {"Idle", "Idle_EB", "Idle"};
    // Idle and Tap share track 1, so a tap's animation takes the place of the idle one instead of
    // mixing with it.
    character->setAnimation(1, "Idle", false);
    cat->setAnimation(1, "Idle", false);
}

// --- per frame ---------------------------------------------------------------------

void MainScreen::RandomAnimation() {
    queueIdle(character, characterIdle);
    queueIdle(cat, catIdle);
}

void MainScreen::ViewScaleFirstTime(float) {
    stage::Scene* running = stage::Director::getInstance()->getRunningScene();
    if (!running || isFirstTimeScale) return;
    // The flag is a global, so it outlives this screen and keeps the squash from being done again.
    isFirstTimeScale = true;
    unschedule("ViewScaleFirstTime");
    running->setScaleY(0.91f);
    stage::UserDefault::instance().setFloatForKey("Scale_Ratio", 0.91f);
    stage::UserDefault::instance().flush();
}

void MainScreen::MaintainUserdefault() {
    stage::UserDefault& store = stage::UserDefault::instance();
    // The week is read afresh: a reset left over from an earlier run is stamped with the week in
    // which it is finished.
    store.setIntegerForKey("CurrentWeek", currentIsoWeek());
    store.flush();
    // Clearing twice does no harm, as the second pass writes the same zeros. That is why an
    // interrupted reset can simply start over.
    clearRecord(kFirstActivityNumber, kLastClearedNumber);
    store.flush();
    store.setBoolForKey("isResetUserInMain", false);
    store.flush();
    touchListener->setEnabled(true);
    keyListener->setEnabled(true);
}

// --- touch -------------------------------------------------------------------------

bool MainScreen::onTouchesBegan(stage::Touch* touch, stage::Event*) {
    // The conversion also takes out the layer's 0.8 squash, so the boxes match what is seen.
    touchPoint = convertToNodeSpace(touch->getLocation());
    const stage::Vec2& p = touchPoint;

    if (hits(privacyLink, p)) {
        openLinkBehindGrownUpsGate(this, gameConfig().privacyPolicyUrl);
    } else if (hits(voiceSwitch, p)) {
        Tap_Sound();
        voiceSwitch->runAction(pressBounce());
        isPlayVocal = !isPlayVocal;
        // This sets the volume of all effects, not of spoken lines alone.
        audio().setEffectsVolume(isPlayVocal ? 1.0f : 0.0f);
        voiceSwitch->setTexture(isPlayVocal ? "VocalOn.png" : "VocalOff.png");
    } else if (hits(musicSwitch, p)) {
        Tap_Sound();
        musicSwitch->runAction(pressBounce());
        isPlayBackground = !isPlayBackground;
        musicSwitch->setTexture(isPlayBackground ? "SoundOn.png" : "SoundOff.png");
        // Playback goes on at volume 0, so switching back on needs no restart.
        audio().setBackgroundMusicVolume(isPlayBackground ? 1.0f : 0.0f);
    } else if (hits(captionsSwitch, p)) {
        Tap_Sound();
        captionsSwitch->runAction(pressBounce());
        Captions& captions = Captions::instance();
        captions.setEnabled(!captions.isEnabled());
        // The splash reads this key at the next launch. The voice and music choices are kept only
        // in globals here.
        stage::UserDefault::instance().setBoolForKey(Captions::kStoreKey, captions.isEnabled());
        stage::UserDefault::instance().flush();
        captionsSwitch->setTexture(captionsPicture());
    } else if (hits(playButton, p)) {
        play();
    } else if (hits(title, p) && title->getOpacity() == 255) {
        audio().playEffect("nuvelorima.mp3");
        // The title cannot use the action count as its lock, because its endless skew is itself an
        // action. It is locked for 3 × 0.3 + 2.0 = 2.9 s, and the turns −10 + 20 − 10 bring it
        // back upright.
        title->setOpacity(254);
        title->runAction(
            stage::Sequence::create(stage::RotateBy::create(0.3f, -10), stage::RotateBy::create(0.3f, 20),
                                    stage::RotateBy::create(0.3f, -10), stage::DelayTime::create(2.0f),
                                    stage::CallFunc::create([this] { title->setOpacity(255); })));
    } else if (hits(jumper, p) && jumper->getNumberOfRunningActions() == 0) {
        TapSound();
        // The jump has no offset and lands where it began. While it runs the action count is not
        // 0, so a second tap cannot stack another jump.
        jumper->runAction(stage::JumpBy::create(1.0f, {0, 0}, 120, 1));
    } else if (hits(rocker, p) && rocker->getNumberOfRunningActions() == 0) {
        TapSound();
        // The two moves cancel out, so the piece does not wander however often it is tapped.
        rocker->runAction(stage::Sequence::create(stage::MoveBy::create(1.0f, {10, -40}),
                                                  stage::MoveBy::create(1.0f, {-10, 40})));
    } else if (hits(spinner, p) && spinner->getNumberOfRunningActions() == 0) {
        TapSound();
        spinner->runAction(stage::EaseBounceInOut::create(stage::Spawn::create(
            stage::JumpBy::create(0.5f, {0, 0}, 100, 1), stage::RotateBy::create(0.3f, 360))));
    } else if (hits(character, p) && character->getNumberOfRunningActions() == 0) {
        character->setAnimation(1, "Tap", false);
        audio().playEffect("MainScreen_Character_tap.mp3");
        // The delay moves nothing. It is there to be counted as a running action, which makes
        // further taps wait 3 s.
        character->runAction(stage::DelayTime::create(3.0f));
    } else if (hits(cat, p) && cat->getNumberOfRunningActions() == 0) {
        cat->setAnimation(1, "Tap", false);
        cat->runAction(stage::DelayTime::create(3.0f));
    }
    // The touch has to be claimed, or its moves and its end would not be delivered.
    return true;
}

void MainScreen::play() {
    stopAllActions();
    audio().playEffect("tap sparkle 1.mp3");
    playButton->runAction(pressBounce());
    demoClass::VEKPromotion_HideMoreButton();
    stage::ParticleSystem* sparkle = stage::ParticleSystem::create("ToolCompleteParticle.plist");
    sparkle->setPosition(playButton->getPosition());
    addChild(sparkle, playButton->getLocalZOrder());
    // Input goes off before the half-second wait, so a second tap cannot schedule the change again
    // or open the privacy link. The wait also lets the 0.3 s press finish.
    touchListener->setEnabled(false);
    keyListener->setEnabled(false);
    scheduleOnce(
        [](float) {
            stage::Director* director = stage::Director::getInstance();
            // The level screen is built only when the timer fires. With an ad, the ad is asked for
            // first and the change is a short fade of 0.1 s in place of the 0.6 s wipe.
            if (isshowFullAdAtLevelScreenFromService) {
                demoClass::ShowFullScreenAd();
                director->replaceScene(LevelScreen::createScene(), stage::Transition::fade(0.1f));
            } else {
                director->replaceScene(LevelScreen::createScene(), stage::Transition::radialWipe(0.6f));
            }
        },
        "Play", 0.5f);
}

void MainScreen::onTouchesMoved(stage::Touch* touch, stage::Event*) {
    // Only the point is kept up to date, as this screen acts on touch-down alone.
    touchPoint = convertToNodeSpace(touch->getLocation());
}

void MainScreen::onTouchesEnded(stage::Touch* touch, stage::Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
}

void MainScreen::onKeyReleased(stage::KeyCode key, stage::Event*) {
    if (key == stage::KeyCode::Back) demoClass::getInstance();
}

void MainScreen::EnableKeyBack() {
    keyListener->setEnabled(true);
}

// The click of the three switches; the toys use TapSound, a separate function.
void MainScreen::Tap_Sound() {
    audio().playEffect("Other button.mp3");
}
