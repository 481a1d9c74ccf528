#pragma once
#include "activities/hygiene/WashroomActivity.h"

namespace stage {
class Sprite;
}  // namespace stage

// Do My Hair (level 4, washroom activity 5): the child combs the character's
// messy hair until it is neat. The messy hair ("hair/Hair_01" … "_08",
// "Up_Hair", "Bck_Hair") fades while the neat hair ("Hair2") fades in.
//
// Each move of the comb over the hair makes eight passes, one for each messy
// strand: the messy alpha falls by 0.0005 and the neat alpha rises by 0.0025
// a pass. The pass that finds the messy alpha below 0 finishes the hair and
// marks it with the messy alpha 5.0.
class Hand_wash_view_hair : public WashroomActivity {
public:
    explicit Hand_wash_view_hair(Hand_wash_view& view) : WashroomActivity(view) {}

    void Create_Play_Area() override;
    void Start_Vocal() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

    static constexpr int kCombDrag = 1;
    static constexpr int kPasses = 8;
    static constexpr float kFinished = 5.0f;
    static constexpr float kMessyPerPass = 0.0005f;
    static constexpr float kNeatPerPass = 0.0025f;

    stage::Sprite* combIcon = nullptr;
    stage::Sprite* movingComb = nullptr;

    float messyAlpha = 1.0f;
    float neatAlpha = 0.0f;
    int combing = 0;

private:
    // One pass over strand `strand` (1 to 8); false once the hair is finished.
    bool combPass(int strand);
    void hairDone(int strand);
    void parkComb();
};
