#pragma once
#include <array>

#include "activities/dressing/CarriedThing.h"
#include "menus/ActivityScene.h"

namespace stage {
class SkeletonAnimation;
}  // namespace stage

// Activity 38, "Pajamas On": at night, in a dimmed room, the girl stands in
// her day clothes; a panel holds three pieces of night clothing. The child
// drags each onto the matching part of her; a bobbing arrow shows the next
// piece and, while one is carried, its place on her. All three worn: the
// celebration and the popup.
class PajamasOnNightView : public ActivitySceneOf<PajamasOnNightView> {
public:
    // One night piece: its picture on the panel, where the arrow points at it
    // there, the rectangle on her that takes it and where the arrow then points.
    struct Piece {
        stage::Sprite* onPanel;
        stage::Vec2 arrowAtPanel;
        stage::Rect drop;
        stage::Vec2 arrowWhileCarried;
    };

    bool init() override;
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;

    void RandomAnimation();
    // The scene's own spelling of the key switch.
    void EnabledKeyBack() { EnableKeyBack(); }

    stage::Sprite* carried = nullptr;  // takes the picked piece's picture
    stage::Sprite* arrow = nullptr;
    stage::Sprite* panel = nullptr;
    stage::Sprite* toy = nullptr;
    stage::SkeletonAnimation* alarmClock = nullptr;
    stage::Sprite* nightDimmer = nullptr;
    std::array<Piece, 3> pieces{};  // top, bottom, for the feet
    CarriedThing carry{{0, 0}};     // the piece stands on the finger

private:
    void wear(int index);
    void pointArrowAtFirstPieceLeft();
};
