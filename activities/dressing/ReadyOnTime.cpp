// Ready on time (activity 39).
// Sections: set-up · spoken lines · touch began · touch moved · touch ended ·
// dressing · finish.
#include "activities/dressing/ReadyOnTime.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/DesignScale.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {

const ActivityDeclaration<ReadyOnTime> kDeclaration({
    .levels = {39},
    .name = "ReadyOnTime",
    .screenName = "Nuvelorima : ReadyOnTime",
    .background = "DressupView_Bg_Ipad.png",
    .levelButton = LevelButtonPlace::TopRight,
    .levelButtonClaims = false,
});

AudioEngine& audio() {
    return AudioEngine::instance();
}

// The pattern holds one %d for the picture number, which is not the array position: things[1] has
// index 2 and so loads ROT_ThumbNail_2.png.
Sprite* thingPicture(Node* scene, const char* pattern, int index, const Vec2& position, int z) {
    char file[64];
    std::snprintf(file, sizeof file, pattern, index);
    return createSprite(scene, file, position, z);
}

}  // namespace

// --- set-up -----------------------------------------------------------------------

bool ReadyOnTime::init() {
    if (!initActivity(declaredSetup())) return false;
    // Above the carried pictures (z 25) and the hand.
    reorderChild(levelButton, 100);
    // No touch for the first 2 s.
    Touch_Method(2.0f);
    return true;
}

void ReadyOnTime::addLayersBeforeLevelButton() {
    // Depth puts the marker (10) under the carried pictures (25) and the hand (50) over them.
    hintMarker = HintAnimation::create();
    addChild(hintMarker, 10);
    hintHand = HintAnimation::create();
    addChild(hintHand, 50);
    // From the dress in the cupboard to her body, 2 s a pass, until the first pick.
    const Vec2 from = designPosition(151, 771);
    const Vec2 to = designPosition(492, 418);
    hintHand->OneWayHintAnimation(2.0f, from.x, from.y, to.x, to.y, -1, 2.0f);
}

void ReadyOnTime::Create_PlayArea() {
    cupboard = createSprite(this, "ROT_couboard.png", designPosition(136, 588), 0);
    createSprite(this, "ROT_cloth_angle.png", {150, 887}, 0);
    createSprite(this, "ROT_01.png", {107, 242}, 0);
    // The cupboard's third place, at (144, 537), stays empty.
    things[0] = {0, thingPicture(this, "ROT_ThumbNail_%d.png", 0, {127, 777}, 0), nullptr,
                 designPosition(469, 439), designPosition(469, 439)};
    // The marker shown to the child sits 20 design points left of the point that is tested, 465
    // against 485; for the dress the two are equal.
    things[1] = {2, thingPicture(this, "ROT_ThumbNail_%d.png", 2, {131, 317}, 0), nullptr,
                 designPosition(485, 147), designPosition(465, 147)};
    for (Thing& thing : things)
        thing.carried = thingPicture(this, "ROT_UseItem_%d.png", thing.index, kParkedPiece, 25);

    cupboardDoor = createSprite(this, "ROT_door.png", {125, 587}, 2);
    cupboardDoor->setScaleX(1.1f);
    // The door (z 2) covers the cupboard (z 0) until it has slid aside, at 1.0 + 0.6 = 1.6 s,
    // within the 2 s for which init() holds touch back.
    cupboardDoor->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.6f, Vec2(-83, 587))));

    Sprite* shadow = createSprite(this, "HWV_brush_shadow.png", designPosition(479, 372), 0);
    shadow->setScale(3);

    character = SkeletonAnimation::createWithJsonFile("Dressup.json", "Dressup.atlas", 1);
    character->setPosition(designPosition(458, 41));
    addChild(character, 0);
    character->setAnimation(1, "Idle_EB", true);
    idleAnimations = {"Down", "Idle_EB", "Idle", "Left", "Lookaround", "Idle_EB", "Idle", "Right", "Up"};
    // Her home look, whatever was chosen in the dress-up activities.
    for (const char* part : {"Hair_", "Gogolas_", "Cap_", "Body_", "Socks/", "Shoes_"})
        HideSlotSubStr(character, part);
    // These shows must follow the hiding by name part, because Hair_4 and Hair_4_B both contain
    // Hair_ and would be cleared again.
    ShowSlot(character, "Hair_4");
    ShowSlot(character, "Hair_4_B");
    // The school slots need naming in full: School_L_Shoes has no underscore after Shoes, so the
    // part Shoes_ above does not match it.
    for (const char* slot :
         {"Body_1_1", "Body_1_2", "Leg1", "Leg3", "L_Shoes_1", "R_Shoes_1", "School_L_Shoes", "School_L_Sliv",
          "School_R_Shoes", "School_R_Sliv", "School_Dress", "Hair"})
        HideSlot(character, slot);
    // What dress() later takes off: Body_7 for the dress, the two shoe slots for the shoes.
    for (const char* slot : {"R_Shoes_11", "L_Shoes_11", "Body_7"}) ShowSlot(character, slot);

    schedule([this](float) { Random_Animation(); }, "Random_Animation");
}

// --- spoken lines -------------------------------------------------------------------

void ReadyOnTime::Start_Vocal() {
    SpeakLine(vocalId, "Help her to get ready for school.mp3");
}

void ReadyOnTime::update(float) {
    ExpressionVoice(character, "Dressup_", character);
}

// --- touch began --------------------------------------------------------------------

bool ReadyOnTime::activityTouchBegan(Touch*, Event*) {
    for (Thing& thing : things) {
        if (!thing.thumbnail->isVisible() || !thing.thumbnail->getBoundingBox().containsPoint(touchPoint))
            continue;
        audio().playEffect("common pick.mp3");
        levelButton->setVisible(false);
        hintHand->HideHint();
        thing.thumbnail->setVisible(false);
        // thing.index goes in, so carry.index() gives 0 or 2, and later look-ups compare it with
        // thing.index instead of indexing the array.
        carry.pick(thing.carried, thing.index, touchPoint);
        hintMarker->RoundHint(thing.marker, 0);
        break;
    }
    return true;
}

// --- touch moved --------------------------------------------------------------------

// The dressing happens while the finger moves, once the carried picture covers
// the thing's point on her.
void ReadyOnTime::onTouchesMoved(Touch* touch, Event* event) {
    ActivityScene::onTouchesMoved(touch, event);
    if (!carry.follow(touchPoint)) return;
    // What counts is the target lying inside the carried picture's box, not the finger's position:
    // the picture hangs above the finger, which can still be below the target. dress() ends the
    // carry, so the loop must not go on.
    for (Thing& thing : things)
        if (thing.index == carry.index() && thing.carried->getBoundingBox().containsPoint(thing.target)) {
            dress(thing);
            return;
        }
}

// --- touch ended --------------------------------------------------------------------

// Let go short of her: the picture goes back to the cupboard and touch rests 0.4 s.
void ReadyOnTime::activityTouchEnded(Touch*, Event*) {
    // After dress() the carry is over, so lifting the finger then changes nothing here.
    if (!carry.carrying()) return;
    levelButton->setVisible(true);
    hintMarker->HideRoundHint();
    // 0.4 s outlasts the 0.25 s glide, so the thumbnail is visible again before the next pick is
    // possible.
    Touch_Method(0.4f);
    const int index = carry.index();
    carry.end();
    for (Thing& thing : things)
        if (thing.index == index) {
            glideHomeAndPark(thing.carried, thing.thumbnail->getPosition(), 0.25f);
            thing.thumbnail->runAction(Sequence::create(DelayTime::create(0.25f), Show::create()));
        }
}

// --- dressing -----------------------------------------------------------------------

void ReadyOnTime::dress(Thing& thing) {
    levelButton->setVisible(true);
    carry.end();
    // The thumbnail stays hidden: a dressed thing cannot be picked again.
    thing.carried->setPosition(kParkedPiece);
    particleLayer->ResetParticle(false, thing.target, 0.2f);
    hintMarker->HideHint();
    audio().playEffect("uniform wear.mp3");
    // setAnimation cuts in on track 1 at once; addAnimation queues the looping idle behind it, so
    // she does not freeze at the laugh's last frame.
    character->setAnimation(1, "Laugh", false);
    character->addAnimation(1, "Idle_EB", true);
    if (thing.index == 0) {
        HideSlot(character, "Body_7");
        ShowSlot(character, "School_Dress");
    } else {
        HideSlot(character, "R_Shoes_11");
        HideSlot(character, "L_Shoes_11");
        for (const char* slot : {"School_L_Shoes", "School_L_Sliv", "School_R_Shoes", "School_R_Sliv"})
            ShowSlot(character, slot);
    }
    // The count of dressed things lives in the dress picture's tag, from −1.
    Sprite* counter = things[0].carried;
    // First thing: −1 becomes 0. Second: 0 becomes 1 and finish() runs. Whichever thing comes
    // first, the count stays on things[0].carried, so its tag must not be used for anything else,
    // and a third thing would need the test below to be 2.
    counter->setTag(counter->getTag() + 1);
    if (counter->getTag() == 1) finish();
}

// --- finish -------------------------------------------------------------------------

void ReadyOnTime::finish() {
    SpeakLine(vocalId, "Kiroa loves to go her school daily.mp3");
    // Touch and the back key go off at once, not with the burst, so the child cannot pick or go
    // back during the closing line.
    DisableTouch();
    DisableKeyBack();
    // Both sequences start now and run side by side: the burst comes at 2.0 s and the popup at 4.5
    // s, 2.5 s after it. The scene runs them itself, so the callbacks that hold this go with it.
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] {
                                   unscheduleUpdate();
                                   stopIdleReminder();
                                   particleLayer->ResetParticle(true, winCenter(), 0);
                                   DisableTouch();
                                   DisableKeyBack();
                               })));
    runAction(Sequence::create(DelayTime::create(4.5f), CallFunc::create([this] { ShowAppreciation(); })));
}
