/*
 * Runs the bath: builds the tub scene, lets the child pick, drag and release a tool, and ends with
 * the burst and the popup. Touches are turned into layer coordinates and passed to pickTool(),
 * dragTool() and releaseTool(), while update() drives the running shower. Progress lives in the
 * tasks flags, which ViewCompleteCheck() polls until all are true. Her animation is a loop in
 * which IdleAnimation() plays a choice and books its own next call under one timer key;
 * playThenIdle() interrupts it through that key and leads back to it.
 */
#include "activities/hygiene/BathView.h"

#include "app/Globals.h"
#include "app/demoClass.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Slot.h"
#include "menus/AppreciationScreen.h"
#include "menus/ExitPopUp.h"
#include "toolkit/DesignScale.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/SkeletonSprite.h"
#include "toolkit/actions/SoundAction.h"

using namespace stage;

namespace {

const ActivityDeclaration<BathView> kDeclaration({
    .levels = {18},
    .name = "BathView",
    .screenName = "Nuvelorima : BathView",
    .background = "BathView_Bg.png",
    .levelButton = LevelButtonPlace::TopLeft,
    .firstReminderOnce = true,
});

const Vec2 kParkedAt(BathView::kParked, BathView::kParked);

// The level button's exit popup also tells the host the banner was hidden.
void markBannerHidden(ExitPopUp*) {
    isBannerAdHide = true;
}

// The character's slots that start clear: the water on her, the shampoo foam,
// and the pink and yellow water (the water starts blue).
const char* const kClearAtStart[] = {"L_Hand_Drop", "R_Hand_Drop",     "drops_body",     "Face_Drop",
                                     "Head_Drop",   "Head_Bubble",     "Hair_2_2",       "Pink-water",
                                     "Pink-water2", "Bubble/Pink-b",   "Bubble/Pink-F",  "Yellow",
                                     "Yellow2",     "Bubble/Yellow-B", "Bubble/Yellow-f"};

}  // namespace

// --- set-up ------------------------------------------------------------------

bool BathView::init() {
    // Comes before initActivity() so that it silences what an earlier scene left playing and
    // nothing this one starts.
    AudioEngine::instance().stopAllEffects();
    if (!initActivity(declaredSetup())) return false;
    // The global borrows the pointer for as long as the scene is on; onExit() sets it back to
    // null, because it outlives the layer.
    Prtcl_Class_Obj = particleLayer;
    // The bath is not squashed upright only: on a tall screen the whole layer is 0.8.
    if (isIphone5) setScale(0.8f);
    schedule([this](float) { ViewCompleteCheck(); }, "ViewCompleteCheck");
    return true;
}

void BathView::onExit() {
    Prtcl_Class_Obj = nullptr;
    // Effects belong to the audio engine, not to the scene, so loops still running would play on
    // after it.
    for (unsigned int id : {pourSound, soapRubLoop, tapSound, showerSound})
        AudioEngine::instance().stopEffect(id);
    ActivityScene::onExit();
}

void BathView::Create_PlayArea() {
    // An empty node that ExpressionVoice() gets in update(). IdleAnimation() and playThenIdle()
    // stop all actions on character, which leaves those of this node alone.
    soundTimer = Sprite::create();
    addChild(soundTimer);
    curtain = createSprite(this, "BathView_Bg_Curtain.png", winCenter(), 12);
    applyBackgroundRule(curtain);
    // Set after applyBackgroundRule(), so these vertical scales have the last word. The layer
    // itself is at 0.8 here, so the curtain comes out at 1.25 × 0.8 = 1.0 and the background at
    // 1.35 × 0.8 = 1.08.
    if (isIphone5) {
        if (background) background->setScaleY(1.35f);
        curtain->setScaleY(1.25f);
    }
    dropBatch = SpriteBatchNode::create("Toyview_Water_Droplet.png", 29);
    addChild(dropBatch, 0);

    shower = createSprite(this, "Bath_Shower.png", designPosition(364, 951), 10);
    shower->setAnchorPoint({0.5f, 0.1f});
    showerSpray = ParticleSystem::create("ParticleShower.plist");
    showerSpray->setPosition(shower->getContentSize().width / 2, 32);
    showerSpray->stopSystem();
    shower->addChild(showerSpray);

    character = SkeletonAnimation::createWithJsonFile("Bath_Character.json", "Bath_Character.atlas", 1.0f);
    character->setAnchorPoint({0.5f, 0});
    character->setScale(0.72f * designScaleX(), 0.72f * designScaleY());
    character->setPosition(designPosition(430, -55));
    addChild(character, 3);
    for (const char* slot : kClearAtStart) HideSlot(character, slot);

    bubbleLayer = SkeletonAnimation::createWithJsonFile("Bubble.json", "Bubble.atlas", 1.0f);
    bubbleLayer->setAnchorPoint({0.5f, 0});
    // Scale and position are copied from character, so the bubbles fit her body; a change to her
    // placement above carries over by itself.
    bubbleLayer->setScale(character->getScaleX(), character->getScaleY());
    bubbleLayer->setPosition(character->getPosition());
    bubbleLayer->setAnimation(1, "Idle", true);
    addChild(bubbleLayer, 8);
    for (int k = 1; k <= kBubbles; ++k) HideSlot(bubbleLayer, "Bubble" + std::to_string(k));

    // A missing face picture still gives a (blank) follower, so the shampoo works all the same.
    faceFollower = SkeletonSprite::create("BathFace.png", character);
    faceFollower->AttachBone("Face", 0, 150);
    faceFollower->CanUpdateScaling(false);
    const Size face = faceFollower->getContentSize();
    shampooBlob =
        createSprite(faceFollower, "Bath_Shampoo_Bottle_Drop.png", Vec2(face.width / 2, face.height - 30));
    // Hung by its top edge, the blob runs downward as its scale grows from 0.
    shampooBlob->setAnchorPoint({0.5f, 1.0f});
    shampooBlob->setScale(0);
    shampooBlob->setOpacity(0);

    const float homes[3] = {80, 175, 270};
    for (int i = 0; i < 3; ++i) {
        bottles[i] = createSprite(this, "Bath_WaterColor_Bottle" + std::to_string(i + 1) + ".png",
                                  designPosition(homes[i], 250), 15);
        const Size size = bottles[i]->getContentSize();
        bottleShadows[i] = createSprite(bottles[i], "Bath_WaterColor_Bottle_Shadow.png",
                                        Vec2(size.width / 2, size.height / 2));
        bottleShadows[i]->setLocalZOrder(-1);
        colourParticles[i] = ParticleSystem::create("Prtcl_Water_Color" + std::to_string(i + 1) + ".plist");
        colourParticles[i]->stopSystem();
        addChild(colourParticles[i], 9);
    }
    soapStand = createSprite(this, "Bath_Soap_Stand.png", designPosition(495, 210), 14);
    soap = createSprite(this, "Bath_Soap_Use.png", designPosition(495, 210), 15);
    shampoo = createSprite(this, "Bath_Shampoo_Bottle1.png", designPosition(625, 260), 15);
    const Size bottle = shampoo->getContentSize();
    shampooShadow =
        createSprite(shampoo, "Bath_Shampoo_Bottle_Shadow.png", Vec2(bottle.width / 2, bottle.height / 2));
    shampooShadow->setLocalZOrder(-1);
    towelRail = createSprite(this, "Bath_Towel_Panel2.png", designPosition(705, 640), 8);
    towel = createSprite(this, "Bath_Towel_Use.png", kParkedAt, 15);

    tapShadow = createSprite(this, "Bath_Tap_Shadow.png", designPosition(370, 255), 12);
    tap = createSprite(this, "Bath_Tap_Close.png", designPosition(370, 255), 12);
    tapWater = ParticleSystem::create("Prtcl_Water_Tap.plist");
    tapWater->stopSystem();
    tapWater->setPosition(tap->getPosition() + Vec2(-35, 40));
    addChild(tapWater, 9);

    waterBubbles = ParticleSystem::create("Prtcl_Water_Bubble.plist");
    waterBubbles->setTexture("Water_Color_Bubble3.png");
    waterBubbles->setPosition(designPosition(396, 330));
    addChild(waterBubbles, 9);

    // At 11 the tub front covers her (3), the bubbles (8) and the water effects (9), which seats
    // her inside; the curtain and the tap (12) and the bottles and soap (15) stay in front.
    tubFront = createSprite(this, "Bath_Tab_Bottom_Part.png", designPosition(396, 381), 11);
    tubFront->setScale(0.72f * designScaleX(), 0.72f * designScaleY());
    if (isIphone5) {
        tubFront->setScaleY(1.2f);
        tubFront->setPosition(designPosition(396, 491));
    }

    // Two flags have no task of their own.
    tasks[kSpare1] = tasks[kSpare2] = true;

    // She settles into the tub, then idles.
    character->clearTracks();
    character->addAnimation(1, "Bath_Start", false);
    // The clip's own length times the sequence: IdleAnimation() clears the tracks, and an earlier
    // call would cut the settling short.
    const float start = GetAnimationDuration(character, "Bath_Start");
    runAction(Sequence::create(SoundAction::create("Bath_Start.mp3", start, 0),
                               CallFunc::create([this] { IdleAnimation(); })));
}

void BathView::Start_Vocal() {
    SpeakLine(vocalId, "Bathing is very important for our health and hygiene.mp3");
}

// --- idle animation ---------------------------------------------------------------

void BathView::IdleAnimation() {
    character->stopAllActions();
    character->clearTracks();
    static const char* const kChoices[5] = {"Up", "Lookaround", "Left", "Right", "Playing_Water"};
    std::string name = kChoices[randomIndex(5).value_or(0)];
    // Playing with water has a clip per colour: waterColour 1 gives yellow, 2 pink, and any other
    // value the plain name. The chosen name also decides the sound file below.
    if (name == "Playing_Water")
        name = waterColour == 1   ? "Playing_Water_Yellow"
               : waterColour == 2 ? "Playing_Water_Pink"
                                  : "Playing_Water";
    queueAnimations(character, {name, "Idle", "Idle_EB"});
    if (FileUtils::instance().isFileExist(name + ".mp3")) AudioEngine::instance().playEffect(name + ".mp3");
    // The sum becomes the delay to the next round: clips of 2, 1 and 1 s bring the next choice
    // after 4 s.
    const float total = GetAnimationDuration(character, name) + GetAnimationDuration(character, "Idle") +
                        GetAnimationDuration(character, "Idle_EB");
    // An idle cycle of no length (no such animations) waits a second rather than every frame.
    scheduleOnce([this](float) { IdleAnimation(); }, "IdleAnimation", total > 0 ? total : 1.0f);
}

void BathView::stopIdleAnimation() {
    unschedule("IdleAnimation");
}

// Dropping the timer comes first, or an idle round booked earlier would clear these clips halfway.
// Clips of 1.5 and 2 s give 3.5 s before idling resumes.
void BathView::playThenIdle(std::initializer_list<const char*> names) {
    stopIdleAnimation();
    character->stopAllActions();
    character->clearTracks();
    float total = 0;
    for (const char* name : names) {
        character->addAnimation(1, name, false);
        total += GetAnimationDuration(character, name);
    }
    scheduleOnce([this](float) { IdleAnimation(); }, "IdleAnimation", total);
}

// --- touch began ----------------------------------------------------------------

bool BathView::onTouchesBegan(Touch* touch, Event*) {
    // The layer may be scaled to 0.8, so screen locations have to be converted before they are
    // compared with its children's boxes.
    touchPoint = convertToNodeSpace(touch->getLocation());
    stopIdleReminder();
    if (getChildByTag(kAppreciationPopupTag)) return false;
    // Tested before toolsBusy(), so the way out works while a tool is still on its way home.
    if (levelButton->getBoundingBox().containsPoint(touchPoint)) {
        openExitPopupFromLevelButton(this, levelButton, &markBannerHidden);
        return true;
    }
    // A tool still on its way home keeps the others where they are.
    if (toolsBusy()) return true;
    pickTool(touchPoint);
    return true;
}

// --- touch moved ------------------------------------------------------------------

void BathView::onTouchesMoved(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    dragTool(touchPoint);
}

// --- touch ended ------------------------------------------------------------------

void BathView::activityTouchEnded(Touch*, Event*) {
    releaseTool();
    // Whatever the tool did, the way out is shown again.
    levelButton->setVisible(true);
}

// --- per-frame update -------------------------------------------------------------

void BathView::update(float) {
    demoClass::Hide_Banner();
    ExpressionVoice(character, "BathView_", soundTimer);
    // Driven by frames, not by finger moves, so the shower goes on working while it is held still.
    if (tool == kShower) showerFrame();
}

// --- completion ---------------------------------------------------------------------

void BathView::ViewCompleteCheck() {
    if (finished) return;
    for (bool done : tasks)
        if (!done) return;
    // Set before the rest, so a further call returns at the top and a second celebration cannot
    // start.
    finished = true;
    unschedule("ViewCompleteCheck");
    ParticleSetup* celebration = ParticleSetup::create();
    addChild(celebration, 10000);
    celebration->ResetParticle(true, winCenter(), 0);
    // The dispatcher is shared through the Director, so this stops events beyond this scene, and
    // it stays off until something enables it, as PajamasOnNightView does in its set-up.
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    stopIdleReminder();
    scheduleOnce([this](float) { AppreciationScreen::addAppreciationScreen(this, LevelSelection); },
                 "AppreciationScreen", 2.0f);
}

// A slot that does not exist reads as 0, the same as one that is fully clear, so a misspelt name
// shows up as a clear slot rather than an error.
float BathView::slotAlpha(const std::string& name) const {
    Slot* slot = character->findSlot(name);
    return slot ? slot->getAlpha() : 0;
}
