#pragma once
#include <array>

#include "activities/hygiene/WashroomActivity.h"
#include "engine/core/Geometry.h"

namespace stage {
class ParticleSystem;
class Sprite;
}  // namespace stage

// Wash Face (level 5, washroom activity 6): the child wets the character's
// face with the shower spray, soaps it, rinses it with the spray and dries it
// with the napkin. The step counter says which: 0 wet, 1 soap, 2 rinse, 3 dry;
// each tool can be picked only in its steps.
//
// The face-wet alpha (view.faceDropAlpha) is the water on the face: it rises
// by 0.01 a spray move until it passes 1.0 (wet, then rinsed) and falls by
// 0.01 a napkin move until it is below 0 (dry). The soap lights the ten
// bubble spots of the face (view.facePoints, slots "Bubble1" … "Bubble10"),
// each counted once; the tenth ends the step.
class Hand_wash_view_face : public WashroomActivity {
public:
    explicit Hand_wash_view_face(Hand_wash_view& view) : WashroomActivity(view) {}

    void Create_Play_Area() override;
    void Start_Vocal() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

    static constexpr int kNapkinDrag = 1;
    static constexpr int kSprayDrag = 2;
    static constexpr int kSoapDrag = 3;
    static constexpr int kWet = 0;
    static constexpr int kSoap = 1;
    static constexpr int kRinse = 2;
    static constexpr int kDry = 3;
    static constexpr int kBubbles = 10;

    stage::Sprite* napkinIcon = nullptr;  // opacity 254: usable
    stage::Sprite* movingNapkin = nullptr;
    stage::Sprite* standBack = nullptr;
    stage::Sprite* showerHead = nullptr;
    stage::Sprite* standFront = nullptr;
    stage::Sprite* movingSpray = nullptr;
    stage::ParticleSystem* showerParticles = nullptr;
    stage::Sprite* soapIcon = nullptr;
    stage::Sprite* movingSoap = nullptr;
    stage::ParticleSystem* soapParticles = nullptr;
    stage::ParticleSystem* bubbleParticles = nullptr;

    int step = kWet;
    std::array<bool, kBubbles> bubbleDone{};
    int bubbleCount = 0;
    int spraying = 0;
    int soaping = 0;
    int drying = 0;
    bool endingScheduled = false;

    // The finger positions that bring each tool onto the face.
    static stage::Vec2 sprayOnFace();
    static stage::Vec2 napkinOnFace();

private:
    void pickSpray();
    void pickSoap();
    void pickNapkin();
    void sprayMove();
    void sprayStepDone();
    void soapMove();
    void soapStepDone();
    void napkinMove();
    void faceDry();
    void releaseSpray();
    void releaseSoap();
    void releaseNapkin();
    void stopSoapParticles();
    void setBubbleAlpha(float alpha);
    // Hint B's hand glides from a tool to the face.
    void hintToFace(float delay, float fromX, float fromY);
    void hintToShower(float delay);
    void hintToSoap(float delay);
    void hintToNapkin(float delay);
};
