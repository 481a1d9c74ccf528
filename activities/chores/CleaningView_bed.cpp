// Make the bed (activity 31), in the bedroom of CleaningView.
#include "activities/chores/CleaningView_bed.h"

#include "activities/chores/CleaningView.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {
void blink(Node* target) {
    target->setVisible(true);
    target->runAction(RepeatForever::create(Sequence::create(FadeIn::create(0.5f), FadeOut::create(0.5f))));
}
}  // namespace

void CleaningView_bed::Create_Play_Area() {
    CleaningView& v = view;
    v.pillow->setTexture("Cleaning_Pillow_1.png");
    v.pillow->setPosition(designPosition(481, 437));
    v.book[1]->setPosition(designPosition(98, 462));
    v.book[2]->setPosition(designPosition(398, 519));
    for (Sprite* target : {v.book[3], v.book[4], v.windChime, v.photoFrame, v.teddy})
        target->setVisible(false);
    v.phone->setTexture("Cleaning_Phone_1.png");

    Sprite* teddy = createSprite(&v, "Cleaning_ClothShadow_7.png", designPosition(216, 505), 0);
    Sprite* frame = createSprite(&v, "Cleaning_ClothShadow_8.png", designPosition(483, 438), 0);
    Sprite* phone = createSprite(&v, "Cleaning_ClothShadow_9.png", designPosition(76, 410), 0);
    Sprite* chime = createSprite(&v, "Cleaning_ClothShadow_0.png", designPosition(554, 482), 0);
    chime->setRotation(-70);

    loose = {{
        {chime, v.windChime, ""},
        {frame, v.photoFrame, ""},
        {phone, v.phone, "Cleaning_Phone_4.png"},
        {teddy, v.teddy, "Cleaning_Teddy_3.png"},
        {v.book[2], v.book[3], "Cleaning_Book_5.png"},
        {v.book[1], v.book[4], "Cleaning_Book_6.png"},
    }};
}

void CleaningView_bed::placeLooseHints() {
    static const int kArrowOf[kLoose] = {4, 2, 3, 1, 6, 5};
    for (int i = 0; i < kLoose; ++i) view.arrows.place(kArrowOf[i], loose[i].touched->getPosition());
}

// Arrows 1 to 4 on the teddy, photo frame, phone and chime, 5 and 6 on the
// books, 7 on the pillow and 8 on the bed while they are still to be done.
void CleaningView_bed::placeHints() {
    placeLooseHints();
    if (!m_allArrows) return;
    if (view.pillow->getOpacity() == 255) view.arrows.place(7, view.pillow->getPosition());
    if (view.bed->getOpacity() == 255) view.arrows.place(8, view.bed->getPosition());
}

bool CleaningView_bed::pick() {
    for (Loose& l : loose) {
        if (!l.touched->isVisible() || !l.touched->getBoundingBox().containsPoint(view.touchPoint)) continue;
        view.pick(l.touched);
        carried = &l;
        blink(l.target);
        if (l.dragLook.empty())
            view.dragImage->setSpriteFrame(l.target->getSpriteFrame());
        else
            view.dragImage->setTexture(l.dragLook);
        view.placeDragImage(view.dragOffset);
        return true;
    }
    return tapPillowOrBed();
}

bool CleaningView_bed::tapPillowOrBed() {
    Sprite* pillow = view.pillow;
    Sprite* bed = view.bed;
    if (pillow->getOpacity() == 255 && pillow->getBoundingBox().containsPoint(view.touchPoint)) {
        view.arrows.park(7);
        pillow->setOpacity(kDone);
        pillow->setTexture("Cleaning_Pillow_3.png");
        pillow->runAction(MoveTo::create(0.3f, designPosition(722, 430)));
    } else if (bed->getOpacity() == 255 && bed->getBoundingBox().containsPoint(view.touchPoint)) {
        bed->setTexture("Cleaning_Bed_4.png");
        bed->setOpacity(kDone);
        view.arrows.park(8);
    } else {
        return false;
    }
    m_allArrows = true;
    placeHints();
    testCompletion();
    return true;
}

void CleaningView_bed::dragMoved() {
    view.placeDragImage(view.dragOffset);
    if (carried->target->getBoundingBox().containsPoint(view.dragImage->getPosition())) drop();
}

void CleaningView_bed::drop() {
    PutSound();
    view.levelButton->setVisible(true);
    Loose& l = *carried;
    carried = nullptr;
    l.placed = true;
    l.touched->setPosition(CleaningView::kParked);
    l.target->stopAllActions();
    l.target->setOpacity(255);
    view.parkDragImage();
    view.addParticle(l.target->getPosition());
    view.endSequence();
    m_allArrows = true;
    placeHints();
    view.cheer();
    if (l.target == view.phone) view.phone->setTexture("Cleaning_Phone_2.png");
    if (l.target == view.windChime) swingWindChime(view.windChime);
    testCompletion();
}

void CleaningView_bed::released() {
    // The place stays shown, only transparent, until the object is picked again.
    carried->target->stopAllActions();
    carried->target->setOpacity(0);
    carried = nullptr;
    Sprite* item = view.pickedItem;
    // Only the six loose objects get their arrows back; pillow and bed wait
    // for the next drop or tap.
    view.returnDragImage(item->getPosition(), [this, item] {
        item->setVisible(true);
        placeLooseHints();
    });
}

// A loose object counts once it has been dropped on its place (a book let go
// elsewhere leaves its place shown but transparent, and does not count).
void CleaningView_bed::testCompletion() {
    for (const Loose& l : loose)
        if (!l.placed) return;
    if (view.pillow->getOpacity() != kDone || view.bed->getOpacity() != kDone) return;
    view.complete();
    view.DisableTouch();
}
