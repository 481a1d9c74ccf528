#pragma once
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "activities/hygiene/WashroomActivity.h"
#include "engine/core/Geometry.h"
#include "menus/ActivityScene.h"

namespace stage {
class Animate;
class Scene;
class SkeletonAnimation;
class Sprite;
}  // namespace stage
class HintAnimation;

// The washroom, where six hygiene activities are played: 1 hand washing,
// 2 tooth brushing, 3 nail cutting, 4 nose cleaning, 5 hair combing, 6 face
// washing. This class is the room they share — wall, towel rail, toilet,
// basin with tap and running water, tool panel, the character behind the
// basin, the child's hands — and the mechanics they share: the 2.5 s input
// lock, dragging heads, sound pacing, zoom, water level, the character's
// idle animation and animation sounds, compliments and the ending. The rules
// of each activity live in their own WashroomActivity (one source file each).
//
// Sections of Hand_wash_view.cpp: set-up, touch began, touch moved, touch
// ended, shared mechanics, completion.
class Hand_wash_view : public ActivitySceneOf<Hand_wash_view> {
public:
    bool init() override;

    // LevelSelection → the washroom's activity number (anything unknown plays hair combing).
    static int activityNumberFor(int levelSelection);

    // --- the frame ---
    void Create_PlayArea() override;  // the common washroom, then Create_Play_Area()
    void Create_Play_Area();          // the activity's own tools
    void Start_Vocal() override;
    // The whole event dispatcher on and off (every listener, popups' too).
    void Touch_Enable();
    void Touch_Disable();
    bool activityTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchesMoved(stage::Touch* touch, stage::Event* event) override;
    void activityTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void update(float dt) override;
    void onExit() override;

    // --- shared mechanics ---
    // The character's idle animation, and its timer (every 7.4 s after `firstDelay`).
    void idel_aniamtion();
    void scheduleIdleAnimation(float firstDelay);
    void unscheduleIdleAnimation();
    // A tool starts working on the child: her actions stop, her tracks clear,
    // `first` plays on track 1 (looping when nothing follows) and `then`, when
    // given, loops after it; the idle animation waits until the tool is done.
    void startToolAnimation(const char* first, const char* then = nullptr);
    // Plays `names` in turn on track 1, the last looping when `loopLast`; the
    // idle animation resumes after them all.
    void playThenIdle(std::initializer_list<const char*> names, bool loopLast = false);
    // After `delay` the whole scene zooms to `zoom` (× BtnScaleY vertically) in
    // 0.3 s; 0.1 s later its pivot moves to `anchor`. Zoom out starts at once
    // and cancels a zoom in still on its way (a tool picked and let go at once).
    void ViewZoomIn(float delay, const stage::Vec2& anchor, float zoom);
    void ViewZoomOut();
    // Per-frame rise and fall of the basin water; fillBasin/drainBasin start one and stop the other.
    void set_opecity_plus();
    void set_opecity_minus();
    void fillBasin();
    void drainBasin();
    // Speaks one compliment.
    void AppreciationVocal();
    // Celebration particles, then the appreciation popup 2 s later.
    void LevelCompleted() override;
    void Open_AppreciationScreen();

    // A spoken line: the current vocal stops first and the new one takes its place.
    void speak(const std::string& file);
    // A repeated tool sound, played only while the timer node is idle; the
    // timer then runs for `pace` seconds. The id is kept in TagSFX.
    void pacedSound(const std::string& file, float pace);
    // Leaving the target: the pace timer and the tool sound stop.
    void stopPacedSound();
    // The tap's running-water loop, kept apart from the tools' sounds so that
    // a tool sound never leaves it playing with nobody able to stop it.
    void startTapSound();
    void stopTapSound();
    // The input lock: the background runs a delay for the first 2.5 s.
    bool isInputLocked() const;
    // Slots whose name contains `part` take `alpha` (teeth dirt, tongue, …),
    // held to 0 … 1: the progress values that feed it may run past either end.
    void setSlotAlpha(const std::string& part, float alpha);

    // --- state shared by the activities ---
    int activityNumber = 5;
    int dragState = 0;  // 0 no tool in the finger; 1 to 4 per activity
    unsigned int currentVocal = 0;
    unsigned int tapSound = 0;
    std::array<bool, 8> spokenOnce{};  // first-pick instructions already spoken
    float faceDropAlpha = 0;
    float basinWaterProgress = 1.0f;
    float tongueDirtAlpha = 1.0f;
    float teethDirtAlpha = 1.0f;

    // --- common nodes (observers; the scene graph owns them) ---
    stage::Sprite* timerNode = nullptr;  // never seen; its running delay paces repeated sounds
    stage::Sprite* towelRail = nullptr;
    stage::Sprite* toilet = nullptr;  // its running delay paces the nose-cleaning sound
    stage::Sprite* toolPanel = nullptr;
    stage::Sprite* basinBack = nullptr;
    stage::Sprite* basinShadow = nullptr;
    stage::Sprite* basinWater = nullptr;  // its vertical scale is the water level
    stage::Sprite* spitSplash = nullptr;
    stage::Sprite* basinFront = nullptr;
    stage::Sprite* tap = nullptr;  // opacity 255 closed, 254 open
    stage::Sprite* tapWater = nullptr;
    stage::Sprite* leftHand = nullptr;
    stage::Sprite* rightHand = nullptr;
    stage::Vec2 leftHandHome, rightHandHome;
    stage::Sprite* rightWetSpot = nullptr;
    stage::Sprite* leftWetSpot = nullptr;
    std::array<stage::Sprite*, 3> rightFoam{};
    std::array<stage::Sprite*, 3> leftFoam{};
    HintAnimation* generalHint = nullptr;
    HintAnimation* hintA = nullptr;
    HintAnimation* hintB = nullptr;
    stage::Sprite* soundTimer = nullptr;  // paces the animation sounds
    std::vector<stage::Vec2>
        facePoints;  // the ten soap-bubble spots of face washing ("Bubble1" … "Bubble10")

    std::unique_ptr<WashroomActivity> activity;  // none for an activity whose rules are not in this build

    // Parked nodes wait here, far off screen.
    static constexpr float kParked = 100000;
    static constexpr float kIdleInterval = 7.4f;
    static constexpr float kInputLockSeconds = 2.5f;

private:
    void createCharacter();
    void createHands();
    void createBasin();
    void stopZoom();
};

// Frames "prefix1.png" … "prefixN.png" (prefix includes everything before the number).
std::vector<std::string> numberedFrames(const std::string& prefix, int count);
