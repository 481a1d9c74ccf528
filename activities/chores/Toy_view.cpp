// Pick up my toys (activity 11).
// Sections: the toys' table · set-up · touch began · touch moved · touch
// ended · cheer · completion.
#include "activities/chores/Toy_view.h"

#include <string>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Sprite.h"
#include "menus/AppreciationScreen.h"
#include "toolkit/DesignScale.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SceneHelpers.h"
#include "toolkit/actions/ZorderLocal.h"

using namespace stage;

namespace {
const ActivityDeclaration<Toy_view> kDeclaration({
    .levels = {11},
    .name = "Toy_view",
    // The toy room reports itself under the bedtime scene's name.
    .screenName = "Nuvelorima : BedOnTime",
    .background = "Toy_View_bg.png",
});

// --- the toys' table ------------------------------------------------------------------

struct ToyPlaces {
    // Both points are in design units and pass through designPosition when the sprites are made.
    Vec2 floor;
    Vec2 rack;
};

// Toy k is row k − 1.
const ToyPlaces kToyPlaces[Toy_view::kToys] = {
    {{32, 145}, {578, 245}},  {{104, 150}, {468, 246}}, {{610, 159}, {528, 242}}, {{382, 166}, {408, 252}},
    {{742, 194}, {594, 269}}, {{218, 169}, {215, 404}}, {{480, 157}, {126, 395}}, {{293, 156}, {302, 405}},
    {{166, 163}, {395, 579}}, {{730, 122}, {483, 560}}, {{37, 105}, {400, 573}},  {{500, 160}, {562, 591}},
    {{678, 153}, {446, 597}}, {{237, 162}, {588, 423}}, {{559, 134}, {402, 421}}, {{63, 140}, {437, 434}},
    {{647, 146}, {537, 428}}, {{427, 154}, {486, 434}}, {{132, 101}, {308, 733}}, {{346, 136}, {222, 729}},
    {{212, 120}, {134, 734}}, {{704, 81}, {564, 708}},  {{613, 146}, {483, 741}}, {{734, 53}, {406, 735}},
    {{285, 118}, {240, 270}}, {{661, 96}, {173, 292}},  {{667, 41}, {107, 262}},  {{54, 54}, {299, 267}},
    {{111, 46}, {226, 846}},  {{388, 103}, {146, 850}}, {{469, 93}, {496, 845}},  {{166, 41}, {330, 841}},
    {{560, 93}, {429, 851}},  {{226, 76}, {605, 847}},  {{608, 60}, {272, 841}},  {{253, 71}, {205, 875}},
    {{524, 76}, {117, 880}},  {{423, 66}, {565, 868}},  {{604, 68}, {404, 876}},  {{464, 76}, {478, 887}},
    {{361, 61}, {307, 875}},  {{694, 43}, {123, 562}},  {{132, 40}, {315, 559}},  {{554, 33}, {220, 552}},
};

const Vec2 kParked(100000, 100000);

// The resting scale is the design scale, not 1; a reset to 1 would give the wrong size on a scaled
// screen.
void restoreDesignScale(Node* node) {
    node->setScaleX(designScaleX());
    node->setScaleY(designScaleY());
}
}  // namespace

// --- set-up -------------------------------------------------------------------------

void Toy_view::Create_PlayArea() {
    // The toys burst over everything, the rack's front included.
    reorderChild(particleLayer, 10001);
    // place and update send their bursts through this pointer, which onExit clears again.
    Toy_View = particleLayer;

    // The back lies at z 0, the rack toys at 2 and the two front pieces at 10, so the toys appear
    // to stand inside the rack.
    rackBack = createSprite(this, "Toy_View_back.png", designPosition(353, 527), 0);
    rackFront = createSprite(this, "Toy_View_front.png", designPosition(353, 527), 10);
    rackTop = createSprite(this, "Toy_View_middle.png", designPosition(354, 803), 10);
    for (int k = 1; k <= kToys; ++k) {
        const std::string file = "Toy_view_toy_main_" + std::to_string(k) + ".png";
        const ToyPlaces& places = kToyPlaces[k - 1];
        // Each toy has its own z, 101 to 144, which fixes how overlapping toys are stacked.
        // activityTouchEnded rebuilds the same value from k, so the two must agree.
        floorToys[k] = createSprite(this, file, designPosition(places.floor.x, places.floor.y), 100 + k);
        floorToys[k]->setTag(k);
        // The rack copy uses the same picture at opacity 0. It is invisible, but its box is
        // already there for the placement test.
        rackToys[k] = createSprite(this, file, designPosition(places.rack.x, places.rack.y), 2);
        rackToys[k]->setTag(k);
        rackToys[k]->setOpacity(0);
    }
}

void Toy_view::Start_Vocal() {
    SpeakLine(vocalId, "Tap on the toy and put them back on the matching shadow shown in the rack.mp3");
}

void Toy_view::onExit() {
    // Cleared on leaving so that the pointer does not go on referring to this scene's particle
    // layer.
    Toy_View = nullptr;
    ActivitySceneOf<Toy_view>::onExit();
}

bool Toy_view::isPlaced(int k) const {
    // A rack toy's tag starts as k, and place raises it to 1000 + k, so toy 7 counts as placed at
    // 1007.
    return rackToys[k]->getTag() == 1000 + k;
}

// --- touch began ----------------------------------------------------------------------

// The lowest-numbered toy under the finger is taken, though higher numbers
// are drawn on top; placed toys are parked and cannot be hit.
bool Toy_view::activityTouchBegan(Touch*, Event*) {
    for (int k = 1; k <= kToys; ++k) {
        if (!floorToys[k]->getBoundingBox().containsPoint(touchPoint)) continue;
        levelButton->setVisible(false);
        TapButtonSound();
        carried = k;
        // The toy is at rest here, because a return takes 0.5 s and touch is off for just as long.
        // The point saved is therefore its true floor place.
        home = floorToys[k]->getPosition();
        if (!isPlaced(k)) {
            // Ends what is left of an earlier pulse or fade before a new pulse starts on the same
            // sprite.
            rackToys[k]->stopAllActions();
            ScaleInOutEffect(rackToys[k]);
            rackToys[k]->setOpacity(150);
        }
        return true;
    }
    return true;
}

// --- touch moved ------------------------------------------------------------------------

void Toy_view::onTouchesMoved(Touch* touch, Event*) {
    // This override sets touchPoint itself and does not call the base handler.
    touchPoint = convertToNodeSpace(touch->getLocation());
    if (carried == 0) return;
    // The toy floats above the finger; a small square at its foot finds the place.
    const Vec2 above(touchPoint.x, touchPoint.y + 70);
    floorToys[carried]->setPosition(above);
    // 200 is above every resting toy, the highest being 144, and below the particles at 10001.
    reorderChild(floorToys[carried], 200);
    // The square grows right and up from the toy's position. At a scale of 1, a finger at (500,
    // 175) gives a square from (500, 245) to (525, 270).
    const Rect foot(above.x, above.y, 25 * designScaleX(), 25 * designScaleY());
    // Only the toy's own place is tested, so passing over another one does nothing. Placement
    // happens during the drag, without a release.
    if (foot.intersectsRect(rackToys[carried]->getBoundingBox())) place(carried);
}

void Toy_view::place(int k) {
    levelButton->setVisible(true);
    AudioEngine::instance().playEffect("toy put.mp3");
    scheduleOnce([this](float) { AppreciationVocal(); }, "AppreciationVocal", 0.2f);

    Sprite* rack = rackToys[k];
    rack->setTag(1000 + k);
    rack->stopAllActions();
    // The silhouette's pulse may have stopped half-way: the toy sits at its own size.
    restoreDesignScale(rack);
    // Waits out the floor toy's 0.25 s flight, then brings the rack copy to full opacity. From
    // then on the rack copy stands for the toy.
    rack->runAction(Sequence::create(DelayTime::create(0.25f), FadeTo::create(0.25f, 255)));

    Sprite* toy = floorToys[k];
    toy->stopAllActions();
    // The floor toy flies to the rack and is then parked far away, which takes it out of reach of
    // later touches.
    toy->runAction(Sequence::create(EaseBackInOut::create(MoveTo::create(0.25f, rack->getPosition())),
                                    Place::create(kParked)));

    // With nothing carried, the remaining moves and the end of this touch are ignored, so the toy
    // is not sent back to the floor.
    carried = 0;
    // Covers the 0.25 s flight and the 0.25 s fade that follows it.
    Touch_Method(0.5f);
    Toy_View->ResetParticle(false, rack->getPosition(), 0.4f);
    ++placedCount;
}

// --- touch ended ------------------------------------------------------------------------

void Toy_view::activityTouchEnded(Touch*, Event*) {
    // True after a tap on empty floor, and also after a placement, which has already cleared
    // `carried`.
    if (carried == 0) return;
    const int k = carried;
    levelButton->setVisible(true);
    carried = 0;
    Touch_Method(0.5f);
    Sprite* toy = floorToys[k];
    toy->stopAllActions();
    // The toy stays in front for 0.35 s of its 0.5 s flight, then drops to its own z shortly
    // before landing.
    toy->runAction(Spawn::create(EaseBackInOut::create(MoveTo::create(0.5f, home)),
                                 Sequence::create(DelayTime::create(0.35f), ZorderLocal::create(100 + k))));
    Sprite* rack = rackToys[k];
    rack->stopAllActions();
    restoreDesignScale(rack);
    // Hides the silhouette again; the tag is still k, so the next pick shows it once more.
    rack->setOpacity(0);
}

// --- cheer ------------------------------------------------------------------------------

void Toy_view::AppreciationVocal() {
    // The background's wait keeps 5 s between two cheers, spoken or not.
    if (background->getNumberOfRunningActions() > 0) return;
    // Set before the coin toss, so a toss that stays silent also uses up the 5 s.
    background->runAction(DelayTime::create(5));
    if (random32() % 2 == 0) return;
    static const char* const kCheers[] = {
        "Perfect.mp3",    "Well-done.mp3", "correctsound.mp3", "Awesome.mp3", "Kiroa loves all her toys.mp3",
        "Lovely toys.mp3"};
    // The 6 must match the number of entries in kCheers; a larger one could read past the end of
    // the table.
    SpeakLine(vocalId, kCheers[*randomIndex(6)]);
}

// --- completion ---------------------------------------------------------------------------

void Toy_view::update(float) {
    if (placedCount != kToys) return;
    // 55 can no longer equal the 44 tested above, so later updates return early and the completion
    // runs once.
    placedCount = kCompletionStarted;
    levelButton->stopAllActions();
    Toy_View->ResetParticle(true, designPosition(384, 512), 0);
    DisableTouch();
    // The key listener stays on; it has no effect here.
    scheduleOnce([this](float) { AppreciationScreen::addAppreciationScreen(this, LevelSelection); },
                 "Appreciation", 2.0f);
}
