// Pajamas away (activity 19).
// Sections: set-up · spoken lines · touch began · touch moved · touch ended ·
// into the basket · finish.
#include "activities/dressing/PajamasAway.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/DesignScale.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {

const ActivityDeclaration<PajamasAway> kDeclaration({
    .levels = {19},
    .name = "PajamasAway",
    .screenName = "Nuvelorima : PajamasAway",
    .background = "PajamaAway_bg.png",
    .levelButtonClaims = false,
});

AudioEngine& audio() {
    return AudioEngine::instance();
}

// A rectangle whose origin is a design point and whose size is in points.
Rect designOriginRect(float x, float y, float width, float height) {
    const Vec2 origin = designPosition(x, y);
    return Rect(origin.x, origin.y, width, height);
}

}  // namespace

// --- set-up -----------------------------------------------------------------------

void PajamasAway::addLayersBeforeLevelButton() {
    hintHand = HintAnimation::create();
    addChild(hintHand, 100);
    // From the top on her to the basket, 1.5 s a pass, until the first lift.
    const Vec2 from = designPosition(293, 359);
    const Vec2 to = designPosition(614, 69);
    hintHand->OneWayHintAnimation(1.0f, from.x, from.y, to.x, to.y, -1, 1.5f);
    hintBasket = HintAnimation::create();
    addChild(hintBasket, 30);
}

void PajamasAway::Create_PlayArea() {
    createSprite(this, "PajamaAway_coupboard.png", {-174, 307}, 2);
    createSprite(this, "PA_water_tub.png", {549, 292}, 0);
    createSprite(this, "PA_Basket_shadow.png", {708, 67}, 0);
    basketBack = createSprite(this, "PA_Basket_back.png", {708, 67}, 0);
    // The pieces in the basket lie under its front.
    basketFront = createSprite(this, "PA_Basket_front.png", {708, 67}, 10);
    ParticleSystem* bubbles = ParticleSystem::create("bubbleBath.plist");
    bubbles->setPosition(designPosition(532, 328));
    addChild(bubbles, 0);

    pieces[0] = {createSprite(this, "PajamaAway_night_dress_up.png", kParkedPiece, 50), "T_Shirt",
                 designOriginRect(251, 321, 116, 128)};
    pieces[1] = {createSprite(this, "PajamaAway_night_dress_down.png", kParkedPiece, 50), "Pent",
                 designOriginRect(253, 149, 110, 176)};

    curtain = SkeletonAnimation::createWithJsonFile("Curtain.json", "Curtain.atlas", 1);
    curtain->setPosition(designPosition(236, 178));
    addChild(curtain, 0);
    curtain->setAnimation(1, "Animation", true);

    Sprite* shadow = createSprite(this, "HWV_brush_shadow.png", designPosition(314, 362), 0);
    shadow->setScale(3);

    character = SkeletonAnimation::createWithJsonFile("Washing_Machine_View.json",
                                                      "Washing_Machine_View.atlas", 0.7f);
    character->setPosition(designPosition(296, 52));
    addChild(character, 0);
    character->setAnimation(1, "Idle_EB", true);
    // She wears her pajamas ("T_Shirt" and "Pent") and nothing else of the washroom's.
    HideSlotSubStr(character, "Bubble");
    for (const char* slot :
         {"dirty_teeth", "Up_Hair", "Bck_Hair", "03", "4", "Tongue_Dirt", "Tongue_Clean", "iron_Dress",
          "Face_Drop", "Iron_Dress_Shape", "nose-mask", "R_Shoes", "L_Shoes"})
        HideSlot(character, slot);
    // The washroom's bath shirt would cover the pajama top.
    HideSlot(character, "Bath_T_Shirt");
    idleAnimations = {"Down", "Idle_EB", "Idle", "Left", "Lookaround", "Idle_EB", "Idle", "Right", "Up"};

    schedule([this](float) { RandomAnimationAndVoice(); }, "Random_Animation");
}

void PajamasAway::RandomAnimationAndVoice() {
    Random_Animation();
    ExpressionVoice(character, "WM_", character);
}

// --- spoken lines -------------------------------------------------------------------

void PajamasAway::Start_Vocal() {
    audio().playEffect("soundchange1.mp3");
}

// --- touch began --------------------------------------------------------------------

// A piece in the basket (shrunk to 0.6) is not lifted again: a touch in the
// top's rectangle then falls through to the bottom's.
bool PajamasAway::activityTouchBegan(Touch*, Event*) {
    for (int i = 0; i < 2; ++i)
        if (pieces[i].pick.containsPoint(touchPoint) && pieces[i].sprite->getScale() == 1.0f) {
            lift(i);
            break;
        }
    return true;
}

void PajamasAway::lift(int index) {
    audio().playEffect("common pick.mp3");
    hintHand->HideHint();
    HideSlot(character, pieces[index].slot);
    carry.pick(pieces[index].sprite, index, touchPoint);
    pickPoint = touchPoint;
    levelButton->setVisible(false);
    hintBasket->RoundHint(designPosition(598, 90), 0);
}

// --- touch moved --------------------------------------------------------------------

void PajamasAway::onTouchesMoved(Touch* touch, Event* event) {
    ActivityScene::onTouchesMoved(touch, event);
    if (!carry.follow(touchPoint)) return;
    if (carry.piece()->getBoundingBox().intersectsRect(basketBack->getBoundingBox()))
        throwIntoBasket(carry.index());
}

// --- touch ended --------------------------------------------------------------------

// Let go away from the basket: the piece goes back onto her.
void PajamasAway::activityTouchEnded(Touch*, Event*) {
    if (!carry.carrying()) return;
    levelButton->setVisible(true);
    hintBasket->HideRoundHint();
    Touch_Method(0.3f);
    const int index = carry.index();
    glideHomeAndPark(carry.end(), pickPoint, 0.15f);
    const std::string slot = pieces[index].slot;
    runAction(Sequence::create(DelayTime::create(0.15f),
                               CallFunc::create([this, slot] { ShowSlot(character, slot); })));
}

// --- into the basket ----------------------------------------------------------------

void PajamasAway::throwIntoBasket(int index) {
    audio().playEffect("common put.mp3");
    hintBasket->HideRoundHint();
    carry.end();
    levelButton->setVisible(true);
    Touch_Method(0.3f);
    Sprite* piece = pieces[index].sprite;
    piece->setLocalZOrder(9);
    const float x = 563 + static_cast<float>(random32() % 83);
    piece->runAction(Spawn::create(MoveTo::create(0.3f, Vec2(x, 93)), RotateBy::create(0.3f, -360),
                                   ScaleTo::create(0.3f, 0.6f)));
    particleLayer->ResetParticle(false, designPosition(601, 73), 0.3f);
    character->setAnimation(1, "Clapp", false);
    character->addAnimation(1, "Idle_EB", true);
    // The count of pieces in the basket lives in the top's tag, from −1.
    Sprite* counter = pieces[0].sprite;
    counter->setTag(counter->getTag() + 1);
    if (counter->getTag() == 1)
        runAction(Sequence::create(DelayTime::create(0.7f), CallFunc::create([this] { finish(); })));
}

// --- finish -------------------------------------------------------------------------

void PajamasAway::finish() {
    static const char* const kCompliments[] = {"Good job.mp3", "Well-done.mp3", "Awesome.mp3",
                                               "Doing good.mp3"};
    SpeakLine(vocalId, kCompliments[random32() & 3]);
    unscheduleUpdate();
    unschedule("Random_Animation");
    stopIdleReminder();
    DisableTouch();
    particleLayer->ResetParticle(true, winCenter(), 0.3f);
    runAction(Sequence::create(DelayTime::create(2.3f), CallFunc::create([this] { ShowAppreciation(); })));
}
