#pragma once
#include <array>

#include "activities/dressing/CarriedThing.h"
#include "menus/ActivityScene.h"

class HintAnimation;

// Activity 39, "Ready On Time": the girl stands in her home clothes before an
// open cupboard holding a school dress and school shoes. The child drags each
// onto her; when its picture reaches its place she laughs and wears it. After
// the second, in either order, a closing line, the burst and the popup.
class ReadyOnTime : public ActivitySceneOf<ReadyOnTime> {
public:
    // One school thing: its thumbnail in the cupboard, the picture the finger
    // carries, and the point on her that the picture must reach.
    struct Thing {
        int index;  // 0 the dress, 2 the shoes (the pictures are numbered so)
        stage::Sprite* thumbnail;
        stage::Sprite* carried;
        stage::Vec2 target;
        stage::Vec2 marker;
    };

    bool init() override;
    void addLayersBeforeLevelButton() override;
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void update(float dt) override;

    unsigned int vocalId = 0;             // the scene's current spoken line
    HintAnimation* hintMarker = nullptr;  // hint layer A: the target of the carried thing
    HintAnimation* hintHand = nullptr;    // hint layer B: the gliding hand until the first pick
    stage::Sprite* cupboard = nullptr;
    stage::Sprite* cupboardDoor = nullptr;
    std::array<Thing, 2> things{};  // the dress, then the shoes
    CarriedThing carry{{0, 70}};    // the picture hangs 70 points above the finger

private:
    void dress(Thing& thing);
    void finish();
};
