#pragma once
#include "activities/hygiene/WashroomActivity.h"
#include "engine/core/Geometry.h"

namespace stage {
class Sprite;
}  // namespace stage
class SkeletonSprite;

// Clean Your Nose (level 6, washroom activity 4): the child takes a tissue
// from the box and wipes the mucus off the character's runny nose; when it is
// gone a dustbin slides in, and letting go of the tissue throws it away.
//
// The dirt is the mucus's opacity: each move of the tissue over it takes 10
// off, and the move that finds it below 11 cleans the nose (its scale then
// becomes 0). The toilet's running delay paces the wiping sound, the scene's
// own running delay the wiping animation.
class Hand_wash_view_nose : public WashroomActivity {
public:
    explicit Hand_wash_view_nose(Hand_wash_view& view) : WashroomActivity(view) {}

    void Create_Play_Area() override;
    void Start_Vocal() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;
    const char* idleLookAnimation() const override { return "Sad"; }

    static constexpr int kTissueDrag = 1;

    stage::Sprite* dustbinFront = nullptr;
    stage::Sprite* dustbinBack = nullptr;
    stage::Sprite* dustbinLid = nullptr;
    stage::Sprite* tissueBoxShadow = nullptr;
    stage::Sprite* tissueBox = nullptr;
    stage::Sprite* movingTissue = nullptr;
    SkeletonSprite* mucus = nullptr;

    int noseClean = 0;  // 1 once the mucus is gone
    int wiping = 0;

    // The mucus's place in the washroom's coordinates.
    stage::Vec2 mucusInScene() const;

private:
    void wipe();
    void noseCleaned();
    void throwTissue();
};
