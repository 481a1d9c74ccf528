#pragma once
#include "activities/hygiene/WashroomActivity.h"
#include "engine/core/Geometry.h"

namespace stage {
class ParticleSystem;
class Sprite;
}  // namespace stage

// Brush My Teeth (level 2, washroom activity 2): take the brush and the paste
// from the stand, squeeze paste onto the brush, brush until the teeth are
// clean (150 moves over the mouth), gargle from the glass, clean the tongue
// (150 moves). Each tool becomes usable only when the step before is done.
//
// Flags kept in the nodes: the moving brush's opacity 254 means it carries
// paste; the glass and the tongue cleaner on the stand are usable at 254;
// the glass shadow's tag is 1 while the glass waits, 10 once gargled; the
// moving tongue cleaner is 255 idle, 254 on the tongue, 253 done.
class Hand_wash_view_teeth : public WashroomActivity {
public:
    explicit Hand_wash_view_teeth(Hand_wash_view& view) : WashroomActivity(view) {}

    void Create_Play_Area() override;
    void Start_Vocal() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

    // Per-frame completion checks while the brush or the tongue cleaner is held.
    void check_brush();
    void check_toung();

    static constexpr int kPasteDrag = 1;
    static constexpr int kBrushDrag = 2;
    static constexpr int kGlassDrag = 3;
    static constexpr int kTongueDrag = 4;
    static constexpr int kStrokesNeeded = 150;

    stage::Sprite* standShadow = nullptr;
    stage::Sprite* standBack = nullptr;
    stage::Sprite* standTongueCleaner = nullptr;
    stage::Sprite* standPaste = nullptr;
    stage::Sprite* standBrush = nullptr;
    stage::Sprite* standFront = nullptr;
    stage::Sprite* glass = nullptr;
    stage::Sprite* glassWater = nullptr;
    stage::Sprite* glassFront = nullptr;
    stage::Sprite* glassShadow = nullptr;
    stage::Sprite* movingBrush = nullptr;
    stage::Sprite* brushPaste = nullptr;
    stage::Sprite* movingPaste = nullptr;
    stage::Sprite* movingTongueCleaner = nullptr;
    stage::ParticleSystem* brushingParticles = nullptr;

    int brushStrokes = 0;
    int brushingFlag = 0;  // 0 not brushing, 1 brushing, 2 done
    int tongueStrokes = 0;

private:
    void takeBrush();
    void takePaste();
    void applyPaste();
    void brushStroke();
    void releaseBrush();
    void gargle();
    void spitSplashAfter(float delay);
    void tongueStroke();
    void releaseTongueCleaner();
    void toggleTap();
    void showBrushingHint();
    void showTongueHint(float duration);
};
