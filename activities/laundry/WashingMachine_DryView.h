#pragma once
#include <array>

#include "engine/core/Geometry.h"
#include "menus/ActivityScene.h"

// Activity 9, "Dry Clothes": outdoors under a turning sun a basket of six
// washed clothes slides in, and the child hangs each piece at its own place
// on the drying rack. When the sixth piece hangs the basket slides away.
class WashingMachine_DryView : public ActivitySceneOf<WashingMachine_DryView> {
public:
    bool init() override;
    void Create_PlayArea() override;
    bool onTouchesBegan(stage::Touch* touch, stage::Event* event) override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;

    // The scene's own reminder, 15 s after a release: one of two lines,
    // skipped while a cheer's 3 s are running.
    void IdleVocal();
    // A cheer as the new spoken line: "Doing good", "Perfect" or "Fantastic".
    void Appreciation();

    // Where each piece hangs, piece 1 to 6.
    static constexpr std::array<stage::Vec2, 6> kHangingPlaces{
        {{601, 475}, {137, 475}, {176, 746}, {371, 737}, {381, 476}, {564, 737}}};

    stage::Sprite* basket = nullptr;
    std::array<stage::Sprite*, 6> pieces{};  // the clean clothes in the basket, piece 1 to 6
    stage::Sprite* dropMarker = nullptr;
    stage::Sprite* arrow = nullptr;
    stage::Sprite* dragImage = nullptr;
    bool dragging = false;
    stage::Sprite* pickedPiece = nullptr;
    int pickedIndex = -1;

private:
    void pick(int index);
    void hang();
    void returnPiece();
    bool isBasketEmpty() const;
};
