#pragma once
#include "activities/hygiene/WashroomActivity.h"
#include "engine/core/Geometry.h"

namespace stage {
class Node;
class ParticleSystem;
class Sprite;
}  // namespace stage

// Wash My Hands (level 1, washroom activity 1): soap both dirty hands, open
// the tap for the rinse, dry both hands with the towel.
//
// The step lives in the moving soap's tag: 1 soaping, 2 soaped (the tap
// waits), 3 rinsed. The towel icon is locked at opacity 255 until the rinse
// is over (254: usable); the moving towel's tag counts the dried hands.
class Hand_wash_view_handwash : public WashroomActivity {
public:
    explicit Hand_wash_view_handwash(Hand_wash_view& view) : WashroomActivity(view) {}

    void Create_Play_Area() override;
    void Start_Vocal() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;
    void sceneExit() override;

    // The steps, public so that tests can drive them.
    void soapingDone();
    void rinse();
    void towelCallBack();
    void toggleTap();

    static constexpr int kSoapDrag = 1;
    static constexpr int kTowelDrag = 2;
    static constexpr int kSoaping = 1;
    static constexpr int kSoaped = 2;
    static constexpr int kRinsed = 3;

    stage::Sprite* soapShadow = nullptr;
    stage::Sprite* soapIcon = nullptr;
    stage::Sprite* movingSoap = nullptr;
    stage::Sprite* rightDirt = nullptr;
    stage::Sprite* leftDirt = nullptr;
    stage::ParticleSystem* soapParticles = nullptr;
    stage::ParticleSystem* bubbleParticles = nullptr;
    stage::Sprite* towelIcon = nullptr;
    stage::Sprite* movingTowel = nullptr;
    stage::Sprite* secondTap = nullptr;
    stage::Sprite* secondTapWater = nullptr;

private:
    // One move of the soap over a hand; whether the soap was over its dirt.
    bool rubHand(stage::Sprite* hand, stage::Sprite* dirt, stage::Sprite* const* foam);
    // One move of the towel over a wet spot; whether the towel was drying it.
    bool drySpot(stage::Sprite* spot);
    void stopSoapParticles();
    void showTapOpen(bool open);
    void showRoundHint();
};
