#pragma once
#include <box2d/box2d.h>

#include <memory>

#include "engine/core/Geometry.h"
#include "menus/ActivityScene.h"

namespace stage {
class ParticleSystem;
class Scene;
class SkeletonAnimation;
class Sprite;
}  // namespace stage
class HintAnimation;
class MyContactListener;
class PhysicsDebugNode;

// Activity 20, "Go Potty": a boy sits on the toilet in a washroom and the
// child helps him with four tasks — press the toilet, take toilet paper and
// wipe (then throw the paper away), pull the flush handle, spray room
// freshener. The tap over the basin opens and closes at any time. The spray
// bottles and the paper are rigid bodies of a Box2D world: dragged with a
// mouse joint, they fall onto the shelf or the floor when let go.
//
// Sections of Pomsy_Wash_Room_view.cpp: set-up, per-frame steps, touch
// began, touch moved, touch ended, reactions, completion.
class Pomsy_Wash_Room_view : public ActivitySceneOf<Pomsy_Wash_Room_view> {
public:
    bool init() override;
    ~Pomsy_Wash_Room_view() override;

    // The paper's life; the numbers are the game's own.
    enum PaperState : int {
        kPaperDisposed = 0,    // in the toilet or the dustbin
        kPaperWiped = 1,       // wiping complete, waiting to be thrown away
        kPaperNotWiped = 2,    // as it comes off the holder
        kPaperLetGoEarly = 5,  // let go before wiping was complete
    };
    // Spray state: spraying not finished; the counter is empty; counted (or the hint was given).
    enum SprayState : int { kSprayRunning = 0, kSprayEmpty = 1, kSprayDone = 2 };

    // --- set-up ---
    b2Body* addWall(float halfWidth, float halfHeight, float x, float y);
    void set_panel_plist();
    void set_objects();
    void set_charcter();
    void water_animation_continue();
    // type 1 to 3: a spray bottle; 100: the toilet paper. (x, y) is already scaled.
    b2Body* AddBox(int type, float x, float y);
    void EnabledKeyBack() { EnableKeyBack(); }

    // --- per-frame steps ---
    void update(float dt) override;
    void level_complated();
    void maintain_two_level();
    void check_count();

    // --- touch ---
    bool onTouchesBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;
    // The whole event dispatcher off, and on again after `seconds` (each call its own timer).
    void Touch_Disable();
    void Touch_Enable();
    void dispatchOffFor(float seconds);

    // --- reactions ---
    void normal_animation();
    void meao_ani();
    void water_drop_animation();
    void navigate_next_level();

    void onExit() override;

    // --- state ---
    int taskCount = 0;
    bool toiletDone = false, paperDone = false, flushDone = false;
    int sprayState = kSprayRunning;
    bool paperTaken = false;
    int paperState = kPaperNotWiped;
    bool lifted = false;
    int rubCounter = 0;
    int nextBodyTag = 1000;
    int pickedTag = 0;
    bool dragging = false;
    bool grabbingFlush = false;
    stage::Vec2 touchDownPoint;
    bool paperHintPending = true, sprayHintPending = true;
    bool flushTapped = false;
    float smellLength = 0;
    unsigned int waterSound = 0, spraySound = 0;

    // --- nodes (observers; the scene graph owns them) ---
    stage::Sprite* voiceTimer = nullptr;
    stage::Sprite* secondBackground = nullptr;  // timer node B; its opacity is the spray counter
    stage::Sprite* shelf = nullptr;
    stage::Sprite* flushHandle = nullptr;
    stage::Sprite* paperHolderBack = nullptr;
    stage::Sprite* paperHolderFront = nullptr;
    stage::Sprite* paper = nullptr;
    stage::Sprite* counterTop = nullptr;  // timer node C
    stage::Sprite* basinBack = nullptr;
    stage::Sprite* basinFront = nullptr;
    stage::Sprite* basinWater = nullptr;
    stage::Sprite* tap = nullptr;
    stage::Sprite* stream = nullptr;
    stage::Sprite* streamParts[2] = {nullptr, nullptr};
    stage::Sprite* dustbin = nullptr;
    stage::Sprite* dustbinBack = nullptr;
    stage::Sprite* dustbinLid = nullptr;
    stage::ParticleSystem* sprayMist = nullptr;
    stage::Sprite* voiceLoop = nullptr;
    HintAnimation* toiletHint = nullptr;
    HintAnimation* handHint = nullptr;  // also in the global `hand`
    HintAnimation* wipeHint = nullptr;
    HintAnimation* flushHint = nullptr;
    PhysicsDebugNode* debugNode = nullptr;

    // --- the world (the scene's own) ---
    b2World* getWorld() const { return world.get(); }
    b2Body* shelfBody = nullptr;
    b2Body* paperBody = nullptr;
    b2MouseJoint* mouseJoint = nullptr;

    static constexpr int kFirstBottleTag = 1000;
    static constexpr int kLastBottleTag = 1002;
    static constexpr int kPaperTag = 1003;
    static constexpr int kTapRunning = 10;
    static constexpr int kTapClosed = 11;
    static constexpr int kTasks = 4;

private:
    // Destroys the mouse joint (if any) before anything else goes.
    void dropJoint();
    // Destroys the paper's body once; the joint goes first.
    void destroyPaperBody();
    void countTask(bool& done);
    // The paper slides down into the toilet and out of sight.
    void paperIntoToilet(float jumpHeight);
    void parkDustbin();
    void parkMist();
    void pickBottle();
    void pickPaper();
    void dragBottle();
    void dragPaper();
    void paperIntoDustbin();
    void releaseBottle();
    void releasePaper();
    void pullFlush();
    void toggleTap();
    void pressToilet();
    bool isBottleTag(int tag) const { return tag >= kFirstBottleTag && tag <= kLastBottleTag; }

    // The listener lives as long as the world (declared first, destroyed last).
    std::unique_ptr<MyContactListener> contactListener;
    std::unique_ptr<b2World> world;
};
