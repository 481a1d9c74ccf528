// The bath's tools: bubble-bath bottles, soap, shampoo, hand shower, towel and tap.
#include <algorithm>
#include <string>

#include "activities/hygiene/BathView.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Slot.h"
#include "toolkit/DesignScale.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/SkeletonSprite.h"

using namespace stage;

namespace {

const Vec2 kParkedAt(BathView::kParked, BathView::kParked);
// A dragged tool is held above the finger.
const Vec2 kHeld(0, 60);

AudioEngine& audio() {
    return AudioEngine::instance();
}

// Bottles count from 1, like the tool codes 1 to 3, so bottle 2 reads x[1] = 175. Any other number
// would read outside the array.
Vec2 bottleHome(int bottle) {
    const float x[3] = {80, 175, 270};
    return designPosition(x[bottle - 1], 250);
}
Vec2 soapHome() {
    return designPosition(495, 210);
}
Vec2 shampooHome() {
    return designPosition(625, 260);
}
Vec2 showerHome() {
    return designPosition(364, 951);
}
Vec2 towelRailAt() {
    return designPosition(705, 640);
}

// The water of each colour: 1 yellow, 2 pink, 3 blue.
const std::array<std::array<const char*, 4>, 3> kWaterSlots = {{
    {"Yellow", "Yellow2", "Bubble/Yellow-B", "Bubble/Yellow-f"},
    {"Pink-water", "Pink-water2", "Bubble/Pink-b", "Bubble/Pink-F"},
    {"water blue", "water blue2", "Bubble/Blue-B", "Bubble/Blue-f"},
}};

// The parts of her a drop or the towel can meet, first match first.
struct BodyPart {
    Rect area;
    const char* slot;
};
// The hands come before the body because their areas overlap it: at (480, 350) both the
// L_Hand_Drop area (x 460 to 540) and the body area (x 330 to 500) match, and the hand wins.
std::array<BodyPart, 3> handsAndBody() {
    return {{{designRect(240, 300, 80, 100), "R_Hand_Drop"},
             {designRect(460, 300, 80, 100), "L_Hand_Drop"},
             {designRect(330, 300, 170, 150), "drops_body"}}};
}
Rect headArea() {
    return designRect(310, 530, 170, 150);
}

Rect square(const Vec2& centre, float side) {
    const Size s = designSize(side, side);
    return Rect(centre - Vec2(s.width / 2, s.height / 2), s);
}

// A slot's alpha, nudged and held to 0 … 1.
void addAlpha(SkeletonAnimation* skeleton, const std::string& name, float delta) {
    if (Slot* slot = skeleton->findSlot(name))
        slot->setAlpha(std::clamp(slot->getAlpha() + delta, 0.0f, 1.0f));
}
void setAlpha(SkeletonAnimation* skeleton, const std::string& name, float alpha) {
    if (Slot* slot = skeleton->findSlot(name)) slot->setAlpha(alpha);
}
// +0.02 while at most 0.95, then 1: whether it is 1 now.
bool wetten(SkeletonAnimation* skeleton, const std::string& name) {
    // From 0 the slot reaches 0.96 after 48 calls and jumps to exactly 1 on the 49th, so the test
    // for full does not depend on how steps of 0.02 add up in floating point.
    Slot* slot = skeleton->findSlot(name);
    if (!slot) return false;
    slot->setAlpha(slot->getAlpha() <= 0.95f ? slot->getAlpha() + 0.02f : 1.0f);
    return slot->getAlpha() >= 1.0f;
}

}  // namespace

// --- picking ---------------------------------------------------------------------

bool BathView::toolsBusy() const {
    for (Sprite* s : {bottles[0], bottles[1], bottles[2], soap, shampoo, towel})
        if (s->getNumberOfRunningActions() > 0) return true;
    return false;
}

// The areas are tested in a fixed order and the first hit wins, the shower before all else.
// Bottles, soap and shampoo stay where they are until dragTool moves them; the shower and the
// towel jump to the finger at once.
void BathView::pickTool(const Vec2& p) {
    auto picked = [this](int which) {
        audio().playEffect("object pick.mp3");
        levelButton->setVisible(false);
        tool = which;
    };
    auto firstTime = [this](bool& said, const char* line) {
        if (said) return;
        said = true;
        SpeakLine(vocalId, line);
    };
    if (shower->getBoundingBox().containsPoint(p)) {
        picked(kShower);
        showerSpray->resetSystem();
        shower->setOpacity(254);
        stopIdleAnimation();
        shower->setPosition(p);
        // New drops come from this schedule, not from touch moves, so they keep falling while the
        // finger rests. releaseShower has to unschedule it.
        schedule([this](float) { CreateShowerDrops(); }, "CreateShowerDrops");
        firstTime(spokenOnce[0], "Take the shower.mp3");
        return;
    }
    static const char* const kBottleLines[3] = {"Use Yellow bubble soap.mp3", "Use Pink bubble soap.mp3",
                                                "Use blue bubble soap.mp3"};
    for (int i = 0; i < 3; ++i) {
        if (!bottles[i]->getBoundingBox().containsPoint(p)) continue;
        picked(i + 1);
        bottleShadows[i]->setVisible(false);
        firstTime(bottleSpoken[i], kBottleLines[i]);
        pickPoint = p;
        return;
    }
    if (soap->getBoundingBox().containsPoint(p)) {
        picked(kSoap);
        soapAnimationStarted = false;
        firstTime(spokenOnce[1], "Use the soap.mp3");
    } else if (shampoo->getBoundingBox().containsPoint(p)) {
        picked(kShampoo);
        shampooShadow->setVisible(false);
        firstTime(spokenOnce[2], "Use the shampoo.mp3");
    } else if (towelRail->getBoundingBox().containsPoint(p)) {
        picked(kTowel);
        towelAnimationStarted = false;
        towelRail->setTexture("Bath_Towel_Panel1.png");
        towel->setPosition(p + Vec2(0, 40));
    } else if (tap->getBoundingBox().containsPoint(p) && p.y < tap->getPositionY()) {
        picked(kNoTool);
        toggleTap();
    }
}

// The tap's opacity doubles as its state, 254 for open and 255 for closed, a difference the eye
// can't see. Fading the tap would therefore break the toggle.
void BathView::toggleTap() {
    audio().playEffect("faucet on off.mp3");
    if (tap->getOpacity() == 254) {
        audio().stopEffect(tapSound);
        tapWater->stopSystem();
        tap->setTexture("Bath_Tap_Close.png");
        tap->setOpacity(255);
    } else {
        audio().stopEffect(tapSound);
        tapSound = audio().playEffect("water pour in bath tub.mp3", true);
        tapWater->resetSystem();
        tap->setTexture("Bath_Tap_Open.png");
        tap->setOpacity(254);
    }
}

// --- dragging ----------------------------------------------------------------------

Sprite* BathView::heldSprite() const {
    switch (tool) {
        case 1:
        case 2:
        case 3:
            return bottles[tool - 1];
        case kSoap:
            return soap;
        case kShampoo:
            return shampoo;
        case kTowel:
            return towel;
        default:
            return nullptr;
    }
}

void BathView::dragTool(const Vec2& p) {
    if (tool == kShower) {
        shower->setPosition(p);
        return;
    }
    // With nothing in hand a drag is a rub. That includes the rest of the drag that dropped the
    // shampoo, since shampooMove clears the tool while the finger is still down.
    if (tool == kNoTool) {
        rubShampoo(p);
        return;
    }
    Sprite* held = heldSprite();
    if (!held) return;
    held->setPosition(p + kHeld);
    held->setLocalZOrder(20);
    // The sprite is moved before the tool's own rule runs, because soapMove and towelMove read the
    // sprite's position, not just the finger's.
    if (tool == kSoap) soapMove(p);
    if (tool == kShampoo) shampooMove(p);
    if (tool == kTowel) towelMove();
}

// `base` is the shadow or stand to show again on arrival and may be null. The callback keeps plain
// pointers to both, so they must outlive the 0.2 s flight.
void BathView::goHome(Sprite* toolSprite, const Vec2& home, Node* base) {
    toolSprite->runAction(Sequence::create(MoveTo::create(0.2f, home), CallFunc::create([toolSprite, base] {
                                               toolSprite->setLocalZOrder(15);
                                               if (base) base->setVisible(true);
                                           })));
}

// --- bubble bath -------------------------------------------------------------------

void BathView::pour(int bottle, const Vec2& at) {
    Sprite* b = bottles[bottle - 1];
    // One pour of any colour sets all three bath flags after 2 s, so the scene can be finished
    // without using every bottle.
    scheduleOnce([this](float) { tasks[kBathYellow] = tasks[kBathPink] = tasks[kBathBlue] = true; },
                 "bubbleBathTasks", 2.0f);
    // The water fades from the colour it has now; a pour still running gives way to this one.
    unschedule("changeWaterEffect");
    // Only a different bottle is sent home here: the same bottle poured again must not fly back
    // while it starts its new pour.
    if (pouringBottle != 0 && pouringBottle != bottle) bottleDone(pouringBottle);
    previousColour = waterColour;
    waterColour = targetColour = bottle;
    colourTicks = 0;
    pouringBottle = bottle;
    audio().stopEffect(pourSound);
    pourSound = audio().playEffect("bubble bath pour.mp3", true);
    b->setLocalZOrder(10);
    ParticleSystem* colour = colourParticles[bottle - 1];
    const Vec2 mouth(at.x, designPosition(0, 340).y);
    b->runAction(Sequence::create(Spawn::create(MoveTo::create(0.2f, mouth), RotateTo::create(0.2f, -45)),
                                  CallFunc::create([colour, mouth] {
                                      colour->setPosition(mouth);
                                      colour->resetSystem();
                                  }),
                                  DelayTime::create(5.0f),
                                  Place::create(Vec2(at.x - 80, designPosition(0, 385).y))));
    schedule([this](float) { changeWaterEffect(); }, "changeWaterEffect", 0.2f, kRepeatForever, 0.1f);
    // Any earlier delay is dropped so that only this pour's 10 s mark runs. Until it ends, the
    // rub, shower and towel sounds hold back, since they start only on an idle background.
    background->stopAllActions();
    background->runAction(DelayTime::create(10.0f));
}

void BathView::changeWaterEffect() {
    ++colourTicks;
    // Fading out before fading in matters when the same colour is poured again: a slot at 1 goes
    // to 0.95 and back to 1. The other way round, the clamp at 1 would swallow the gain and each
    // tick would lose 0.05.
    for (const char* slot : kWaterSlots[previousColour - 1]) addAlpha(character, slot, -0.05f);
    for (const char* slot : kWaterSlots[targetColour - 1]) addAlpha(character, slot, 0.05f);
    if (colourTicks < 19) return;
    audio().stopEffect(pourSound);
    unschedule("changeWaterEffect");
    // Must run before pouringBottle is cleared, because bottle 0 would index the arrays at -1.
    bottleDone(pouringBottle);
    pouringBottle = 0;
    background->stopAllActions();
}

void BathView::bottleDone(int bottle) {
    colourParticles[bottle - 1]->stopSystem();
    Sprite* b = bottles[bottle - 1];
    Sprite* shadow = bottleShadows[bottle - 1];
    b->runAction(
        Sequence::create(Spawn::create(MoveTo::create(0.2f, bottleHome(bottle)), RotateTo::create(0.2f, 0)),
                         CallFunc::create([b, shadow] {
                             b->setLocalZOrder(15);
                             shadow->setVisible(true);
                         })));
}

// --- soap --------------------------------------------------------------------------

Vec2 BathView::bubbleInScene(int k) const {
    // Bones are named Bubble1 to Bubble57, so k starts at 1. Their positions are local to the
    // skeleton, hence the trip through world coordinates before they can be compared with a touch
    // point or a drop.
    Bone* bone = bubbleLayer->findBone("Bubble" + std::to_string(k));
    if (!bone) return kParkedAt;
    return convertToNodeSpace(bubbleLayer->convertToWorldSpace(Vec2(bone->getWorldX(), bone->getWorldY())));
}

// Expects dragTool to have moved the soap already. The rub sound follows the soap sprite, which is
// held 60 above the finger, while the bubbles are lit around the finger itself.
void BathView::soapMove(const Vec2& p) {
    if (!soapAnimationStarted) {
        soapAnimationStarted = true;
        playThenIdle({"Apply_Soap"});
    }
    if (square(soap->getPosition(), 20).intersectsRect(designRect(230, 270, 300, 500))) {
        if (!audio().isEffectPlaying(soapRubLoop)) soapRubLoop = audio().playEffect("soap rub.mp3", true);
    } else {
        audio().stopEffect(soapRubLoop);
    }
    const Rect reach = square(p, 60);
    for (int k = 1; k <= kBubbles; ++k) {
        const std::string slot = "Bubble" + std::to_string(k);
        Slot* s = bubbleLayer->findSlot(slot);
        if (!s || s->getAlpha() == 1.0f || !reach.containsPoint(bubbleInScene(k))) continue;
        s->setAlpha(1.0f);
        // litCount must change together with the slot, here and in showerFrame, or reaching 57
        // would no longer mean that she is covered.
        ++litCount;
        // The move that lights the last bubble finishes the soaping, once.
        if (litCount == kBubbles) soapDone();
        // At most one bubble is lit per move, so covering her from none takes at least 57 moves,
        // more if the shower rinses some off.
        break;
    }
}

void BathView::soapDone() {
    tasks[kSoapTask] = true;
    levelButton->setVisible(true);
    for (int i = 1; i <= 5; ++i) setAlpha(character, "Dirt_" + std::to_string(i), 0);
    audio().stopEffect(soapRubLoop);
    playThenIdle({"Happy"});
    particleLayer->ResetParticle(false, designPosition(384, 360), 0);
    // The finger is still down here. With the tool cleared, the rest of the drag leaves the soap
    // alone and releaseTool does not send it home a second time.
    tool = kNoTool;
    goHome(soap, soapHome(), soapStand);
}

// --- shampoo -----------------------------------------------------------------------

void BathView::shampooMove(const Vec2& p) {
    // Any opacity above 0 means shampoo is already on her head, so a second helping has to wait
    // until the first is rubbed away.
    if (!designRect(400, 500, 150, 150).containsPoint(p) || shampooBlob->getOpacity() != 0) return;
    levelButton->setVisible(true);
    shampooBlob->setTag(1);
    shampooBlob->setOpacity(255);
    playThenIdle({"Idle"});
    Sprite* bottle = shampoo;
    Sprite* shadow = shampooShadow;
    bottle->runAction(Sequence::create(
        Spawn::create(RotateTo::create(0.2f, -45), MoveTo::create(0.2f, designPosition(484, 593))),
        DelayTime::create(1.0f),
        Spawn::create(RotateTo::create(0.2f, 0), MoveTo::create(0.2f, shampooHome())),
        CallFunc::create([bottle, shadow] {
            bottle->setLocalZOrder(15);
            shadow->setVisible(true);
        })));
    shampooBlob->runAction(ScaleTo::create(1.0f, 1.0f));
    audio().playEffect("shampoo drop.mp3");
    // Holds the rub sound back for 3 s after the drop sound starts, because rubShampoo plays it
    // only when the background is idle.
    background->runAction(DelayTime::create(3.0f));
    tool = kNoTool;
}

// Each move over her head turns a little of the blob into foam. From opacity 255 and no foam, 48
// moves bring the foam to 0.96 and the blob to 15; the 49th takes the blob to 10, fills the foam
// to 1 and clears the blob.
void BathView::rubShampoo(const Vec2& p) {
    if (shampooBlob->getScale() < 1.0f || shampooBlob->getOpacity() == 0) return;
    if (!headArea().containsPoint(p)) {
        audio().stopEffect(headRubSound);
        return;
    }
    if (background->getNumberOfRunningActions() == 0) {
        headRubSound = audio().playEffect("soap rub.mp3");
        background->runAction(DelayTime::create(1.7f));
    }
    if (shampooBlob->getTag() != 10) {
        if (shampooBlob->getOpacity() > 10) {
            shampooBlob->setOpacity(static_cast<uint8_t>(shampooBlob->getOpacity() - 5));
        } else {
            // Reached when the blob runs out before the foam is full, for instance because the
            // shower rinsed some foam off in between. Opacity 0 also lets shampooMove put on a new
            // helping.
            shampooBlob->setOpacity(0);
            shampooBlob->setScale(0);
            shampooBlob->setTag(10);
        }
    }
    if (slotAlpha("Head_Bubble") <= 0.95f) {
        addAlpha(character, "Head_Bubble", 0.02f);
        return;
    }
    setAlpha(character, "Head_Bubble", 1.0f);
    shampooBlob->setTag(1);
    shampooBlob->setScale(0);
    shampooBlob->setOpacity(0);
    // The foam is full: the task and its burst come once.
    if (tasks[kShampooTask]) return;
    tasks[kShampooTask] = true;
    particleLayer->ResetParticle(false, designPosition(370, 600), 0);
}

// --- hand shower -------------------------------------------------------------------

void BathView::CreateShowerDrops() {
    Sprite* drop = Sprite::createWithTexture(dropBatch->getTexture());
    // The offset runs from -50 to 50 design units around the touch point. If no random number is
    // to be had, the fallback 50 gives 0, straight below it.
    const float spread = (static_cast<float>(randomIndex(101).value_or(50)) - 50) * designScaleX();
    drop->setPosition(touchPoint.x + spread, touchPoint.y - 130 * designScaleY());
    dropBatch->addChild(drop, 10, lastDropTag++);
    const float fall = 500 * designScaleY();
    // The time is proportional to the distance, so drops fall at 200 units a second whatever the
    // scale: 500 units take 2.5 s.
    drop->runAction(Sequence::create(MoveBy::create(0.005f * fall, Vec2(0, -fall)), RemoveSelf::create()));
}

bool BathView::inBody(const Vec2& p) const {
    return designRect(200, 300, 500, 1200).containsPoint(p);
}

void BathView::showerFrame() {
    if (background->getNumberOfRunningActions() == 0) {
        audio().stopEffect(showerSound);
        showerSound = audio().playEffect("shower.mp3");
        background->runAction(DelayTime::create(2.55f));
    }
    // Only the drops still falling: each removes itself at the end of its fall.
    const std::vector<Node*> drops = dropBatch->getChildren();
    for (Node* drop : drops) {
        const Rect rinse(drop->getPosition() - Vec2(30, 50), Size(60, 100));
        for (int k = 1; k <= kBubbles; ++k) {
            Slot* s = bubbleLayer->findSlot("Bubble" + std::to_string(k));
            if (!s || s->getAlpha() != 1.0f || !rinse.containsPoint(bubbleInScene(k))) continue;
            s->setAlpha(0);
            --litCount;
            break;
        }
    }
    if (inBody(touchPoint)) {
        // The flag lets the animation start only when the finger enters her area. Restarting it on
        // every frame would hold it at its first pose.
        if (!showerAnimationRunning) {
            showerAnimationRunning = true;
            stopIdleAnimation();
            character->stopAllActions();
            character->clearTracks();
            character->addAnimation(1, "Apply_Shower_Step_1", false);
            character->addAnimation(1, "Apply_Shower_Step_2", true);
        }
    } else if (showerAnimationRunning) {
        showerAnimationRunning = false;
        playThenIdle({"Apply_Shower_Step_3"});
    }
    for (Node* drop : drops) wetBy(drop->getBoundingBox());
}

// One call wets one place at most: a hand, else the body, else the head. A match returns even when
// that slot is already full, so the drop is not passed on to the next part.
void BathView::wetBy(const Rect& drop) {
    for (const BodyPart& part : handsAndBody()) {
        if (!drop.intersectsRect(part.area)) continue;
        if (wetten(character, part.slot) && std::string(part.slot) == "drops_body") tasks[kWetBody] = true;
        return;
    }
    if (!drop.intersectsRect(headArea())) return;
    if (slotAlpha("Head_Bubble") > 0.05f)
        addAlpha(character, "Head_Bubble", -0.01f);
    else
        setAlpha(character, "Head_Bubble", 0);
    addAlpha(character, "Head_Drop", 0.02f);
    // addAlpha clamps at 1, so this test can be met. Front gains only 0.001 a hit, about 0.05 over
    // the 50 hits that fill Head_Drop from 0, so this jump is what really brings it out.
    if (slotAlpha("Head_Drop") >= 1.0f) {
        setAlpha(character, "Hair_2_2", 1.0f);
        setAlpha(character, "Front", 1.0f);
    }
    addAlpha(character, "Hair_2_2", 0.02f);
    addAlpha(character, "Front", 0.001f);
    addAlpha(character, "Face_Drop", 0.02f);
    if (slotAlpha("Hair") > 0.05f)
        addAlpha(character, "Hair", -0.005f);
    else
        setAlpha(character, "Hair", 0);
}

void BathView::releaseShower() {
    showerSpray->stopSystem();
    shower->setOpacity(255);
    tool = kNoTool;
    audio().stopEffect(showerSound);
    shower->runAction(EaseBackOut::create(MoveTo::create(0.3f, showerHome())));
    shower->setTexture("Bath_Shower.png");
    unschedule("CreateShowerDrops");
    lastDropTag = kFirstDropTag;
    if (showerAnimationRunning) {
        showerAnimationRunning = false;
        playThenIdle({"Apply_Shower_Step_3"});
        audio().playEffect("Shower3.mp3");
    }
}

// --- towel -------------------------------------------------------------------------

void BathView::towelMove() {
    const Rect box = towel->getBoundingBox();
    if (!towelAnimationStarted && box.intersectsRect(designRect(0, 0, 768, 1200))) {
        towelAnimationStarted = true;
        playThenIdle({"Apply_Soap"});
    }
    if (box.intersectsRect(designRect(250, 300, 450, 550))) {
        if (background->getNumberOfRunningActions() == 0) {
            background->runAction(DelayTime::create(0.7f));
            towelSound = audio().playEffect("towel.mp3");
        }
    } else {
        audio().stopEffect(towelSound);
    }
    static const char* const kWet[5] = {"R_Hand_Drop", "L_Hand_Drop", "drops_body", "Head_Drop", "Face_Drop"};
    bool anyWet = false;
    for (const char* slot : kWet) anyWet = anyWet || slotAlpha(slot) > 0;
    // Without this return, a towel moved over a dry girl would fall through to the end of the
    // method and count as the task done.
    if (!anyWet) return;
    const std::array<BodyPart, 5> parts = {{handsAndBody()[0],
                                            handsAndBody()[1],
                                            handsAndBody()[2],
                                            {headArea(), "Head_Drop"},
                                            {designRect(310, 440, 170, 100), "Face_Drop"}}};
    // The first wet part under the towel (a dry one in front would keep the others wet for ever).
    for (const BodyPart& part : parts) {
        if (!box.intersectsRect(part.area) || slotAlpha(part.slot) <= 0) continue;
        // From 1 a part takes 49 moves to dry: 48 steps of 0.02 bring it to 0.04, which is below
        // 0.05 and is set to 0. Only one part dries per move, in the order of the list.
        if (slotAlpha(part.slot) >= 0.05f)
            addAlpha(character, part.slot, -0.02f);
        else
            setAlpha(character, part.slot, 0);
        break;
    }
    for (const char* slot : kWet)
        if (slotAlpha(slot) > 0) return;
    // The last wet part is dry: the towel's task, once, and the towel goes back.
    tasks[kTowelTask] = true;
    levelButton->setVisible(true);
    playThenIdle({"Happy"});
    particleLayer->ResetParticle(false, designPosition(384, 360), 0);
    tool = kNoTool;
    towelAnimationStarted = false;
    towelHome();
}

void BathView::towelHome() {
    towel->runAction(Sequence::create(MoveTo::create(0.2f, towelRailAt()), Place::create(kParkedAt)));
    towel->setLocalZOrder(15);
    Sprite* rail = towelRail;
    towelRail->runAction(Sequence::create(
        DelayTime::create(0.2f), CallFunc::create([rail] { rail->setTexture("Bath_Towel_Panel2.png"); })));
}

// --- release -----------------------------------------------------------------------

void BathView::releaseTool() {
    // A soap, shampoo or towel that finished its work during the drag has already cleared `tool`
    // and matches no branch here, so this only puts back what is still in hand.
    const int released = tool;
    if (released == kShower) {
        releaseShower();
        return;
    }
    tool = kNoTool;
    if (released >= 1 && released <= 3) {
        const bool inTub = designRect(100, 250, 570, 150).containsPoint(touchPoint);
        // A bottle's resting place can lie inside the tub area, for example bottle 2 at (175,
        // 250), so without the 10-unit distance a mere tap on it could pour.
        if (inTub && touchPoint.distance(pickPoint) > 10)
            pour(released, touchPoint);
        else
            goHome(bottles[released - 1], bottleHome(released), bottleShadows[released - 1]);
    } else if (released == kSoap) {
        audio().stopEffect(soapRubLoop);
        playThenIdle({"Idle_EB"});
        goHome(soap, soapHome(), soapStand);
    } else if (released == kShampoo) {
        goHome(shampoo, shampooHome(), shampooShadow);
    } else if (released == kTowel) {
        towelHome();
        if (towelAnimationStarted) {
            playThenIdle({"Happy"});
            audio().playEffect("Bath_Happy.mp3");
        }
    }
}
