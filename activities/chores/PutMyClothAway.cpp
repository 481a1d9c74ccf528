// The clothes cupboard (no activity number; its own tile on the level screen).
// Sections: the table · set-up · touch began · touch moved · touch ended ·
// cheer · completion.
#include "activities/chores/PutMyClothAway.h"

#include <optional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Sprite.h"
#include "menus/ActivityRegistry.h"
#include "toolkit/DesignScale.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/actions/ZorderLocal.h"

using namespace stage;

namespace {
// No levels: the scene keeps whatever LevelSelection the level screen left (0).
const ActivityDeclaration<PutMyClothAway> kDeclaration({
    .name = "PutMyClothAway",
    .screenName = "Nuvelorima : PutMyClothAway",
    .background = "PMYCA_background.png",
    .idleReminder = false,
});
const NamedSceneRegistration kNamed("PutMyClothAway", &PutMyClothAway::createScene);

// --- the table --------------------------------------------------------------------------

struct CupboardRow {
    std::optional<Vec2> loose;  // where object i lies; none: already put away
    Vec2 place;                 // its place picture
    int placeZ;
};

// The row number is the object's index and the number in both picture names. Sixteen rows have a
// loose position and eight have none; kLastCount is the number of loose rows less one, so giving a
// row a loose position or taking it away means changing kLastCount too.
const CupboardRow kRows[PutMyClothAway::kObjects] = {
    {std::nullopt, {337, 703}, 0},   {Vec2(36, 363), {408, 703}, 0},  {Vec2(524, 373), {270, 705}, 0},
    {std::nullopt, {204, 554}, 0},   {Vec2(687, 295), {120, 529}, 0}, {Vec2(587, 302), {121, 545}, 0},
    {std::nullopt, {372, 541}, 0},   {std::nullopt, {281, 884}, 1},   {Vec2(207, 89), {310, 876}, 1},
    {Vec2(591, 84), {347, 872}, 1},  {Vec2(385, 138), {384, 866}, 1}, {std::nullopt, {140, 703}, 0},
    {Vec2(231, 273), {179, 699}, 0}, {Vec2(50, 268), {117, 694}, 0},  {std::nullopt, {176, 892}, 0},
    {std::nullopt, {102, 873}, 0},   {Vec2(601, 241), {122, 878}, 0}, {Vec2(396, 309), {164, 867}, 0},
    {Vec2(46, 192), {134, 393}, 0},  {Vec2(147, 197), {216, 394}, 0}, {std::nullopt, {298, 394}, 0},
    {Vec2(493, 291), {385, 393}, 0}, {Vec2(706, 632), {285, 540}, 1}, {Vec2(531, 470), {285, 560}, 1},
};

const Vec2 kParked(100000, 100000);
}  // namespace

// --- set-up -------------------------------------------------------------------------------

void PutMyClothAway::Create_PlayArea() {
    createSprite(this, "PMCA_Cupboard_cupboard.png", Vec2(239, 674), 0);
    createSprite(this, "PMCA_Cupboard_up-1.png", Vec2(239, 679), 0);
    createSprite(this, "PMCA_Cupboard_up-2.png", Vec2(239, 679), 0);
    createSprite(this, "PMCA_Cupboard_up-3.png", Vec2(239, 689), 0);
    createSprite(this, "PMCA_hanger.png", Vec2(282, 959), 0);
    for (float x : {310.0f, 349.0f, 389.0f}) createSprite(this, "PMCA_hanger.png", Vec2(x, 959), 1);

    for (int i = 0; i < kObjects; ++i) {
        const CupboardRow& row = kRows[i];
        // Objects start parked, and only the loose ones are moved into the room. One that is put
        // away from the start stays parked, shown by its place picture alone, and its `placed`
        // flag keeps it from being picked.
        objects[i] = createSprite(this, "PMCA_Object_" + std::to_string(i) + ".png", kParked, 30);
        places[i] =
            createSprite(this, "PMCA_ObjectRightPlace_" + std::to_string(i) + ".png", row.place, row.placeZ);
        places[i]->setOpacity(0);
        if (row.loose) {
            objects[i]->setPosition(*row.loose);
        } else {
            places[i]->setOpacity(255);
            placed[i] = true;
        }
    }
    // The tag of picture 0 serves as the counter, so it must not be used for anything else. It
    // starts at -1, and the eight things already put away are not counted.
    places[0]->setTag(-1);
}

void PutMyClothAway::Start_Vocal() {
    SpeakLine(vocalId, "Swipe it on their appropriate places.mp3");
}

int PutMyClothAway::placedCount() const {
    return places[0]->getTag();
}

// --- touch began ----------------------------------------------------------------------------

// The lowest index under the finger is taken. An object already placed, or
// still flying to its place or home, cannot be taken (it would count twice).
bool PutMyClothAway::activityTouchBegan(Touch*, Event*) {
    // A second touch during a drag is claimed but picks nothing, so `picked` and `pickedHome` stay
    // those of the object in hand.
    if (dragging) return true;
    for (int i = 0; i < kObjects; ++i) {
        Sprite* object = objects[i];
        if (placed[i] || object->getNumberOfRunningActions() > 0) continue;
        if (!object->getBoundingBox().containsPoint(touchPoint)) continue;
        AudioEngine::instance().playEffect("main panel tap.mp3");
        levelButton->setVisible(false);
        picked = i;
        dragging = true;
        // Position and z order are noted before the object is raised and moved, since
        // activityTouchEnded() needs them to send it back.
        pickedHome = object->getPosition();
        pickedZ = object->getLocalZOrder();
        reorderChild(object, 40);
        object->setPosition(touchPoint + Vec2(0, 80));
        // The place blinks between opacity 0 and 100 without end; both drop() and
        // activityTouchEnded() have to stop it.
        places[i]->runAction(
            RepeatForever::create(Sequence::create(FadeTo::create(0.5f, 100), FadeTo::create(0.5f, 0))));
        return true;
    }
    // A touch that hits nothing is claimed as well; with `dragging` false, its moves and its end
    // do nothing more here than update touchPoint.
    return true;
}

// --- touch moved ------------------------------------------------------------------------------

void PutMyClothAway::onTouchesMoved(Touch* touch, Event*) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    if (!dragging) return;
    Sprite* object = objects[picked];
    // The object is carried 80 above the finger, and it is the object's box, not the finger, that
    // has to reach the middle of the place. The drop follows at once, while the finger is still
    // down.
    object->setPosition(touchPoint + Vec2(0, 80));
    // Only its own place takes an object.
    if (object->getBoundingBox().containsPoint(places[picked]->getPosition())) drop();
}

void PutMyClothAway::drop() {
    Sprite* object = objects[picked];
    Sprite* place = places[picked];
    levelButton->setVisible(true);
    // Ends the drag here, so the later lifting of the finger returns early from
    // activityTouchEnded() and does not send the object home.
    dragging = false;
    placed[picked] = true;
    PutSound();
    AppreciationVocal();
    particleLayer->ResetParticle(false, place->getPosition(), 0.3f);
    // The object flies for 0.2 s and is then parked out of sight, while the place picture fades in
    // over 0.4 s and takes over from it.
    object->runAction(Sequence::create(MoveTo::create(0.2f, place->getPosition()), Place::create(kParked)));
    // Without this the endless blink would go on changing the opacity against the fade to 255.
    place->stopAllActions();
    place->runAction(FadeTo::create(0.4f, 255));

    // Sixteen drops bring the tag from -1 to 15, which is kLastCount. `completed` lets the ending
    // be started only once.
    places[0]->setTag(placedCount() + 1);
    if (placedCount() != kLastCount || completed) return;
    // The sixteenth object: the burst, then the popup.
    completed = true;
    // The 0.8 s outlast the flight and the fade above, so the last picture is fully in place
    // before the burst; the popup follows two seconds later.
    runAction(Sequence::create(DelayTime::create(0.8f), CallFunc::create([this] {
                                   levelButton->stopAllActions();
                                   particleLayer->ResetParticle(true, winCenter(), 0);
                                   DisableTouch();
                                   DisableKeyBack();
                               }),
                               DelayTime::create(2.0f), CallFunc::create([this] { ShowAppreciation(); })));
}

// --- touch ended ------------------------------------------------------------------------------

void PutMyClothAway::activityTouchEnded(Touch*, Event*) {
    if (!dragging) return;
    levelButton->setVisible(true);
    dragging = false;
    Touch_Method(0.4f);
    // The blink may stop at any opacity, so the place is set back to invisible by hand.
    places[picked]->stopAllActions();
    places[picked]->setOpacity(0);
    // The object keeps its raised z order during the flight and gets the old one back on landing.
    // Home and z order are copied into the actions now, so picking another object meanwhile does
    // not disturb them. The running action also bars this object from being picked in mid-air,
    // where a wrong home would be noted.
    objects[picked]->runAction(Sequence::create(EaseBackOut::create(MoveTo::create(0.3f, pickedHome)),
                                                ZorderLocal::create(static_cast<unsigned int>(pickedZ))));
}

// --- cheer ------------------------------------------------------------------------------------

void PutMyClothAway::AppreciationVocal() {
    // The background's wait keeps 3 s between two cheers, spoken or not.
    if (background->getNumberOfRunningActions() == 1) return;
    // Started before the toss, so a silent toss uses up the three seconds too. With drops at 0, 2
    // and 4 s, the one at 2 s makes no toss and the one at 4 s does.
    background->runAction(DelayTime::create(3));
    if (random32() % 2 == 0) return;
    static const char* const kCheers[] = {"Good job.mp3", "Well-done.mp3", "Awesome.mp3", "Doing good.mp3"};
    // The 4 must match the number of lines in kCheers.
    SpeakLine(vocalId, kCheers[*randomIndex(4)]);
}
