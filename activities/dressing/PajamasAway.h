#pragma once
#include <array>
#include <string>

#include "activities/dressing/CarriedThing.h"
#include "menus/ActivityScene.h"

class HintAnimation;
namespace stage {
class SkeletonAnimation;
}  // namespace stage

// Activity 19, "Pajamas Away": the girl stands in her pajamas beside a
// basket. The child lifts the top or the bottom off her (it vanishes from her
// and follows the finger) and drags it onto the basket, which takes it in.
// With both pieces in the basket: a compliment, the burst and the popup.
class PajamasAway : public ActivitySceneOf<PajamasAway> {
public:
    // One pajama piece: the picture the finger carries, her slot that shows
    // it, and the rectangle on her that lifts it.
    struct Piece {
        stage::Sprite* sprite;
        std::string slot;
        stage::Rect pick;
    };

    void addLayersBeforeLevelButton() override;
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;

    // Her idle animation and its voice, every frame.
    void RandomAnimationAndVoice();

    unsigned int vocalId = 0;             // the closing compliment
    HintAnimation* hintHand = nullptr;    // hint layer A: the gliding hand until the first lift
    HintAnimation* hintBasket = nullptr;  // hint layer B: the marker on the basket while carrying
    stage::SkeletonAnimation* curtain = nullptr;
    stage::Sprite* basketBack = nullptr;
    stage::Sprite* basketFront = nullptr;
    std::array<Piece, 2> pieces{};  // the top, then the bottom
    CarriedThing carry{{0, 50}};    // the piece hangs 50 points above the finger
    stage::Vec2 pickPoint;          // where the carried piece was lifted

private:
    void lift(int index);
    void throwIntoBasket(int index);
    void finish();
};
