// Clean the bedroom (activity 30), in the bedroom of CleaningView.
// Sections: set-up · picks · dragging · hand-overs · release.
#include "activities/chores/CleaningView_bedroom.h"

#include <functional>
#include <string>

#include "activities/chores/CleaningView.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {
// Centre of the node's box in its parent's space. Unlike getPosition(), it does not depend on the
// anchor point.
Vec2 centreOf(Node* node) {
    const Rect box = node->getBoundingBox();
    return Vec2(box.getMidX(), box.getMidY());
}

// Used here as a clock: a DelayTime put on a node keeps this false until the wait is over. An
// action of another kind on the same node blocks it just as well, so the node has to be chosen
// with care.
bool runsNoAction(Node* node) {
    return node->getNumberOfRunningActions() == 0;
}
}  // namespace

// --- set-up -----------------------------------------------------------------------

void CleaningView_bedroom::Create_Play_Area() {
    // Entry i belongs to shadow picture i + 1, to hint arrow i + 1 and to the "Cleaning_Cloth_"
    // picture shown while dragging, so the order must not change on its own.
    static const Vec2 kPlaces[kClothes] = {{614, 419}, {319, 400}, {157, 387},
                                           {457, 268}, {179, 238}, {64, 310}};
    for (int i = 0; i < kClothes; ++i)
        clothes[i] = createSprite(&view, "Cleaning_ClothShadow_" + std::to_string(i + 1) + ".png",
                                  designPosition(kPlaces[i].x, kPlaces[i].y), 0);
    // The bag waits beyond the left edge, at design x -165, until ClothBagEntry() brings it to
    // 165. bagFront is its child and so travels with it.
    bag = createSprite(&view, "Cleaning_Bag_3.png", designPosition(-165, 195), 3);
    bagFront = createSprite(bag, "Cleaning_Bag_2.png", Vec2(156, 194), -2);
    bagFront->setVisible(false);
    dustSpots[0] = createSprite(&view, "Cleaning_Dust_3.png", designPosition(284, 740), 0);
    dustSpots[1] = createSprite(&view, "Cleaning_Dust_4.png", designPosition(559, 998), 0);
    windowDirt = createSprite(&view, "Towel_Dust.png", designPosition(113, 838), 0);
}

void CleaningView_bedroom::placeHints() {
    // Reads the present positions, so after a drop this must be called once the cloth has been
    // parked; its arrow is then sent to the parking place too.
    for (int i = 0; i < kClothes; ++i) view.arrows.place(i + 1, clothes[i]->getPosition());
}

void CleaningView_bedroom::ClothBagEntry() {
    // Cancels a slide out that may still be running; otherwise two moves would pull the bag in
    // opposite directions. The new slide starts from wherever the bag is and takes half a second
    // for any distance.
    bag->stopAllActions();
    bag->runAction(Sequence::create(MoveTo::create(0.5f, designPosition(165, 195)), CallFunc::create([this] {
                                        // The open picture and the front appear only on arrival.
                                        // Until then the bag has a running action, which
                                        // dragMoved() takes as not ready.
                                        bag->setTexture("Cleaning_Bag_1.png");
                                        bagFront->setVisible(true);
                                    })));
}

void CleaningView_bedroom::ClothBagExit() {
    // Also drops the pending callback of an unfinished ClothBagEntry(), which would otherwise show
    // the open bag while it is leaving.
    bag->stopAllActions();
    bag->setTexture("Cleaning_Bag_3.png");
    bagFront->setVisible(false);
    bag->runAction(MoveTo::create(0.5f, designPosition(-165, 195)));
}

// --- picks --------------------------------------------------------------------------

bool CleaningView_bedroom::pick() {
    // The lowest index wins where two boxes overlap. Boxes are tested, not the drawn outline, and
    // a hidden cloth is passed over.
    for (int i = 0; i < kClothes; ++i) {
        Sprite* cloth = clothes[i];
        if (!cloth->isVisible() || !cloth->getBoundingBox().containsPoint(view.touchPoint)) continue;
        view.pick(cloth);
        view.dragImage->setTexture("Cleaning_Cloth_" + std::to_string(i + 1) + ".png");
        view.placeDragImage(view.dragOffset);
        ClothBagEntry();
        return true;
    }
    // Tools come after the clothes, so a cloth lying under the touch is preferred.
    for (Sprite* tool : {view.duster, view.spray, view.towel})
        if (pickTool(tool)) return true;
    return false;
}

bool CleaningView_bedroom::pickTool(Sprite* tool) {
    if (!view.touchHits(tool)) return false;
    view.pick(tool);
    view.dragImage->setSpriteFrame(tool->getSpriteFrame());
    view.placeDragImage(Vec2(0, 0));
    // The hand must stand still before handLeaves(), which reckons its goal from the present
    // position: from x 600 it would go to 1100. returnTool() puts it back at handHome, so these
    // steps of 500 do not add up.
    view.hand->stopAllActions();
    handLeaves();
    if (tool == view.spray) {
        ParticleSystem* dust = ParticleSystem::create("SprayDust.plist");
        // Near the top left corner of the can: for an image 200 high the point is (3, 190).
        dust->setPosition(Vec2(3, view.dragImage->getContentSize().height - 10));
        view.dragImage->addChild(dust, -1);
        auto* frames =
            Animate::create({"Cleaning_Spary_2.png", "Cleaning_Spary_1.png", "Cleaning_Spary_2.png"}, 0.2f);
        // Runs as long as the can is carried and restarts the particles after each round of
        // frames. While it runs, the drag image is never without an action.
        view.dragImage->runAction(RepeatForever::create(
            Sequence::create(frames, CallFunc::create([dust] { dust->resetSystem(); }))));
    }
    return true;
}

void CleaningView_bedroom::handLeaves() {
    view.hand->runAction(
        MoveTo::create(0.3f, Vec2(view.hand->getPositionX() + 500, view.hand->getPositionY())));
}

// --- dragging -------------------------------------------------------------------------

void CleaningView_bedroom::dragMoved() {
    // The cleaning tools are held at the fingertip; so are the clothes.
    view.placeDragImage(Vec2(0, 0));
    // The picked item alone selects the phase; whatever is not one of the three tools is treated
    // as a cloth. A cloth drops as soon as the drag image's position is within x 100 to 300 and y
    // 56 to 276 with the bag at rest, without waiting for the finger to lift.
    Sprite* picked = view.pickedItem;
    if (picked == view.duster)
        brush();
    else if (picked == view.spray)
        sprayWindow();
    else if (picked == view.towel)
        wipeWindow();
    else if (Rect(100, 56, 200, 220).containsPoint(view.dragImage->getPosition()) && runsNoAction(bag))
        dropCloth();
}

void CleaningView_bedroom::dropCloth() {
    PutSound();
    view.beginSequence();
    // The cloth is parked and counted before the jump starts, since placeHints() and the test for
    // the last cloth below run at once and not after the animation.
    view.pickedItem->setPosition(CleaningView::kParked);
    ++clothesInBag;
    // The bag is raised for the length of the jump and lowered again in the callback.
    view.reorderChild(bag, 105);
    view.addParticle(bag->getPosition());
    view.dragImage->runAction(Sequence::create(
        Spawn::create(JumpTo::create(0.5f, Vec2(127, 20), 165, 1), ScaleTo::create(0.4f, 0.3f)),
        CallFunc::create([this] {
            view.parkDragImage();
            // The same drag image serves the next pick, so the shrinking to 0.3 has to be undone.
            view.dragImage->setScale(1);
            ClothBagExit();
            view.reorderChild(bag, 2);
            view.endSequence();
        })));
    view.levelButton->setVisible(true);
    placeHints();
    // Passed only by the sixth cloth. The hand then waits two seconds before it comes in.
    if (clothesInBag < kClothes) return;
    // The first phase is over: the hand brings the duster.
    view.HideAllHint();
    log("CleaningView", "Cloth Bag Completed");
    PlayVocal("Wipe the dirt from the bed and clean the curtains.mp3");
    view.hand->runAction(Sequence::create(DelayTime::create(2), MoveTo::create(0.5f, view.handHome)));
}

// Each move with the image's centre over a spot takes 5 off its opacity. A full 255 is gone after
// 51 such moves, and the guard at 4 keeps the subtraction from going below zero. The end test
// wants exactly 0, so the step must divide the starting opacity.
void CleaningView_bedroom::brush() {
    Sprite* image = view.dragImage;
    for (Sprite* spot : dustSpots) {
        if (!spot->getBoundingBox().containsPoint(centreOf(image)) || spot->getOpacity() <= 4) continue;
        // The drag image's wait paces the brushing sound to once a second.
        if (runsNoAction(image)) {
            PlaySFX("Brush clean.mp3");
            image->runAction(DelayTime::create(1));
        }
        spot->setOpacity(spot->getOpacity() - 5);
        if (spot->getOpacity() == 0) view.addParticle(spot->getPosition());
    }
    if (dustSpots[0]->getOpacity() != 0 || dustSpots[1]->getOpacity() != 0) return;
    // Cuts off a brushing sound that may have begun less than a second ago, before the next line
    // is spoken.
    StopSFX();
    returnTool(view.duster, [this] {
        handOver(view.duster, view.spray, 0.3f, "Clean the window with help of spray.mp3", nullptr);
    });
}

void CleaningView_bedroom::sprayWindow() {
    Sprite* water = view.sprayWater;
    // The water's wait paces the spray sound, on every move.
    if (runsNoAction(water)) {
        // The drag image cannot be the clock here as it is in brush(), because its endless spray
        // animation counts as a running action.
        PlaySFX("spray.mp3");
        water->runAction(DelayTime::create(0.45f));
    }
    const Rect can = view.dragImage->getBoundingBox();
    // A box of 150 by 100 to the left of the can, level with its top. A can with left edge 300 and
    // top 500 sprays x 150 to 300, y 400 to 500.
    const Rect mist(can.getMinX() - 150, can.getMaxY() - 100, 150, 100);
    if (mist.intersectsRect(water->getBoundingBox()) && water->getOpacity() <= 250) {
        // Water and dirt change by the same 5 in opposite directions. The limit of 250 lets the
        // last step land on 255, the value tested below.
        water->setOpacity(water->getOpacity() + 5);
        windowDirt->setOpacity(windowDirt->getOpacity() - 5);
    }
    if (water->getOpacity() != 255) return;
    view.addParticle(water->getPosition());
    returnTool(view.spray, [this] { handOver(view.spray, view.towel, 0, nullptr, "Wipe the window.mp3"); });
}

void CleaningView_bedroom::wipeWindow() {
    Sprite* water = view.sprayWater;
    Sprite* image = view.dragImage;
    if (water->getBoundingBox().containsPoint(centreOf(image)) && water->getOpacity() > 4) {
        if (runsNoAction(image)) {
            PlaySFX("tissue rub.mp3");
            image->runAction(DelayTime::create(0.5f));
        }
        water->setOpacity(water->getOpacity() - 5);
    }
    if (water->getOpacity() != 0) return;
    view.addParticle(water->getPosition());
    // Touch and the back key go off before the towel flies back, so nothing can be picked up
    // between the last wipe and the ending.
    view.DisableTouch();
    view.DisableKeyBack();
    returnTool(view.towel, [this] {
        view.beginSequence();
        view.hand->runAction(Sequence::create(
            MoveTo::create(0.3f, Vec2(view.handHome.x + 500, view.handHome.y)), CallFunc::create([this] {
                view.complete();
                AudioEngine::instance().playEffect("abcddd.mp3");
            })));
    });
}

// --- hand-overs -------------------------------------------------------------------------

Vec2 CleaningView_bedroom::toolHome(Sprite* tool) const {
    return view.inRoom(tool);
}

void CleaningView_bedroom::returnTool(Sprite* tool, std::function<void()> then) {
    view.levelButton->setVisible(true);
    // The hand is stopped and set home before toolHome() is asked, so that a place depending on
    // the hand is that of the hand at rest.
    view.hand->stopAllActions();
    view.hand->setPosition(view.handHome);
    // Both values are captured by copy because the callback runs after this call has returned.
    // With an empty `then`, as on a plain release, the tool is merely shown again; the opacities
    // keep the progress made so far.
    view.returnDragImage(toolHome(tool), [tool, then] {
        tool->setVisible(true);
        if (then) then();
    });
}

void CleaningView_bedroom::handOver(Sprite* from, Sprite* to, float pause, const char* lineAtStart,
                                    const char* lineAtEnd) {
    // Paired with endSequence() in the last callback. Either line may be null for silence;
    // lineAtEnd is kept as a bare pointer until the hand is back, so it must outlive the
    // animation, as a string literal does.
    view.beginSequence();
    if (lineAtStart) PlayVocal(lineAtStart);
    view.hand->runAction(Sequence::create(MoveTo::create(0.3f, Vec2(view.handHome.x + 500, view.handHome.y)),
                                          DelayTime::create(pause), CallFunc::create([from, to] {
                                              // The swap happens while the hand is 500 to the
                                              // right of its home, between the two moves.
                                              to->setVisible(true);
                                              from->setVisible(false);
                                          }),
                                          MoveTo::create(0.3f, view.handHome),
                                          CallFunc::create([this, lineAtEnd] {
                                              if (lineAtEnd) PlayVocal(lineAtEnd);
                                              view.endSequence();
                                          })));
}

// --- release ----------------------------------------------------------------------------

void CleaningView_bedroom::released() {
    // Called for tools as well; a bag that is already out simply moves to the place where it
    // stands.
    ClothBagExit();
    Sprite* picked = view.pickedItem;
    if (picked == view.duster || picked == view.spray || picked == view.towel)
        returnTool(picked, nullptr);
    else
        view.snapBack();
}
