// Pajamas on (activity 38).
// Sections: set-up · spoken lines · idle animation · touch began · touch moved ·
// touch ended · wearing.
#include "activities/dressing/PajamasOnNightView.h"

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {

// Nothing names this constant; whatever it does happens in its constructor, when the program's
// statics are set up, so it must stay although nothing refers to it.
const ActivityDeclaration<PajamasOnNightView> kDeclaration({
    .levels = {38},
    .name = "PajamasOnNightView",
    .screenName = "Nuvelorima : PajamasOnNightView",
    .background = "Pajama_Bg_Ipad.png",
    .levelButtonClaims = false,
    .firstReminderOnce = true,
});

AudioEngine& audio() {
    return AudioEngine::instance();
}

Sprite* plainSprite(Node* parent, const std::string& file, const Vec2& position, int z) {
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// 200 × 200 points from a design corner.
Rect dropRect(const Vec2& corner) {
    // The corner is the lower left one: (519, 77) on an unscaled screen covers x 519 to 719 and y
    // 77 to 277.
    return Rect(corner.x, corner.y, 200, 200);
}

}  // namespace

// --- set-up -----------------------------------------------------------------------

bool PajamasOnNightView::init() {
    // background and levelButton are dereferenced below, so a failed set-up has to leave first.
    if (!initActivity(declaredSetup())) return false;
    // The room is unscaled and lies under everything; the plain level button
    // stands above the night dimmer.
    background->setScale(1);
    reorderChild(background, -3);
    levelButton->setScale(1);
    reorderChild(levelButton, 1000);
    return true;
}

void PajamasOnNightView::Create_PlayArea() {
    toy = plainSprite(this, "Cleaning_Toy.png", designPosition(71, 1001), 5);
    toy->setAnchorPoint({0.5f, 0.6f});
    toy->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(1.0f, -4), RotateTo::create(1.0f, 4))));

    alarmClock = SkeletonAnimation::createWithJsonFile("Alarm_clock.json", "Alarm_clock.atlas", 0.22f);
    alarmClock->setPosition(designPosition(614, 548));
    alarmClock->setTimeScale(0.2f);
    addChild(alarmClock, 0);
    alarmClock->setAnimation(1, "Idle2", true);

    character = SkeletonAnimation::createWithJsonFile("Washing_Machine_View.json",
                                                      "Washing_Machine_View.atlas", 0.8f);
    character->setPosition(designPosition(506, -20));
    addChild(character, 0);
    character->setAnimation(1, "Idle", false);
    // Her day clothes ("iron_Dress", "Iron_Dress_Shape") stay on; the night pieces are off.
    for (const char* slot : {"Tongue_Dirt", "Tongue_Clean", "Pent", "T_Shirt", "dirty_teeth"})
        HideSlot(character, slot);
    HideSlotSubStr(character, "Bubble");
    HideSlot(character, "Up_Hair");
    HideSlot(character, "Bck_Hair");
    for (const char* part : {"Face_Drop", "nose-mask", "L_Shoes", "R_Shoes"}) HideSlotSubStr(character, part);
    // These two slots stand for the third piece: wear() shows them again for index 2, as it shows
    // T_Shirt for 0 and Pent for 1.
    HideSlot(character, "03");
    HideSlot(character, "4");
    // The washroom's bath shirt would cover the pajama top.
    HideSlot(character, "Bath_T_Shirt");
    idleAnimations = {"Idle", "Idle_EB", "Idle", "Left", "Down", "Lookaround", "Idle_EB", "Idle"};
    schedule([this](float) { RandomAnimation(); }, "RandomAnimation");

    panel = plainSprite(this, "PON_Panel.png", designPosition(76, 413), 5);
    const float sx = designScaleX();
    const float sy = designScaleY();
    // The place in this array is the piece's identity: it goes into carry.pick() and comes back in
    // wear()'s switch. This first drop rectangle is centred on its design point by taking 100 off
    // x and y, so with both scales at 1 it spans x 414 to 614 and y 174 to 374; the next two start
    // at theirs.
    pieces[0] = {plainSprite(this, "PON_PanelItem_1.png", designPosition(138, 671), 6),
                 designPosition(262, 666), dropRect({514 * sx - 100, 274 * sy - 100}),
                 designPosition(611, 294)};
    pieces[1] = {plainSprite(this, "PON_PanelItem_2.png", designPosition(137, 371), 6),
                 designPosition(252, 399), dropRect(designPosition(519, 77)), designPosition(617, 169)};
    pieces[2] = {plainSprite(this, "PON_PanelItem_3.png", designPosition(141, 159), 6),
                 designPosition(269, 160), dropRect(designPosition(525, 25)), designPosition(607, 56)};

    // The dispatcher belongs to the Director and outlives a scene. BathView switches it off on
    // completion, so without this line a scene opened after that could get no touches.
    Director::getInstance()->getEventDispatcher()->setEnabled(true);

    // One empty sprite serves all three pieces: it takes the frame of whichever is picked and
    // waits at kParkedPiece in between.
    carried = Sprite::create();
    carried->setAnchorPoint({0.5f, 0});
    carried->setPosition(kParkedPiece);
    addChild(carried, 100);

    arrow = plainSprite(this, "Arrow.png", designPosition(262, 666), 10);
    // The anchor lies a fifth of the picture's height outside it, which after the quarter turn
    // leaves a gap beside the point the arrow marks. The two MoveBy steps, −10 and 10, cancel out,
    // so the bobbing does not shift it.
    arrow->setAnchorPoint({0.5f, -0.2f});
    arrow->setRotation(90);
    arrow->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(-10, 0)), MoveBy::create(0.5f, Vec2(10, 0)))));

    // At 150 the dimmer also darkens the carried piece (100) and the arrow (10).
    nightDimmer = createSprite(this, "Complete_PopupBg.png", winCenter(), 150);
    arrow->setPosition(pieces[0].arrowAtPanel);
}

// --- spoken lines -------------------------------------------------------------------

void PajamasOnNightView::Start_Vocal() {
    PlayVocal("Help her to wear night dress.mp3");
}

// --- idle animation -----------------------------------------------------------------

void PajamasOnNightView::RandomAnimation() {
    queueRandomIdle(character, idleAnimations, {"Idle", "Idle_EB", "Idle"});
    ExpressionVoice(character, "WM_", character);
}

// --- touch began --------------------------------------------------------------------

// One touch picks one piece: where two pieces overlap, the first in panel order.
bool PajamasOnNightView::activityTouchBegan(Touch*, Event*) {
    // A worn or lifted piece is invisible on the panel, and the visibility test keeps it from
    // being picked a second time.
    for (int i = 0; i < 3; ++i) {
        Sprite* piece = pieces[i].onPanel;
        if (!piece->isVisible() || !piece->getBoundingBox().containsPoint(touchPoint)) continue;
        TapButtonSound();
        carried->setSpriteFrame(piece->getSpriteFrame());
        piece->setVisible(false);
        carry.pick(carried, i, touchPoint);
        break;
    }
    return true;
}

// --- touch moved --------------------------------------------------------------------

// The finger's point, not the picture, must reach the piece's own rectangle.
void PajamasOnNightView::onTouchesMoved(Touch* touch, Event* event) {
    ActivityScene::onTouchesMoved(touch, event);
    if (!carry.carrying()) return;
    arrow->setPosition(pieces[carry.index()].arrowWhileCarried);
    carry.follow(touchPoint);
    // The index test matters because the rectangles of pieces 1 and 2 overlap: at scale 1 they
    // share y 77 to 225. A match ends the carry inside wear(), hence the immediate return.
    for (int i = 0; i < 3; ++i)
        if (pieces[i].drop.containsPoint(touchPoint) && carry.index() == i) {
            wear(i);
            return;
        }
}

// --- touch ended --------------------------------------------------------------------

// Let go away from its place: the piece goes back to the panel, and the arrow
// with it.
void PajamasOnNightView::activityTouchEnded(Touch*, Event*) {
    levelButton->setVisible(true);
    if (!carry.carrying()) return;
    // The index is read before carry.end() because the lines after it still need to know which
    // piece to restore.
    const int index = carry.index();
    carry.end();
    carried->stopAllActions();
    carried->setPosition(kParkedPiece);
    arrow->setPosition(pieces[index].arrowAtPanel);
    pieces[index].onPanel->setVisible(true);
}

// --- wearing ------------------------------------------------------------------------

void PajamasOnNightView::wear(int index) {
    levelButton->setVisible(true);
    carried->setPosition(kParkedPiece);
    // Parked first: pointArrowAtFirstPieceLeft() moves the arrow on when a piece is left, and
    // after the last one it stays parked.
    arrow->setPosition(kParkedPiece);
    audio().playEffect("common put.mp3");
    // With the carry ended here, the finger's later lift finds nothing carried and does not put
    // the worn piece back on the panel.
    carry.end();
    switch (index) {
        case 0:
            HideSlot(character, "iron_Dress");
            HideSlot(character, "Iron_Dress_Shape");
            ShowSlot(character, "T_Shirt");
            break;
        case 1:
            PlayVocal("Well done you are doing good.mp3");
            ShowSlot(character, "Pent");
            break;
        default:
            ShowSlot(character, "03");
            ShowSlot(character, "4");
            break;
    }
    character->setAnimation(1, "Laugh_2", false);
    pointArrowAtFirstPieceLeft();
    // The panel pictures double as the progress record: a worn piece stays hidden, a returned one
    // is visible again. With 0 and 2 worn, piece 1 is still visible and the method leaves before
    // the celebration.
    for (const Piece& piece : pieces)
        if (piece.onPanel->isVisible()) return;
    LevelCompletedParticle();
    audio().playEffect("comfortablesound.mp3");
    stopIdleReminder();
}

void PajamasOnNightView::pointArrowAtFirstPieceLeft() {
    for (const Piece& piece : pieces)
        if (piece.onPanel->isVisible()) {
            arrow->setPosition(piece.arrowAtPanel);
            return;
        }
}
