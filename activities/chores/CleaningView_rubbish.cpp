// Take out the rubbish (activity 32), in the bedroom of CleaningView.
#include "activities/chores/CleaningView_rubbish.h"

#include "activities/chores/CleaningView.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Sprite.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

void CleaningView_rubbish::Create_Play_Area() {
    view.bed->setTexture("Cleaning_Bed_4.png");
    static const Vec2 kPlaces[kPieces] = {{163, 22}, {285, 318}, {498, 41}, {38, 33}, {343, 86}};
    for (int i = 0; i < kPieces; ++i)
        pieces[i] = createSprite(&view, "Cleaning_Dustbin_Dust_" + std::to_string(i + 1) + ".png",
                                 designPosition(kPlaces[i].x, kPlaces[i].y), 0);
    dustbin.addTo(&view, 3, Vec2(683, 204));
}

void CleaningView_rubbish::placeHints() {
    // Called again after each drop, when the dropped piece is already parked, so its arrow follows
    // it there.
    for (int i = 0; i < kPieces; ++i) view.arrows.place(i + 1, pieces[i]->getPosition());
}

bool CleaningView_rubbish::pick() {
    for (Sprite* piece : pieces) {
        if (!piece->isVisible() || !piece->getBoundingBox().containsPoint(view.touchPoint)) continue;
        view.pick(piece);
        // The carried picture's name is built from the piece's own: "Cleaning_Dustbin_Dust_2.png"
        // gives "WS_Cleaning_Dustbin_Dust_2.png". Each piece therefore needs a partner file.
        view.dragImage->setTexture("WS_" + piece->getFileName());
        view.placeDragImage(view.dragOffset);
        dustbin.EntryDustbin();
        return true;
    }
    return false;
}

void CleaningView_rubbish::dragMoved() {
    view.placeDragImage(view.dragOffset);
    const Rect box = view.dragImage->getBoundingBox();
    const Vec2 origin = designPosition(626, 201);
    // Only the corner is converted from design units; the size of 150 by 100 is used as it is. The
    // image's centre must lie inside, and a dustbin still sliding takes nothing.
    const Rect opening(origin.x, origin.y, 150, 100);
    if (opening.containsPoint(Vec2(box.getMidX(), box.getMidY())) && !dustbin.isMoving()) drop();
}

void CleaningView_rubbish::drop() {
    AudioEngine::instance().playEffect("put in dust bin.mp3");
    view.levelButton->setVisible(true);
    view.beginSequence();
    dustbin.coverDrop(true);
    // Parking comes before placeHints() below, which reads the position.
    view.pickedItem->setPosition(CleaningView::kParked);
    ++dropped;
    // One hop with two full turns in the same half second. Completion is tested in the callback,
    // so the last piece is seen to land before the room ends, although `dropped` has already
    // reached 5.
    view.dragImage->runAction(Sequence::create(
        Spawn::create(JumpTo::create(0.5f, designPosition(674, 106), 200, 1), RotateBy::create(0.5f, 720)),
        CallFunc::create([this] {
            view.parkDragImage();
            dustbin.coverDrop(false);
            dustbin.ExitDustbin();
            view.endSequence();
            if (dropped == kPieces) view.complete();
        })));
    placeHints();
    view.cheer();
}

void CleaningView_rubbish::released() {
    view.snapBack();
    dustbin.ExitDustbin();
}
