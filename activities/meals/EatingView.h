#pragma once
#include <string>

#include "activities/meals/PlateReceiver.h"
#include "menus/ActivityScene.h"

namespace stage {
class LayerColor;
}  // namespace stage

// Activities 21 to 27, eating in seven menus: she sits at the kitchen table;
// the food cupboard opens with the dishes of the activity's category, and
// every dish chosen becomes a plate on a tray along the table. The child
// drags food from the plates to her mouth, one piece at a time; she eats it
// (or drinks the juice), the plates close up, and the activity is complete
// when the tray is empty.
class EatingView : public ActivitySceneOf<EatingView>, public PlateReceiver {
public:
    bool init() override;
    void Create_PlayArea() override;
    void Start_Vocal() override;

    void createScroll();
    void addPlate(int category, int item) override;
    // After a bite: removes the piece or the plate, closes the gap, completes.
    void reArrangeScroll(int plateTag);
    void RandomAnimation();
    void Appreciation();

    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;

    // The food cupboard, when it is up.
    stage::Node* cupboard() const;
    // The plate with the given tag on the tray (tags run from kFirstPlateTag).
    stage::Sprite* plate(int tag) const;
    int plateCount() const { return nextPlateTag - kFirstPlateTag; }

    static constexpr int kFirstPlateTag = 1000;
    static constexpr float kPlateStep = 260;
    static constexpr float kTrayHeight = 300;

    stage::Sprite* chair = nullptr;
    stage::Sprite* table = nullptr;
    stage::Sprite* kitchenBoard = nullptr;
    stage::LayerColor* tray = nullptr;
    stage::Vec2 nextPlatePosition;
    int nextPlateTag = kFirstPlateTag;
    bool isScrolling = false;
    stage::Vec2 scrollOffset;
    stage::Sprite* carriedFood = nullptr;
    bool isCarrying = false;
    stage::Vec2 carryOffset{0, 50};
    int eatingPlateTag = 0;
    stage::Sprite* foodButton = nullptr;
    int bites = 0;
    int category = 1;
    int pickedPiece = 0;  // index of the piece picked from its plate, 0 to 2

private:
    void dressDefault();
    void openCupboard();
    bool pickFood();
    void pick(stage::Sprite* plate, stage::Sprite* piece, int index);
    void makeGlass(int glass);
    stage::Sprite* pickedPieceSprite() const;
    void giveBack();
    void parkCarriedFood();
    void eat();
    void drink();
    void queueAfterBite();
    void closeUpTray(int removedIndex);
    void complete();
};
