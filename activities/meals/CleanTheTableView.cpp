// Clean the table (activity 29).
// Sections: set-up · touch began · touch moved · touch ended · trolley and hints ·
// reminder.
#include "activities/meals/CleanTheTableView.h"

#include <optional>

#include "activities/meals/TableScenery.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {
// Walks the child through clearing a dining table in a fixed order of phases: trash into the
// dustbin, tableware onto the trolley, stains wiped with the towel, the fallen vase stood up. One
// shared sprite, carried, shows whatever is held while the original is hidden. A touch picks
// according to the phase, moves test for the target and finish the drop, and a release away from
// it flies the sprite home. isCarrying and the running actions of carried together block new
// touches until the sprite is free, and the last drop of a phase opens the next one.
const ActivityDeclaration<CleanTheTableView> kDeclaration({
    .levels = {29},
    .name = "CleanTheTableView",
    .screenName = "Nuvelorima : CleanTheTableView",
    .background = "SetTabel_BG.png",
    .idleReminder = false,
});

using Kind = CleanTheTableView::Kind;

Vec2 design(float x, float y) {
    return designPosition(x, y);
}

// Design coordinates. One index serves the position, the numbered picture (index + 1) and the hint
// arrow, so piece 0 uses picture 1 and arrow 0.
const Vec2 kTrash[CleanTheTableView::kTrashCount] = {{232, 299}, {411, 49}, {651, 285}, {62, 59}, {228, 85}};
const Vec2 kStains[CleanTheTableView::kStainCount] = {{94, 485},  {670, 500}, {478, 388}, {301, 388},
                                                      {545, 284}, {584, 260}, {516, 441}};

// One row per thing, which gets two sprites: one on the table and a hidden one in its trolley
// slot. number restarts at 0 for each kind and picks the hint arrow, so spoon 2 and plate 2 share
// arrow 2 and are not pointed at together.
struct TableThingLayout {
    Kind kind;
    int number;
    const char* picture;  // on the table and in its trolley slot
    Vec2 onTable;         // design
    Vec2 slot;            // trolley space, points
};
// Spoons lie on the plates, so they are added after them; the mats under both.
const TableThingLayout kTableThings[CleanTheTableView::kTableThingCount] = {
    {Kind::Mat, 0, "CleanTabel_TabelCloth_1.png", {443, 463}, {344, 160}},
    {Kind::Mat, 1, "CleanTabel_TabelCloth_2.png", {278, 469}, {237, 179}},
    {Kind::Mat, 2, "CleanTabel_TabelCloth_3.png", {256, 447}, {149, 188}},
    {Kind::Mat, 3, "CleanTabel_TabelCloth_4.png", {464, 447}, {169, 173}},
    {Kind::Plate, 0, "CleanTabel_Plate_1.png", {282, 475}, {366, 417}},
    {Kind::Plate, 1, "CleanTabel_Plate_1.png", {446, 476}, {132, 179}},
    {Kind::Plate, 2, "CleanTabel_Plate_2.png", {237, 448}, {265, 418}},
    {Kind::Plate, 3, "CleanTabel_Plate_2.png", {461, 449}, {221, 171}},
    {Kind::Spoon, 0, "SetTabel_Serving_6.png", {282, 475}, {280, 171}},
    {Kind::Spoon, 1, "SetTabel_Serving_6.png", {446, 476}, {320, 169}},
    {Kind::Spoon, 2, "SetTabel_Serving_6.png", {237, 448}, {359, 174}},
    {Kind::Spoon, 3, "SetTabel_Serving_6.png", {461, 449}, {390, 171}},
    {Kind::TissueBox, 0, "SetTabel_TabelItem_2.png", {361, 451}, {311, 208}},
};

// Where the trolley stands at the table; it waits 600 to the left.
Vec2 trolleyAtTable() {
    return design(327, 203);
}
}  // namespace

// --- set-up -----------------------------------------------------------------------

bool CleanTheTableView::init() {
    if (!initActivity(declaredSetup())) return false;
    lowerTableBackground(*this);
    completionHint = levelButton;
    return true;
}

void CleanTheTableView::Create_PlayArea() {
    // Table, cloth, stains, tableware, vase and trash all get z 2, so the order of these calls
    // decides what covers what. The first two chairs also have z 2 and come over the table; the
    // other three, at z 1 and 0, go behind it.
    table = createSprite(this, "SetTabel_Tabel_1.png", design(415, 188), 2);
    const Vec2 chairPlaces[] = {{587, 267}, {186, 276}, {375, 295}, {483, 378}, {266, 376}};
    const int chairZ[] = {2, 2, 1, 0, 0};
    for (int i = 0; i < 5; ++i)
        createSprite(this, "SetTabel_Tabel_" + std::to_string(i + 2) + ".png",
                     design(chairPlaces[i].x, chairPlaces[i].y), chairZ[i]);
    createSprite(this, "SetTabel_TabelCloth_1.png", design(373, 412), 2);

    for (int i = 0; i < kStainCount; ++i)
        stains[i] = createSprite(this, "CleanTabel_Dirt_" + std::to_string(i + 1) + ".png",
                                 design(kStains[i].x, kStains[i].y), 2);

    trolley = createSprite(this, "SetTabel_Serving_5.png", trolleyAtTable() - Vec2(600, 0), 4);
    trolley->setFlippedX(true);
    towel = createSprite(trolley, "CleningViewTable.png", Vec2(128, 416), 4);
    for (int i = 0; i < kTableThingCount; ++i) {
        const TableThingLayout& layout = kTableThings[i];
        TableThing& thing = tableThings[i];
        thing.kind = layout.kind;
        thing.number = layout.number;
        thing.onTable = createSprite(this, layout.picture, design(layout.onTable.x, layout.onTable.y), 2);
        thing.slot = createSprite(trolley, layout.picture, layout.slot, 4);
        thing.slot->setVisible(false);
    }
    vase = createSprite(this, "SetTabel_Serving_2.png", design(383, 471), 2);
    vase->setRotation(70);
    for (int i = 0; i < kTrashCount; ++i) {
        trash[i] = createSprite(this, "Cleaning_Dustbin_Dust_" + std::to_string(i + 1) + ".png",
                                design(kTrash[i].x, kTrash[i].y), 2);
        trash[i]->setScale(0.8f);
    }

    dustbin.addTo(this, 15, Vec2(683, 180));
    carried = addCarriedSprite(this);
    arrows.addTo(this);
    pointAtTrash();
}

void CleanTheTableView::Start_Vocal() {
    static const char* const kLines[] = {"Dinning table is into complete mess, we need to clean it.mp3",
                                         "Put the trash into dustbin to clean this area.mp3",
                                         "cleantableeee.mp3"};
    if (std::optional<size_t> pick = randomIndex(3)) PlayVocal(kLines[*pick]);
}

// --- touch began --------------------------------------------------------------------

bool CleanTheTableView::activityTouchBegan(Touch*, Event*) {
    // activityTouchEnded sets the reminder up afresh, so its 15 s count from the last release.
    unschedule("IdleVocal");
    // A touch that begins while something is carried, flies back or still
    // drops into the dustbin is not taken, so its moves cannot drive the
    // carried sprite.
    if (isCarrying || carried->getNumberOfRunningActions() > 0) return false;
    switch (phase) {
        case Phase::Trash:
            pickTrash();
            break;
        case Phase::Trolley:
            pickTableThing();
            break;
        case Phase::Stains:
            pickTowel();
            break;
        case Phase::Vase:
            if (vase->getBoundingBox().containsPoint(touchPoint)) standVaseUp();
            break;
        case Phase::Done:
            break;
    }
    return true;
}

// Swaps the touched original for the shared carried sprite. The original keeps its position while
// hidden, which is how flyBack knows where to go. All arrows are parked here, so hints for the
// carried thing must be placed after this call.
void CleanTheTableView::startCarrying(Sprite* thing, const std::string& picture) {
    levelButton->setVisible(false);
    TapButtonSound();
    HideAllHint();
    thing->setVisible(false);
    isCarrying = true;
    carried->setTexture(picture);
    carried->setPosition(touchPoint);
}

bool CleanTheTableView::pickTrash() {
    for (int i = 0; i < kTrashCount; ++i) {
        if (!trash[i]->isVisible() || !trash[i]->getBoundingBox().containsPoint(touchPoint)) continue;
        carriedIndex = i;
        startCarrying(trash[i], carriedPictureOf(trash[i]));
        dustbin.EntryDustbin();
        return true;
    }
    return false;
}

bool CleanTheTableView::pickTableThing() {
    // Kinds are tried from the top of the pile down. Spoon 0 and plate 0 both lie at (282, 475): a
    // touch there takes the spoon first, and the plate only when that spoon is hidden. The mats,
    // which lie beneath, come last.
    for (Kind kind : {Kind::Spoon, Kind::Plate, Kind::TissueBox, Kind::Mat}) {
        for (int i = 0; i < kTableThingCount; ++i) {
            TableThing& thing = tableThings[i];
            if (thing.kind != kind || !thing.onTable->isVisible() ||
                !thing.onTable->getBoundingBox().containsPoint(touchPoint))
                continue;
            carriedIndex = i;
            startBlinking(thing.slot);
            // Mats are carried as they are; the others in their carried pictures.
            startCarrying(thing.onTable,
                          kind == Kind::Mat ? thing.onTable->getFileName() : carriedPictureOf(thing.slot));
            return true;
        }
    }
    return false;
}

bool CleanTheTableView::pickTowel() {
    const Vec2 onTrolley = trolley->convertToNodeSpace(convertToWorldSpace(touchPoint));
    if (!towel->isVisible() || !towel->getBoundingBox().containsPoint(onTrolley)) return false;
    startCarrying(towel, "CleanTabel_Towel.png");
    // A stain half wiped on an earlier try keeps its opacity and still gets an arrow; one at 0
    // gets none.
    for (int i = 0; i < kStainCount; ++i)
        if (stains[i]->getOpacity() > 0) arrows.place(i, stains[i]->getPosition());
    return true;
}

void CleanTheTableView::standVaseUp() {
    TapButtonSound();
    HideAllHint();
    // Set before the 0.2 s move ends, so that a second tap on the vase does not start the finish
    // again.
    phase = Phase::Done;
    vase->runAction(Sequence::create(
        Spawn::create(MoveBy::create(0.2f, Vec2(0, 30)), RotateTo::create(0.2f, 0)), CallFunc::create([this] {
            LevelCompleted();
            ServingTabelExit();
        })));
}

// --- touch moved --------------------------------------------------------------------

void CleanTheTableView::onTouchesMoved(Touch* touch, Event* event) {
    ActivityScene::onTouchesMoved(touch, event);
    if (!isCarrying || carried->getNumberOfRunningActions() > 0) return;
    carried->setPosition(touchPoint + kTableCarryOffset);
    switch (phase) {
        case Phase::Trash:
            dropTrash();
            break;
        case Phase::Trolley:
            if (isOnItsSlot(tableThings[carriedIndex])) putOnTrolley(tableThings[carriedIndex]);
            break;
        case Phase::Stains:
            wipe();
            break;
        case Phase::Vase:
        case Phase::Done:
            break;
    }
}

// Into the dustbin, once it has arrived: the piece jumps in under its lid.
void CleanTheTableView::dropTrash() {
    const Rect box = carried->getBoundingBox();
    const Vec2 origin = design(626, 201);
    // The centre of the carried box must lie in an area 150 wide and 100 high. While the dustbin
    // still moves the piece stays in hand, and a later move is needed to drop it.
    if (!Rect(origin.x, origin.y, 150, 100).containsPoint(Vec2(box.getMidX(), box.getMidY()))) return;
    if (dustbin.isMoving()) return;

    levelButton->setVisible(true);
    isCarrying = false;
    dustbin.coverDrop(true);
    trash[carriedIndex]->setPosition(kTableParked);
    // Three things run side by side: a single hop 200 high, two full turns (720 degrees), both 0.5
    // s long, and a sound after 0.3 s. The sprite is then parked, its rotation reset because the
    // next thing reuses it, and only after that does the dustbin leave.
    carried->runAction(Sequence::create(
        Spawn::create(JumpTo::create(0.5f, design(674, 106), 200, 1), RotateBy::create(0.5f, 720),
                      Sequence::create(DelayTime::create(0.3f), CallFunc::create([] {
                                           AudioEngine::instance().playEffect("put in dust bin.mp3");
                                       }))),
        Place::create(kTableParked), CallFunc::create([this] {
            carried->setRotation(0);
            dustbin.coverDrop(false);
            dustbin.ExitDustbin();
        })));
    pointAtTrash();

    // Dropped pieces stay hidden, so a visible one means trash is left. The phase changes while
    // the last piece is still in the air; the touch guard holds back the first pick from the table
    // until it lands.
    for (Sprite* piece : trash)
        if (piece->isVisible()) return;
    phase = Phase::Trolley;
    PlayVocal("Put the things on their places.mp3");
    ServingTabelEntry();
}

// Plates and the tissue box must cover the position of their own slot. Mats and spoons only have
// to touch a shared area, x from 190 to 390 for mats and 390 to 590 for spoons, both with y from
// 100 to 300; putOnTrolley then fills the slot that belongs to the thing.
bool CleanTheTableView::isOnItsSlot(const TableThing& thing) const {
    const Rect box = carried->getBoundingBox();
    switch (thing.kind) {
        case Kind::Plate:
        case Kind::TissueBox:
            return box.containsPoint(positionIn(const_cast<CleanTheTableView*>(this), thing.slot));
        case Kind::Mat:
            return box.intersectsRect(Rect(190, 100, 200, 200));
        case Kind::Spoon:
            return box.intersectsRect(Rect(390, 100, 200, 200));
    }
    return false;
}

void CleanTheTableView::putOnTrolley(TableThing& thing) {
    static const char* const kSounds[] = {"Spoon put.mp3", "plate put.mp3", "tissue box put.mp3",
                                          "Table Cloth Put.mp3"};
    // Kind's numeric value is the index, so the sounds must stay in the order of the enum, and a
    // new kind needs a sound here as well.
    AudioEngine::instance().playEffect(kSounds[static_cast<int>(thing.kind)]);
    levelButton->setVisible(true);
    stopBlinking(thing.slot, true, 255);
    isCarrying = false;
    carried->setPosition(kTableParked);
    ShowSecondActivityHint();
    addSparkle(this, positionIn(this, thing.slot));

    // Every child counts, the towel included, and must be visible and still. With 12 of the 13
    // things put away the last slot is hidden and the loop returns; after the thirteenth it runs
    // through and the towel's turn begins.
    for (Node* child : trolley->getChildren())
        if (!child->isVisible() || child->getNumberOfRunningActions() > 0) return;
    phase = Phase::Stains;
    pointAtTowel();
}

// Every move of the towel over a stain fades it by 5; the rub sound at most
// every 0.6 s (the towel on the trolley keeps the wait).
void CleanTheTableView::wipe() {
    const Rect box = carried->getBoundingBox();
    for (int i = 0; i < kStainCount; ++i) {
        Sprite* stain = stains[i];
        // A stain at 255 needs 51 moves: 255, 250, down to 5 and 0. The limit of 4 keeps the
        // uint8_t subtraction from wrapping around, as 4 - 5 would give 255. A starting opacity
        // that is not a multiple of 5 would stick between 1 and 4, and the phase would never end.
        if (stain->getOpacity() <= 4 || !stain->getBoundingBox().intersectsRect(box)) continue;
        if (towel->getNumberOfRunningActions() == 0) {
            PlaySFX("tissue rub.mp3");
            towel->runAction(DelayTime::create(0.6f));
        }
        stain->setOpacity(static_cast<uint8_t>(stain->getOpacity() - 5));
        if (stain->getOpacity() == 0) arrows.park(i);
    }
    for (Sprite* stain : stains)
        if (stain->getOpacity() > 0) return;

    levelButton->setVisible(true);
    StopSFX();
    arrows.place(0, design(355, 497));
    isCarrying = false;
    phase = Phase::Vase;
    // The towel's place is taken before the trolley leaves, and the trolley leaves only once the
    // towel is back on it. The vase cannot be tapped during this 0.3 s flight, because the touch
    // guard sees the running action.
    carried->runAction(Sequence::create(MoveTo::create(0.3f, positionIn(this, towel)),
                                        Place::create(kTableParked), CallFunc::create([this] {
                                            towel->setVisible(true);
                                            ServingTabelExit();
                                        })));
}

// --- touch ended --------------------------------------------------------------------

void CleanTheTableView::activityTouchEnded(Touch*, Event*) {
    levelButton->setVisible(true);
    StopSFX();
    // Once the vase stands the table is clean: no reminder over the celebration.
    if (phase != Phase::Done) scheduleOnce([this](float) { IdleVocal(); }, "IdleVocal", 15);
    // A drop clears isCarrying and a flight home is a running action, so a thing is not sent home
    // twice.
    if (isCarrying && carried->getNumberOfRunningActions() == 0) flyBack();
}

// Let go away from its target: back to where it was picked. It counts as
// carried until it is there.
void CleanTheTableView::flyBack() {
    Sprite* home = nullptr;
    switch (phase) {
        case Phase::Trash:
            home = trash[carriedIndex];
            dustbin.ExitDustbin();
            break;
        case Phase::Trolley:
            home = tableThings[carriedIndex].onTable;
            break;
        case Phase::Stains:
            home = towel;
            break;
        case Phase::Vase:
        case Phase::Done:
            return;
    }
    // home and from are copied into the callback because it runs after this method has returned.
    // carriedIndex can be read from the member: no touch is taken during the flight, so nothing
    // overwrites it.
    const Phase from = phase;
    carried->runAction(Sequence::create(MoveTo::create(0.3f, positionIn(this, home)),
                                        Place::create(kTableParked), CallFunc::create([this, home, from] {
                                            // Must come before the hints, since
                                            // ShowSecondActivityHint skips a thing that is not
                                            // visible on the table.
                                            home->setVisible(true);
                                            isCarrying = false;
                                            if (from == Phase::Trash) {
                                                pointAtTrash();
                                            } else if (from == Phase::Trolley) {
                                                ShowSecondActivityHint();
                                                stopBlinking(tableThings[carriedIndex].slot, false, 255);
                                            } else {
                                                pointAtTowel();
                                            }
                                        })));
}

// --- trolley and hints ----------------------------------------------------------------

void CleanTheTableView::ServingTabelEntry() {
    // The arrows wait until the trolley has arrived. Spoons take arrows 0 to 3 by their number;
    // the one for the fifth piece of trash was already parked with it.
    trolley->runAction(Sequence::create(MoveTo::create(0.5f, trolleyAtTable()), CallFunc::create([this] {
                                            for (const TableThing& thing : tableThings)
                                                if (thing.kind == Kind::Spoon)
                                                    arrows.place(thing.number, thing.onTable->getPosition());
                                        })));
    AudioEngine::instance().playEffect("trolly in out.mp3");
}

void CleanTheTableView::ServingTabelExit() {
    trolley->runAction(MoveTo::create(0.5f, trolleyAtTable() - Vec2(600, 0)));
    AudioEngine::instance().playEffect("trolly in out.mp3");
}

// Every spoon still on the table; when none is left the first plate, then
// the first mat, then the tissue box.
void CleanTheTableView::ShowSecondActivityHint() {
    bool any = false;
    for (const TableThing& thing : tableThings) {
        if (thing.kind != Kind::Spoon || !thing.onTable->isVisible()) continue;
        arrows.place(thing.number, thing.onTable->getPosition());
        any = true;
    }
    if (any) return;
    // Plates can be picked while spoons remain, but get no arrow until then. The order of
    // kTableThings decides which is first, so plate 0 comes before plate 1. Old arrows are not
    // cleared here; startCarrying has parked them.
    for (Kind kind : {Kind::Plate, Kind::Mat, Kind::TissueBox}) {
        for (const TableThing& thing : tableThings) {
            if (thing.kind != kind || !thing.onTable->isVisible()) continue;
            arrows.place(thing.number, thing.onTable->getPosition());
            return;
        }
    }
}

void CleanTheTableView::HideAllHint() {
    arrows.parkAll();
}

// Placed pieces wait off screen, and so do their arrows.
void CleanTheTableView::pointAtTrash() {
    for (int i = 0; i < kTrashCount; ++i) arrows.place(i, trash[i]->getPosition());
}

void CleanTheTableView::pointAtTowel() {
    // A fixed point in the scene, which fits the towel only while the trolley stands at the table.
    arrows.place(0, design(163, 395));
}

// --- reminder -----------------------------------------------------------------------

// 15 s after the last touch, unless the background still waits its 3 s.
void CleanTheTableView::IdleVocal() {
    // A reminder that falls into the wait is dropped, not put off: the next one comes only after
    // another release.
    if (!background || background->getNumberOfRunningActions() > 0) return;
    background->runAction(DelayTime::create(3));
    PlayVocal((random32() & 1) ? "Put the trash into dustbin to clean this area.mp3" : "cleantableeee.mp3");
}
