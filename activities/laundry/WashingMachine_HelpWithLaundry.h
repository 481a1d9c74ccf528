#pragma once
#include <array>
#include <string>

#include "activities/laundry/WashingMachineSet.h"
#include "menus/ActivityScene.h"

namespace stage {
class Label;
}

// Activity 8, "Help With Laundry": the dirty clothes are in the drum. The
// child opens the detergent box, pours washing powder and stain remover into
// it, switches the machine on, watches the one-minute countdown (12 s) while
// the drum spins, and takes the six clean clothes out into the basket.
class WashingMachine_HelpWithLaundry : public ActivitySceneOf<WashingMachine_HelpWithLaundry> {
public:
    // One object at a time; steps only go forward.
    enum class Step { OpenBox = 0, PourPowder = 1, PourLiquid = 2, SwitchOn = 3, TakeClothes = 4 };

    bool init() override;
    void Create_PlayArea() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;

    void RandomAnimation() { washingMachineIdle(*this); }
    // A cheer as the new spoken line (the scene has it but does not use it).
    void Appreciation();
    // One tick of the wash's countdown, every 0.2 s while the machine runs.
    void Timer();

    // The countdown's text: "1:00", "0:59" … "0:09" … "0:00".
    static std::string countdownText(int minutes, int seconds);

    WashingMachineSet set;
    Step step = Step::OpenBox;
    std::array<stage::Sprite*, 6> drumPieces{};    // the clothes in the drum, piece 1 to 6
    std::array<stage::Sprite*, 6> basketPieces{};  // the clean clothes in the basket, hidden until put there
    stage::Sprite* boxPowder = nullptr;            // powder lying in the open box
    stage::Label* countdown = nullptr;
    int minutes = 1;
    int seconds = 0;
    bool dragging = false;
    stage::Sprite* pickedItem = nullptr;
    int pickedIndex = -1;

private:
    void openBox();
    void pickBottle(stage::Sprite* bottle, const char* dragPicture);
    void switchOn();
    void pickPiece(int index);
    void pourPowder();
    void pourLiquid();
    void pourWith(const std::function<void()>& done);
    void putPieceInBasket();
    void endWash();
    void returnItem();
    stage::Vec2 hintPlaceOf(Step s) const;
    bool isBasketFull() const;
    void finish();
};
