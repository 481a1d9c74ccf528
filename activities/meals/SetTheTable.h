#pragma once
#include <array>

#include "menus/ActivityScene.h"
#include "toolkit/HintArrows.h"

// Activity 28, "Set The Table": first five taps slide the chairs to the
// table; then a trolley rolls in with fifteen things (a table cloth, four
// plates, four spoons, four place mats, a tissue box, a vase), and each is
// dragged onto its place on the table, shown by a blinking outline while it
// is carried. After the fifteenth the trolley rolls out.
class SetTheTable : public ActivitySceneOf<SetTheTable> {
public:
    bool init() override;
    void Create_PlayArea() override;
    void Start_Vocal() override;

    bool onTouchesBegan(stage::Touch* touch, stage::Event* event) override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;

    void Appreciation();
    void LevelCompleted() override;

    static constexpr int kChairCount = 5;
    static constexpr int kThingCount = 15;
    // A placed chair is marked by opacity 254.
    static constexpr unsigned char kPlacedChair = 254;

    stage::Sprite* table = nullptr;
    std::array<stage::Sprite*, kChairCount> chairs{};
    stage::Sprite* trolley = nullptr;
    std::array<stage::Sprite*, kThingCount> things{};    // on the trolley, things 1 to 15
    std::array<stage::Sprite*, kThingCount> outlines{};  // their places on the table
    stage::Sprite* carried = nullptr;
    int phase = 1;  // 1 chairs, 2 the trolley's things
    bool isCarrying = false;
    int carriedThing = 0;  // 1 to 15
    HintArrows arrows;

private:
    void placeChair(int index);
    void pickThing(int index);
    void placeThing();
    void flyBack();
    void pointAtNextThing();
};
