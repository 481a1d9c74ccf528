#pragma once
#include <array>

#include "activities/laundry/WashingMachineSet.h"
#include "menus/ActivityScene.h"

// Activity 7, "Pickup My Clothes": a basket of six dirty clothes stands by
// the washing machine. The child drags them one by one into the machine:
// picking a piece opens the door, dropping it behind the door closes it.
// When the basket is empty the boy claps.
class WashingMachine_PickMyClothView : public ActivitySceneOf<WashingMachine_PickMyClothView> {
public:
    bool init() override;
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;

    void RandomAnimation() { washingMachineIdle(*this); }
    // A cheer as the new spoken line: "Doing good", "Perfect" or "Fantastic".
    void Appreciation();

    WashingMachineSet set;
    std::array<stage::Sprite*, 6> pieces{};  // the dirty clothes in the basket, piece 1 to 6
    bool dragging = false;
    stage::Sprite* pickedPiece = nullptr;
    int pickedIndex = -1;

private:
    void pick(int index);
    void drop();
    void returnPiece();
    bool isBasketEmpty() const;
    void finish();
};
