#pragma once
#include <array>

#include "activities/hygiene/WashroomActivity.h"
#include "engine/core/Geometry.h"

namespace stage {
class ParticleSystem;
class Sprite;
}  // namespace stage
class HintAnimation;

// Cut Nails (level 3, washroom activity 3): the child's two hands are held
// out and the clipper cuts their ten nails, in any order and over as many
// picks as it takes. Picking the clipper zooms in on the hands and marks the
// nails still long; the clipper is mirrored over the right half of the screen.
//
// A nail is long while it is visible. Each hand counts its cut nails 0 → 5
// and is then set to 6 (finished); the fifth cut of a hand ends the drag. The
// clipper's 0.6 s cutting frames run as its action, and no nail is cut while
// the clipper runs one.
class Hand_wash_view_nails : public WashroomActivity {
public:
    explicit Hand_wash_view_nails(Hand_wash_view& view) : WashroomActivity(view) {}

    void Create_Play_Area() override;
    void Start_Vocal() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

    // Restarts the nail clippings where the last nail was cut.
    void ResetNailCutterParticle();

    static constexpr int kClipperDrag = 1;
    static constexpr int kNailsPerHand = 5;
    static constexpr int kHandFinished = 6;

    // Nail k of a hand is index k − 1.
    std::array<stage::Sprite*, 5> rightNails{};
    std::array<stage::Sprite*, 5> leftNails{};
    std::array<HintAnimation*, 10> nailHints{};  // right hand's five, then the left hand's
    stage::Sprite* clipperIcon = nullptr;
    stage::Sprite* movingClipper = nullptr;
    stage::ParticleSystem* clippings = nullptr;

    int rightCut = 0;
    int leftCut = 0;

    // A nail's place in the washroom's coordinates.
    stage::Vec2 nailInScene(const stage::Sprite* nail) const;
    // Where a finger puts the clipper's blades on a nail of the right or the left hand.
    static stage::Vec2 fingerFor(const stage::Vec2& nailAt, bool rightHand);

private:
    // Cuts the first long nail of one hand under the clipper's blades; whether one was cut.
    bool cutOnHand(bool rightHand);
    void cut(bool rightHand, int index);
    void handFinished(bool rightHand);
    void bothHandsFinished();
    void hideHints(bool rightHand);
    void parkClipper();
};
