#pragma once
#include <array>

#include "activities/chores/ChoreScene.h"
#include "engine/core/Geometry.h"

namespace stage {
class ParticleSystem;
}

// Activity 43, "Clean Window": three stages, each with its own tool sliding in
// from the left once the stage before has ended — the sweeper brushes the
// spider web away, the spray covers the smudge with foam, the napkin wipes
// foam and smudge off. Each stage changes its target's opacity by small steps
// per finger movement while the tool's tip box meets the target.
class CleanWindow : public ChoreScene<CleanWindow> {
public:
    enum Tool : int { kSpray = 0, kNapkin = 1, kSweeper = 2 };
    // The stages in their order; kFinished once the napkin is done.
    enum Stage : int { kWebStage = 0, kFoamStage = 1, kSmudgeStage = 2, kFinished = 3 };

    bool init() override;
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void onExit() override;

    // The tool of the stage now played; only it can be picked, and only
    // while it is not leaving.
    int stageTool() const;
    bool isPickable(int tool) const;

    unsigned int toolSound = 0;
    stage::Sprite* tipBox = nullptr;
    stage::Sprite* smudge = nullptr;
    stage::Sprite* foam = nullptr;
    stage::Sprite* web = nullptr;
    std::array<stage::Sprite*, 3> tools{};
    bool carrying = false;
    int carried = 0;
    stage::ParticleSystem* sprayMist = nullptr;
    stage::Vec2 home;
    int currentStage = kWebStage;

    static constexpr int kSlideTag = 4301;
    static const stage::Vec2 kToolRest;

private:
    // The tool slides in from the left after `delay`.
    void bringIn(int tool, float delay, float duration);
    void sendOut(int tool);
    void stopSpray();
    void endWebStage();
    void endFoamStage();
    void endSmudgeStage();
};
