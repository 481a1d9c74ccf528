#pragma once
#include <array>
#include <string>

#include "engine/core/Geometry.h"
#include "menus/ActivityScene.h"

namespace stage {
class ParticleSystem;
class SpriteBatchNode;
}  // namespace stage
class SkeletonSprite;

// Take a Bath (activity 18): the girl sits in the tub and the child, in any
// order the objects allow, pours a bubble bath (which colours the water),
// soaps her until 57 bubbles cover her, puts shampoo on her head and rubs it
// into foam, showers her (the drops rinse bubbles off and wet her) and dries
// her with the towel; the tap opens and closes at any time. The scene is done
// when all nine task flags are set.
//
// The background node is the scene's clock for sounds and busy spells: its
// running delay paces the rub, shower and towel sounds and marks a pour
// (10 s) or a shampoo drop (3 s) under way.
//
// Sections of BathView.cpp: set-up, idle animation, touch began, touch moved,
// touch ended, per-frame update, completion. The tools' rules are in
// BathView_tools.cpp.
class BathView : public ActivitySceneOf<BathView> {
public:
    bool init() override;
    void Create_PlayArea() override;
    void Start_Vocal() override;
    bool onTouchesBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void update(float dt) override;
    void onExit() override;

    // The girl's idle animation, chained: when it has played out it runs again.
    void IdleAnimation();
    void stopIdleAnimation();
    // Plays `names` in turn on track 1; the idle animation follows them.
    void playThenIdle(std::initializer_list<const char*> names);

    // Tools in hand.
    static constexpr int kNoTool = 0;
    static constexpr int kSoap = 4;
    static constexpr int kShampoo = 5;
    static constexpr int kTowel = 8;
    static constexpr int kShower = 10;
    static constexpr int kBubbles = 57;
    static constexpr int kFirstDropTag = 5000;
    // The towel waits here, far off screen.
    static constexpr float kParked = 100000;
    enum Task {
        kBathYellow,
        kBathPink,
        kBathBlue,
        kSoapTask,
        kShampooTask,
        kTowelTask,
        kWetBody,
        kSpare1,
        kSpare2
    };

    // The tool rules (BathView_tools.cpp), public so that tests can drive a pour.
    void pour(int bottle, const stage::Vec2& at);
    void changeWaterEffect();
    void CreateShowerDrops();
    void ViewCompleteCheck();
    int litBubbles() const { return litCount; }
    // The bubble bone k (1 to 57) in the scene's coordinates.
    stage::Vec2 bubbleInScene(int k) const;
    float slotAlpha(const std::string& name) const;

    stage::Sprite* soundTimer = nullptr;  // times the girl's animation lines
    stage::Sprite* curtain = nullptr;
    stage::SpriteBatchNode* dropBatch = nullptr;
    stage::Sprite* shower = nullptr;  // opacity 254 while held
    stage::ParticleSystem* showerSpray = nullptr;
    stage::SkeletonAnimation* bubbleLayer = nullptr;
    SkeletonSprite* faceFollower = nullptr;
    stage::Sprite* shampooBlob = nullptr;  // tag 1 applied, 10 rubbed in
    std::array<stage::Sprite*, 3> bottles{};
    std::array<stage::Sprite*, 3> bottleShadows{};
    std::array<stage::ParticleSystem*, 3> colourParticles{};
    stage::Sprite* soap = nullptr;
    stage::Sprite* soapStand = nullptr;
    stage::Sprite* shampoo = nullptr;
    stage::Sprite* shampooShadow = nullptr;
    stage::Sprite* towelRail = nullptr;
    stage::Sprite* towel = nullptr;
    stage::Sprite* tap = nullptr;  // opacity 255 closed, 254 open
    stage::Sprite* tapShadow = nullptr;
    stage::ParticleSystem* tapWater = nullptr;
    stage::ParticleSystem* waterBubbles = nullptr;
    stage::Sprite* tubFront = nullptr;

    int tool = kNoTool;
    std::array<bool, 9> tasks{};
    int waterColour = 3;  // 1 yellow, 2 pink, 3 blue
    int previousColour = 3;
    int targetColour = 3;
    int colourTicks = 0;
    int pouringBottle = 0;
    int litCount = 0;
    int lastDropTag = kFirstDropTag;
    bool finished = false;
    bool soapAnimationStarted = false;
    bool showerAnimationRunning = false;
    bool towelAnimationStarted = false;
    std::array<bool, 4> spokenOnce{};  // shower, soap, shampoo, … first picks
    std::array<bool, 3> bottleSpoken{};
    stage::Vec2 pickPoint;
    unsigned int pourSound = 0;
    unsigned int soapRubLoop = 0;
    unsigned int headRubSound = 0;
    unsigned int tapSound = 0;
    unsigned int showerSound = 0;
    unsigned int towelSound = 0;
    unsigned int vocalId = 0;

private:
    void pickTool(const stage::Vec2& p);
    void toggleTap();
    void dragTool(const stage::Vec2& p);
    stage::Sprite* heldSprite() const;
    void releaseTool();
    // A bottle's pour is over: its particles stop and it goes home.
    void bottleDone(int bottle);
    void goHome(stage::Sprite* toolSprite, const stage::Vec2& home, stage::Node* base);
    bool toolsBusy() const;
    void soapMove(const stage::Vec2& p);
    void soapDone();
    void shampooMove(const stage::Vec2& p);
    void rubShampoo(const stage::Vec2& p);
    void showerFrame();
    void wetBy(const stage::Rect& drop);
    void towelMove();
    void towelHome();
    void releaseShower();
    bool inBody(const stage::Vec2& p) const;
};
