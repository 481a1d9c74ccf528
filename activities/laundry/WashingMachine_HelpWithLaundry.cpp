// Help with laundry (activity 8).
// Sections: set-up · spoken lines · touch began · touch moved · touch ended ·
// steps (the pours, the wash and its countdown, the clothes) · completion.
#include "activities/laundry/WashingMachine_HelpWithLaundry.h"

#include <cstdio>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {
const ActivityDeclaration<WashingMachine_HelpWithLaundry> kDeclaration({
    .levels = {8},
    .name = "WashingMachine_HelpWithLaundry",
    .screenName = "Nuvelorima : WashingMachine_HelpWithLaundry",
    .background = "PickMyCloth_Bg_Ipad.png",
    .levelButtonClaims = false,
    .firstReminderOnce = true,
});

AudioEngine& audio() {
    return AudioEngine::instance();
}

// A line that starts without cutting off the one before it.
void sayOver(const char* file) {
    TagVocal = audio().playEffect(file);
}

// Where a bottle is let go to pour: 150 × 150 over the box, in the layer.
const Rect kPourArea(600, 450, 150, 150);
}  // namespace

// --- set-up -----------------------------------------------------------------------

bool WashingMachine_HelpWithLaundry::init() {
    // Nothing below may run if the common set-up failed, as it uses the level button.
    if (!initActivity(declaredSetup())) return false;
    reorderChild(levelButton, 10);
    completionHint = levelButton;
    // The two opening lines are actions of the layer: opening the box stops them.
    runAction(Sequence::create(
        DelayTime::create(1),
        CallFunc::create([] { sayOver("Clothes are really dirty, help her with laundry.mp3"); }),
        DelayTime::create(4), CallFunc::create([] { sayOver("Tap on the box.mp3"); })));
    return true;
}

void WashingMachine_HelpWithLaundry::Create_PlayArea() {
    // Built first, because the label, the powder and the clothes below become children of its
    // dial, machine and basket.
    set = WashingMachineSet::build(this,
                                   {.arrowPosition = Vec2(543, 479), .arrowRise = 0.3f, .arrowFall = 0.2f});
    const Size dial = set.timerDial->getContentSize();
    countdown = createLabel(set.timerDial, "1:00", "Abduction.ttf", dial.width / 2, dial.height / 2, 17,
                            Color4B(0, 255, 0, 255), -1);
    // The label can be null; Timer makes the same check before it writes to it.
    if (countdown) set.timerDial->reorderChild(countdown, 0);
    // z 3 keeps the powder above the open box, which openBox raises to z 2. It stays hidden until
    // the powder is poured.
    boxPowder = createSprite(set.machine, "PickMyCloth_PowderBottle_4.png", Vec2(218, 437), 3);
    boxPowder->setVisible(false);
    for (size_t i = 0; i < drumPieces.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        // The clothes share z -1 with the drum but are added after it, so they are drawn over it
        // and behind the machine.
        drumPieces[i] =
            createSprite(set.machine, "PickMyCloth_Dirty_" + n + ".png", set.door->getPosition(), -1);
        drumPieces[i]->setScale(0.5f);
        drumPieces[i]->setRotation(randomDrumTurn());
        // The clean piece with the same index already lies in the basket, hidden. Dropping piece i
        // there shows basketPieces[i]; no sprite moves from one parent to the other.
        basketPieces[i] = createSprite(set.basket, "PickMyCloth_Clean_" + n + ".png", kBasketPlaces[i], 1);
        basketPieces[i]->setVisible(false);
    }
    schedule([this](float) { RandomAnimation(); }, "RandomAnimation");
}

// --- spoken lines -------------------------------------------------------------------

void WashingMachine_HelpWithLaundry::Appreciation() {
    laundryCheer();
}

// --- touch began --------------------------------------------------------------------

bool WashingMachine_HelpWithLaundry::activityTouchBegan(Touch*, Event*) {
    // Also refuses touches while an item glides back, since `dragging` stays set until it has
    // landed.
    if (dragging) return false;
    // The box, the bottles and the switch are children of the machine, so their boxes are in its
    // coordinates.
    const Vec2 inMachine = set.machine->convertToNodeSpace(convertToWorldSpace(touchPoint));
    auto hit = [&](Sprite* s) { return s->getBoundingBox().containsPoint(inMachine); };
    // Just the item of the current step answers, which keeps the order: box, powder, liquid,
    // switch, clothes.
    switch (step) {
        case Step::OpenBox:
            if (hit(set.closedDrum)) openBox();
            break;
        case Step::PourPowder:
            if (hit(set.powderBottle)) pickBottle(set.powderBottle, "PickMyCloth_PowderBottle_2.png");
            break;
        case Step::PourLiquid:
            if (hit(set.liquidBottle)) pickBottle(set.liquidBottle, "PickMyCloth_Bottle_2.png");
            break;
        case Step::SwitchOn:
            // Opacity 254 marks the running machine.
            if (hit(set.switchPanel) && set.switchPanel->getOpacity() == 255) switchOn();
            break;
        case Step::TakeClothes:
            // The clothes stay in the drum while it turns.
            if (set.drum->getNumberOfRunningActions() > 0) break;
            // The later piece is drawn on top, so it is tried first.
            for (int i = static_cast<int>(drumPieces.size()) - 1; i >= 0; --i) {
                if (drumPieces[i]->isVisible() && isObjectIntersect(touchPoint, drumPieces[i], this)) {
                    pickPiece(i);
                    break;
                }
            }
            break;
    }
    return true;
}

void WashingMachine_HelpWithLaundry::openBox() {
    TapButtonSound();
    stopAllActions();  // "Tap on the box" is not needed any more
    set.arrow->setPosition(designPosition(507, 627));
    // The closed box and the open one are the same sprite with another picture; pourLiquid changes
    // it back.
    set.closedDrum->setTexture("Full_Open_Box.png");
    set.machine->reorderChild(set.closedDrum, 2);
    step = Step::PourPowder;
    PlayVocal("Pour the washing powder.mp3");
}

void WashingMachine_HelpWithLaundry::pickBottle(Sprite* bottle, const char* dragPicture) {
    TapButtonSound();
    levelButton->setVisible(false);
    set.arrow->setPosition(parkedPlace());
    set.dragImage->setTexture(dragPicture);
    dragging = true;
    // The hidden bottle keeps its place on the machine, and both a return and a pour look it up
    // through this pointer.
    pickedItem = bottle;
    bottle->setVisible(false);
    set.dragImage->setPosition(touchPoint);
    set.dropMarker->setPosition(designPosition(545, 460));
}

void WashingMachine_HelpWithLaundry::switchOn() {
    PlayVocal("Wait till it is completely washed.mp3");
    audio().playEffect("Washing machine On.mp3");
    // This loops until StopSFX, which endWash calls.
    PlaySFX("washing machine run.mp3", true);
    set.arrow->setPosition(parkedPlace());
    // The step moves on before the wash is over. Until endWash stops the drum, its turning is what
    // keeps the clothes from being picked.
    step = Step::TakeClothes;
    set.switchPanel->setOpacity(254);
    set.switchPanel->setTexture("PickMyCloth_WashingMachine_on.png");
    set.drum->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    for (Sprite* piece : drumPieces) {
        // From 360 to 500 degrees a second; a draw of 2147483648 gives 360 + 70 = 430. The clothes
        // so turn at least as fast as the drum, each at its own speed.
        const float speed = 360 + static_cast<float>(random32()) * 140.0f / 4294967296.0f;
        piece->runAction(RepeatForever::create(RotateBy::create(1, speed)));
    }
    // Five ticks a second: the minute on the dial passes in about 12 s.
    schedule([this](float) { Timer(); }, "Timer", 0.2f);
}

void WashingMachine_HelpWithLaundry::pickPiece(int index) {
    TapButtonSound();
    levelButton->setVisible(false);
    set.arrow->setPosition(parkedPlace());
    dragging = true;
    pickedItem = drumPieces[index];
    pickedIndex = index;
    // The drag image copies the picture the piece has now, which is the clean one since endWash.
    set.dragImage->setSpriteFrame(pickedItem->getSpriteFrame());
    pickedItem->setVisible(false);
    set.dragImage->setPosition(touchPoint);
    set.dropMarker->setPosition(designPosition(205, 146));
    // returnItem hides the marker in this step, so placing it is not enough.
    set.dropMarker->setVisible(true);
}

// --- touch moved --------------------------------------------------------------------

void WashingMachine_HelpWithLaundry::onTouchesMoved(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    // An item gliding back to its place is no longer under the finger.
    if (!dragging || set.dragImage->getNumberOfRunningActions() > 0) return;
    switch (step) {
        case Step::PourPowder:
            set.dragImage->setPosition(touchPoint);
            if (kPourArea.containsPoint(set.dragImage->getPosition())) pourPowder();
            break;
        case Step::PourLiquid:
            // The bottle is held 30 above the finger, and the raised point is the one tested. A
            // finger at (650, 430) puts it at (650, 460), inside the area, and the liquid pours;
            // the powder bottle would not pour there.
            set.dragImage->setPosition(touchPoint + Vec2(0, 30));
            if (kPourArea.containsPoint(set.dragImage->getPosition())) pourLiquid();
            break;
        case Step::TakeClothes:
            set.dragImage->setPosition(touchPoint);
            // Here the finger itself is tested. The basket is a child of the layer, so its box
            // needs no conversion.
            if (set.basket->getBoundingBox().containsPoint(touchPoint)) putPieceInBasket();
            break;
        default:
            break;
    }
}

// --- touch ended --------------------------------------------------------------------

void WashingMachine_HelpWithLaundry::activityTouchEnded(Touch*, Event*) {
    levelButton->setVisible(true);
    // A pour or a drop in the basket has already cleared `dragging`, so this catches items let go
    // elsewhere. An item already gliding is left alone.
    if (dragging && set.dragImage->getNumberOfRunningActions() == 0) returnItem();
}

void WashingMachine_HelpWithLaundry::returnItem() {
    // For a bottle the marker stays over the box, where it is still to be brought.
    if (step == Step::TakeClothes) set.dropMarker->setVisible(false);
    const Vec2 home = placeIn(this, pickedItem);
    // The real item appears after the drag image is parked, and `dragging` falls after that, so
    // nothing can be picked during the glide.
    set.dragImage->runAction(
        Sequence::create(MoveTo::create(0.3f, home), Place::create(parkedPlace()), CallFunc::create([this] {
                             pickedItem->setVisible(true);
                             dragging = false;
                             set.arrow->setPosition(hintPlaceOf(step));
                         })));
}

// The steps with something to drag have a place of their own; in the others the arrow stays where
// it is.
Vec2 WashingMachine_HelpWithLaundry::hintPlaceOf(Step s) const {
    switch (s) {
        case Step::PourPowder:
            return designPosition(507, 627);
        case Step::PourLiquid:
            return designPosition(613, 647);
        case Step::TakeClothes:
            return designPosition(471, 277);
        default:
            return set.arrow->getPosition();
    }
}

// --- steps: the pours ---------------------------------------------------------------

// The bottle tips over the box, pours for 0.7 s and goes back to its place;
// `done` runs when it stands there again.
void WashingMachine_HelpWithLaundry::pourWith(const std::function<void()>& done) {
    // Taken before the drag image moves: the hidden bottle still stands at its place on the
    // machine.
    const Vec2 home = placeIn(this, pickedItem);
    set.dragImage->setPosition(designPosition(674, 493));
    // The whole trip takes 0.3 + 0.7 + 0.3 + 0.3 = 1.6 s. The turn back to 0 leaves the drag image
    // upright for the next item. The last callback holds its own copy of `done`, since it runs
    // long after this function has returned.
    set.dragImage->runAction(Sequence::create(RotateBy::create(0.3f, -70), DelayTime::create(0.7f),
                                              RotateTo::create(0.3f, 0), MoveTo::create(0.3f, home),
                                              Place::create(parkedPlace()), CallFunc::create([this, done] {
                                                  pickedItem->setVisible(true);
                                                  dragging = false;
                                                  done();
                                              })));
}

void WashingMachine_HelpWithLaundry::pourPowder() {
    // The pour's sound waits, paused, for the stream to show.
    audio().pauseEffect(PlaySFX("Powder pour.mp3"));
    // Touch stays off until the bottle is back. The step changes below at once, and without this
    // the liquid could be picked while the drag image still shows the powder.
    DisableTouch();
    set.dropMarker->setPosition(parkedPlace());
    // Cleared at once so that a further move or the release can't pull the drag image out of its
    // pour.
    dragging = false;
    pourWith([this] {
        EnableTouch();
        PlayVocal("Pour some stain remover liquid.mp3");
    });

    Sprite* stream = createSprite(this, "PickMyCloth_PowderBottle_3.png", designPosition(545, 483), 2);
    stream->setVisible(false);
    // Timed to the bottle: hidden for the 0.3 s in which it tips, then shown for the 0.7 s in
    // which it pours.
    stream->runAction(Sequence::create(
        DelayTime::create(0.3f), Show::create(), CallFunc::create([] { audio().resumeEffect(TagSFX); }),
        DelayTime::create(0.7f), CallFunc::create([] { StopSFX(); }), RemoveSelf::create()));

    set.arrow->setPosition(designPosition(613, 647));
    // The powder shows up in the box at 0.7 s, while the stream, which runs from 0.3 s to 1.0 s,
    // is still falling.
    boxPowder->runAction(Sequence::create(DelayTime::create(0.7f), Show::create()));
    step = Step::PourLiquid;
    levelButton->setVisible(true);
}

// Touch stays on during this pour: the switch can be pressed before the
// bottle is back, and the pour's end then stops TagSFX, which by then is the
// machine's running sound.
void WashingMachine_HelpWithLaundry::pourLiquid() {
    audio().pauseEffect(PlaySFX("liquid  pour.mp3"));
    set.dropMarker->setPosition(parkedPlace());
    step = Step::SwitchOn;
    // As with the powder, a move or the release must not disturb the pour.
    dragging = false;
    levelButton->setVisible(true);
    pourWith([] { PlayVocal("Switch it on.mp3"); });

    ParticleSystem* liquid = ParticleSystem::create("LiquidParticle.plist");
    liquid->setPosition(designPosition(583, 518));
    addChild(liquid, 100);
    // Stopped at first and restarted after 0.3 s, when the bottle has tipped; the sound resumes at
    // the same moment.
    liquid->stopSystem();
    liquid->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([liquid] {
                                           audio().resumeEffect(TagSFX);
                                           liquid->resetSystem();
                                       }),
                                       DelayTime::create(0.7f), CallFunc::create([this] {
                                           // At 1.0 s the pour ends: the box closes, the powder in
                                           // it is hidden with it, and the arrow goes to the
                                           // switch.
                                           StopSFX();
                                           set.closedDrum->setTexture("Closed.png");
                                           set.machine->reorderChild(set.closedDrum, 2);
                                           boxPowder->setVisible(false);
                                           set.arrow->setPosition(designPosition(693, 463));
                                       }),
                                       RemoveSelf::create()));
}

// --- steps: the wash ----------------------------------------------------------------

std::string WashingMachine_HelpWithLaundry::countdownText(int minutes, int seconds) {
    char text[16];
    // Seconds below 10 get a leading zero: (0, 9) gives "0:09", (0, 42) gives "0:42".
    std::snprintf(text, sizeof text, seconds < 10 ? "%d:0%d" : "%d:%d", minutes, seconds);
    return text;
}

// From 1:00 the first tick finds no seconds to take and turns the minute into 0:59. Each later
// tick takes one second, and the tick that turns 0:01 into 0:00 ends the wash.
void WashingMachine_HelpWithLaundry::Timer() {
    if (seconds >= 1) seconds -= 1;
    if (minutes >= 1 && seconds == 0) {
        seconds = 59;
        minutes = 0;
    }
    if (countdown) countdown->setString(countdownText(minutes, seconds));
    if (minutes == 0 && seconds == 0) endWash();
}

void WashingMachine_HelpWithLaundry::endWash() {
    set.switchPanel->setTexture("PickMyCloth_WashingMachine_off.png");
    set.switchPanel->setOpacity(255);
    PlayVocal("Well done clothes looks clean and tidy.mp3");
    // The 3.5 s leave time for the praise. This is an action of the layer, so finish cancels it if
    // the clothes are all in the basket by then.
    runAction(Sequence::create(DelayTime::create(3.5f),
                               CallFunc::create([] { sayOver("Put it into the basket.mp3"); })));
    StopSFX();
    // Without this the next tick would find 0:00 again and end the wash once more.
    unschedule("Timer");
    // With the drum at rest, activityTouchBegan lets the clothes be picked.
    set.drum->stopAllActions();
    for (size_t i = 0; i < drumPieces.size(); ++i) {
        // Each piece keeps the angle at which it stopped.
        drumPieces[i]->stopAllActions();
        drumPieces[i]->setTexture("PickMyCloth_Clean_" + std::to_string(i + 1) + ".png");
    }
    set.arrow->setPosition(designPosition(471, 277));
    set.arrow->setRotation(-90);
    openDoor(set.door);
    audio().playEffect("dustbin open.mp3");
    step = Step::TakeClothes;
}

// --- steps: the clothes -------------------------------------------------------------

void WashingMachine_HelpWithLaundry::putPieceInBasket() {
    // The drum piece stays hidden, so it can't be picked again.
    basketPieces[pickedIndex]->setVisible(true);
    // z 2 lifts it over pieces still at z 1 but leaves it behind the basket's front at z 5.
    set.basket->reorderChild(basketPieces[pickedIndex], 2);
    // Dropped while the finger is still down; the release then finds nothing to return.
    dragging = false;
    set.dragImage->setPosition(parkedPlace());
    set.dropMarker->setPosition(parkedPlace());
    set.arrow->setPosition(designPosition(471, 277));
    levelButton->setVisible(true);
    audio().playEffect("cloth put.mp3");
    if (isBasketFull()) finish();
}

// Looks at the basket's pieces, not the drum's: a drum piece is hidden as soon as it is picked,
// before it has arrived.
bool WashingMachine_HelpWithLaundry::isBasketFull() const {
    for (Sprite* piece : basketPieces)
        if (!piece->isVisible()) return false;
    return true;
}

// --- completion ---------------------------------------------------------------------

void WashingMachine_HelpWithLaundry::finish() {
    PlayVocal("Good job.mp3");
    set.arrow->setPosition(parkedPlace());
    // Drops what the layer still has waiting, such as "Put it into the basket".
    stopAllActions();
    LevelCompleted();
    // The clap replaces what plays on track 1 and the happy animation is queued behind it; the
    // idle loop adds nothing while the track has a queue.
    set.boy->setAnimation(1, "Clapp", false);
    set.boy->addAnimation(1, "Happy_EB", false);
    closeDoor(set.door);
    PlaySFX("dustbin close.mp3");
}
