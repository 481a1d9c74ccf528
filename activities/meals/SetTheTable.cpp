// Set the table (activity 28).
// Sections: set-up · touch began · touch moved · touch ended · compliments ·
// completion.
#include "activities/meals/SetTheTable.h"

#include <optional>

#include "activities/meals/TableScenery.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "menus/AppreciationScreen.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {
// The declared reminder is off because init starts one itself, with its own value of 20.
const ActivityDeclaration<SetTheTable> kDeclaration({
    .levels = {28},
    .name = "SetTheTable",
    .screenName = "Nuvelorima : SetTheTable",
    .background = "SetTabel_BG.png",
    .idleReminder = false,
    .tapSound = "common pick.mp3",
});

// Both positions are design coordinates and pass through design() when used. The table is drawn at
// z 2, so chairs with z 0 or 1 lie behind it, and those with z 2 lie in front because they are
// added after it.
struct Chair {
    Vec2 start, place;
    int z;
};
const Chair kChairs[SetTheTable::kChairCount] = {
    {{710, 249}, {587, 267}, 2}, {{107, 204}, {186, 276}, 2}, {{372, 294}, {375, 295}, 1},
    {{624, 471}, {483, 378}, 0}, {{140, 342}, {266, 376}, 0},
};

// One row describes a thing twice: as it lies on the trolley and as it will lie on the table. The
// two positions are in different spaces, so they cannot be compared or swapped directly.
struct Thing {
    const char* picture;  // on the trolley
    Vec2 onTrolley;       // trolley space, points
    const char* outline;
    Vec2 place;  // design
    int outlineZ;
    const char* putSound;  // null: none
};
// The order is the order of play, since the hint arrow points at the first row still on the
// trolley: cloth, plates, spoons, mats, tissue box, vase. Moving a row also breaks the fixed
// indices in mirroredOutline and Create_PlayArea.
const Thing kThings[SetTheTable::kThingCount] = {
    {"SetTabel_Serving_7.png", {440, 425}, "SetTabel_TabelCloth_1.png", {373, 412}, 3, nullptr},
    {"SetTabel_Serving_4.png", {205, 414}, "SetTabel_Serving_4.png", {473, 479}, 4, "Table Cloth Put.mp3"},
    {"SetTabel_Serving_4.png", {205, 419}, "SetTabel_Serving_4.png", {302, 477}, 4, "Table Cloth Put.mp3"},
    {"SetTabel_Serving_4.png", {205, 424}, "SetTabel_Serving_4.png", {257, 450}, 4, "Table Cloth Put.mp3"},
    {"SetTabel_Serving_4.png", {205, 429}, "SetTabel_Serving_4.png", {484, 448}, 4, "Table Cloth Put.mp3"},
    {"SetTabel_Serving_6.png", {266, 417}, "SetTabel_Serving_6.png", {219, 470}, 4, "Spoon put.mp3"},
    {"SetTabel_Serving_6.png", {289, 417}, "SetTabel_Serving_6.png", {318, 442}, 4, "Spoon put.mp3"},
    {"SetTabel_Serving_6.png", {318, 417}, "SetTabel_Serving_6.png", {422, 442}, 4, "Spoon put.mp3"},
    {"SetTabel_Serving_6.png", {350, 417}, "SetTabel_Serving_6.png", {529, 468}, 4, "Spoon put.mp3"},
    {"SetTabel_Serving_1.png", {218, 167}, "SetTabel_TabelCloth_2.png", {492, 444}, 3, "Table Cloth Put.mp3"},
    {"SetTabel_Serving_1.png", {218, 174}, "SetTabel_TabelCloth_3.png", {458, 474}, 3, "Table Cloth Put.mp3"},
    {"SetTabel_Serving_1.png", {218, 182}, "SetTabel_TabelCloth_3.png", {275, 468}, 3, "Table Cloth Put.mp3"},
    {"SetTabel_Serving_1.png", {218, 190}, "SetTabel_TabelCloth_2.png", {273, 447}, 3, nullptr},
    {"SetTabel_Serving_3.png", {326, 188}, "SetTabel_Serving_3.png", {393, 472}, 3, "tissue box put.mp3"},
    {"SetTabel_Serving_2.png", {427, 204}, "SetTabel_Serving_2.png", {356, 500}, 4, "vase tap.mp3"},
};
// Spoons 8 and 9 lie the other way round.
bool mirroredOutline(int index) {
    // These are indices from 0, so 7 and 8 mean the things counted as 8 and 9.
    return index == 7 || index == 8;
}

Vec2 design(const Vec2& p) {
    return designPosition(p.x, p.y);
}
}  // namespace

// --- set-up -----------------------------------------------------------------------

bool SetTheTable::init() {
    // The shared set-up has to succeed first; on failure no reminder is started and the background
    // is left alone.
    if (!initActivity(declaredSetup())) return false;
    lowerTableBackground(*this);
    startIdleReminder(20);
    return true;
}

// Builds both phases at once: the chairs can be tapped straight away, while the loaded trolley
// waits to the side until placeChair brings it in.
void SetTheTable::Create_PlayArea() {
    table = createSprite(this, "SetTabel_Tabel_1.png", designPosition(421, 183), 2);
    for (int i = 0; i < kChairCount; ++i) {
        // Picture 1 is the table, so chair index 0 uses picture 2 and index 4 uses picture 6.
        chairs[i] = createSprite(this, "SetTabel_Tabel_" + std::to_string(i + 2) + ".png",
                                 design(kChairs[i].start), 2);
        reorderChild(chairs[i], kChairs[i].z);
    }

    // Starts 500 to the right of the spot where placeChair later rolls it. The 500 is added after
    // the conversion, so it is not a design distance.
    trolley = createSprite(this, "SetTabel_Serving_5.png", designPosition(493, 179) + Vec2(500, 0), 4);
    for (int i = 0; i < kThingCount; ++i) {
        // Things are children of the trolley and travel with it; outlines are children of the
        // scene and stay on the table when it leaves.
        things[i] = createSprite(trolley, kThings[i].picture, kThings[i].onTrolley, 4);
        outlines[i] = createSprite(this, kThings[i].outline, design(kThings[i].place), kThings[i].outlineZ);
        // Hidden by opacity alone; the visible flag is left as it is, and flyBack passes that flag
        // on unchanged.
        outlines[i]->setOpacity(0);
        if (mirroredOutline(i)) outlines[i]->setFlippedX(true);
    }
    // Index 13 is the tissue box, which is shown smaller on the table than its picture.
    outlines[13]->setScale(0.7f);
    carried = addCarriedSprite(this);

    arrows.addTo(this);
    for (int i = 0; i < kChairCount; ++i) {
        const Rect box = chairs[i]->getBoundingBox();
        // Arrow 0 is kept for the trolley's things, so chair i owns arrow i + 1, set at the top
        // centre of its box.
        arrows.place(i + 1, Vec2(box.getMidX(), box.getMaxY()));
    }
}

void SetTheTable::Start_Vocal() {
    PlayVocal("We need to set the table before lunch.mp3");
    runAction(Sequence::create(DelayTime::create(3),
                               CallFunc::create([] { PlayVocal("Start with arranging the chairs.mp3"); })));
}

// --- touch began --------------------------------------------------------------------

bool SetTheTable::onTouchesBegan(Touch* touch, Event* event) {
    // Every touch cancels the reminder; every release starts it again.
    stopIdleReminder();
    return ActivityScene::onTouchesBegan(touch, event);
}

// In phase 1 a touch can only place a chair, in phase 2 it can only lift a thing. A touch that
// hits nothing still returns true; only one during a carry or a flight back returns false.
bool SetTheTable::activityTouchBegan(Touch*, Event*) {
    // A touch that begins while a thing is carried or flies back is not
    // taken, so its moves cannot drive the carried sprite.
    if (isCarrying) return false;
    if (phase == 1) {
        for (int i = 0; i < kChairCount; ++i) {
            // Opacity 255 means not yet placed. placeChair lowers it to 254, so a second tap on
            // the same chair is passed over.
            if (chairs[i]->getOpacity() != 255 || !chairs[i]->getBoundingBox().containsPoint(touchPoint))
                continue;
            placeChair(i);
            break;
        }
        return true;
    }
    // Nothing is taken while the trolley still rolls in.
    if (trolley->getNumberOfRunningActions() > 0) return true;
    // The things' boxes are in trolley coordinates, so the touch has to be taken from the scene
    // through world space into the trolley's space.
    const Vec2 onTrolley = trolley->convertToNodeSpace(convertToWorldSpace(touchPoint));
    for (int i = 0; i < kThingCount; ++i) {
        // A hidden thing has already been taken. Stacked things overlap, their boxes being only a
        // few points apart, and the lowest index under the finger wins.
        if (!things[i]->isVisible() || !things[i]->getBoundingBox().containsPoint(onTrolley)) continue;
        pickThing(i);
        break;
    }
    return true;
}

// Marks the chair as placed before its slide ends, so the count follows taps, not arrivals. The
// fifth tap therefore starts the trolley at once, even while chairs are still moving.
void SetTheTable::placeChair(int i) {
    arrows.park(i + 1);
    AudioEngine::instance().playEffect("chair put.mp3");
    chairs[i]->setOpacity(kPlacedChair);
    chairs[i]->runAction(MoveTo::create(0.3f, design(kChairs[i].place)));
    for (Sprite* chair : chairs)
        if (chair->getOpacity() != kPlacedChair) return;

    // The phase changes before the trolley has arrived; until then its running action keeps
    // activityTouchBegan from lifting anything.
    phase = 2;
    trolley->runAction(Sequence::create(EaseBackInOut::create(MoveTo::create(1, designPosition(493, 179))),
                                        CallFunc::create([this] {
                                            // Runs only after the roll has ended, because the
                                            // arrow's place is worked out from where the trolley
                                            // stands at that moment.
                                            pointAtNextThing();
                                            PlayVocal("Put a nice table cloth on the table.mp3");
                                        })));
    AudioEngine::instance().playEffect("trolly in out.mp3");
}

// Hides the thing on the trolley and lets the one shared carried sprite stand in for it. The
// hidden thing keeps its position, which flyBack uses as its target.
void SetTheTable::pickThing(int i) {
    // Hidden for the length of the carry; placeThing and flyBack each show it again, so any new
    // way to end a carry must do so too.
    levelButton->setVisible(false);
    if (Sprite* arrow = arrows.arrow(0)) arrow->setVisible(false);
    Tap_Sound();
    things[i]->setVisible(false);
    // Counts from 1, unlike the arrays, so readers subtract one.
    carriedThing = i + 1;
    isCarrying = true;
    // A plate, for instance, is carried as WS_SetTabel_Serving_4.png.
    carried->setTexture(carriedPictureOf(things[i]));
    carried->setPosition(touchPoint + kTableCarryOffset);
    startBlinking(outlines[i]);
}

// The arrow points at the lowest-numbered thing still on the trolley.
void SetTheTable::pointAtNextThing() {
    for (Sprite* thing : things) {
        if (!thing->isVisible()) continue;
        // The thing's position is in trolley space, while the arrow needs it in the scene's. With
        // only the cloth gone, this picks index 1, the first plate.
        arrows.place(0, positionIn(this, thing));
        if (Sprite* arrow = arrows.arrow(0)) arrow->setVisible(true);
        return;
    }
    arrows.park(0);
}

// --- touch moved --------------------------------------------------------------------

void SetTheTable::onTouchesMoved(Touch* touch, Event* event) {
    ActivityScene::onTouchesMoved(touch, event);
    // During a flight back isCarrying is still true, so the running action has to be tested too,
    // or the finger would pull the sprite off its path.
    if (phase != 2 || !isCarrying || carried->getNumberOfRunningActions() > 0) return;
    carried->setPosition(touchPoint + kTableCarryOffset);
    Sprite* outline = outlines[carriedThing - 1];
    // The thing snaps into place during the drag, without waiting for release, once its box covers
    // the outline's position. Both are children of the scene, so the coordinates match.
    if (carried->getBoundingBox().containsPoint(outline->getPosition())) placeThing();
}

void SetTheTable::placeThing() {
    Sprite* outline = outlines[carriedThing - 1];
    // The outline itself becomes the thing on the table: it stays at full opacity, and the
    // trolley's copy stays hidden.
    stopBlinking(outline, true, 255);
    if (const char* sound = kThings[carriedThing - 1].putSound) AudioEngine::instance().playEffect(sound);
    addSparkle(this, outline->getPosition());
    levelButton->setVisible(true);
    // Cleared here so that the release which follows does not send the placed thing back.
    isCarrying = false;
    carried->setPosition(kTableParked);
    Appreciation();

    // One visible thing means the table is unfinished; the code after the loop runs only when the
    // last one has been placed.
    for (Sprite* thing : things) {
        if (thing->isVisible()) {
            pointAtNextThing();
            return;
        }
    }
    arrows.park(0);
    trolley->runAction(MoveBy::create(1, Vec2(600, 0)));
    AudioEngine::instance().playEffect("trolly in out.mp3");
    LevelCompleted();
}

// --- touch ended --------------------------------------------------------------------

void SetTheTable::activityTouchEnded(Touch*, Event*) {
    startIdleReminder(20);
    // A release after placement finds isCarrying false, and one during a flight finds a running
    // action, so neither starts a second flight.
    if (phase == 2 && isCarrying && carried->getNumberOfRunningActions() == 0) flyBack();
}

// Let go away from its outline: the thing flies back to the trolley. It
// counts as carried until it is there.
void SetTheTable::flyBack() {
    levelButton->setVisible(true);
    const int index = carriedThing - 1;
    // The lambda keeps its own copy of the index, so the right thing reappears when the 0.3 s
    // flight ends.
    carried->runAction(Sequence::create(MoveTo::create(0.3f, positionIn(this, things[index])),
                                        Place::create(kTableParked), CallFunc::create([this, index] {
                                            things[index]->setVisible(true);
                                            isCarrying = false;
                                            if (Sprite* arrow = arrows.arrow(0)) arrow->setVisible(true);
                                        })));
    // Opacity 0 hides the outline again until the next pick makes it blink.
    stopBlinking(outlines[index], outlines[index]->isVisible(), 0);
}

// --- compliments --------------------------------------------------------------------

void SetTheTable::Appreciation() {
    // The background's 3 s wait is the cooldown between compliments.
    if (!background || background->getNumberOfRunningActions() > 0) return;
    background->runAction(DelayTime::create(3));
    static const char* const kLines[] = {"Doing good.mp3", "Perfect.mp3", "Fantastic.mp3"};
    // The 3 must match the number of lines above. If no index comes back nothing is said, though
    // the wait has already begun.
    if (std::optional<size_t> pick = randomIndex(3)) PlayVocal(kLines[*pick]);
}

// --- completion ---------------------------------------------------------------------

void SetTheTable::LevelCompleted() {
    stage::log("Level Completed", "Level Completed");
    AudioEngine::instance().playEffect("Well done Table looks perfect for lunch.mp3");
    levelButton->stopAllActions();
    ParticleSystem* burst = ParticleSystem::create("PhaseCompleteParticle.plist");
    burst->setPosition(designPosition(384, 512));
    addChild(burst, 100);
    AudioEngine::instance().playEffect("LevelCompletedParticle.mp3");
    // Input is shut off for the 4 s until the closing screen, so nothing can be touched meanwhile.
    // The trolley needs only the first second to roll out.
    DisableTouch();
    DisableKeyBack();
    scheduleOnce([this](float) { AppreciationScreen::addAppreciationScreen(this, LevelSelection); },
                 "AppreciationScreen", 4.0f);
}
