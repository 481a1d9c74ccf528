#pragma once
#include <string>
#include <vector>

#include "engine/core/Create.h"
#include "engine/core/Geometry.h"
#include "engine/runtime/KeyCode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "menus/ActivityRegistry.h"
#include "toolkit/ArtAhead.h"
#include "toolkit/SkeletonHelpers.h"
#include "toolkit/Voice.h"

namespace stage {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace stage
class ParticleSetup;

// Where an activity's level button stands (it opens the exit popup).
enum class LevelButtonPlace {
    TopLeft,     // "level.png" at (60, winH − 60 + I5_Height), z 100
    TopRight,    // at (winW − 60, winH − 60 + I5_Height), z 10
    Unsquashed,  // levels 40 to 43: (60, winH − 60), vertical scale BtnScaleY; the layer is not squashed
};

// What an activity says about its frame; everything else is standard. One
// ActivityDeclaration in the scene's source file carries it (see below).
struct ActivitySetup {
    // Every field has a default member initializer, so that a declaration
    // may leave any of them out without a missing-initializer warning.
    std::vector<int> levels{};  // activity numbers it plays; one number → LevelSelection is set to it
    std::string name{};         // the layer's name: the scene's class name ("SayPrayer")
    std::string screenName{};   // analytics screen, e.g. "Nuvelorima : SayPrayer"; empty sends none
    std::string background{};   // full-window image, centred, background rule; empty: none
    LevelButtonPlace levelButton = LevelButtonPlace::TopLeft;
    // A touch on the level button opens the exit popup and claims the touch;
    // false leaves it unclaimed (no touch ended, so the reminder is not restarted).
    bool levelButtonClaims = true;
    bool idleReminder = true;  // LevelScreen::idleVocal 20 s after entry, then 15 s after each claimed touch
    bool firstReminderOnce = false;  // the 20 s reminder after entry speaks once, not every 20 s
    std::string tapSound = "Other button.mp3";
};

// The frame every activity scene follows. A scene derives from
// ActivitySceneOf<itself>, declares its setup once in its source file, and
// overrides Create_PlayArea(), Start_Vocal() and its touch rules
// (activityTouchBegan / activityTouchEnded); the frame does the rest. A whole
// scene, activity 36 (SayPrayer.h / SayPrayer.cpp):
//
//     class SayPrayer : public ActivitySceneOf<SayPrayer> {
//     public:
//         void Create_PlayArea() override;
//         void Start_Vocal() override;
//         BedroomSet room;
//         stage::SkeletonAnimation* girl = nullptr;
//     };
//
//     namespace {
//     const ActivityDeclaration<SayPrayer> kDeclaration({
//         .levels = {36},
//         .name = "SayPrayer",
//         .screenName = "Nuvelorima : SayPrayer",
//         .background = "NIghtDarkBg.png",
//         .idleReminder = false,
//     });
//     }  // namespace
//
//     void SayPrayer::Create_PlayArea() {
//         room = BedroomSet::build(this, {278, "Idle", false});
//         girl = BedroomSet::createLyingGirl(this, 0, "Pray");
//     }
//
//     void SayPrayer::Start_Vocal() {
//         AudioEngine::instance().playEffect("bed time prayer.mp3");
//         ...
//         runAction(Sequence::create(DelayTime::create(12.65f), CallFunc::create([this] { ShowAppreciation();
//         })));
//     }
//
//   init → name, LevelSelection, analytics, host popup and more-apps button
//   hidden, key listener (off, on after 1 s), touch listener (not swallowing),
//   particle layer at z 100, addLayersBeforeLevelButton(), level button,
//   background at z 0, Start_Vocal after 1 s, Create_PlayArea(), per-frame
//   update, vertical squash 0.8.
//
// Touch began: any touch stops the idle reminder; while the appreciation
// popup (tag 5689) is up every touch is ignored; the level button opens the
// exit popup (claimed or not, levelButtonClaims); otherwise activityTouchBegan.
class ActivityScene : public stage::Layer {
public:
    // --- what each activity fills in ---
    virtual void Create_PlayArea() {}
    virtual void Start_Vocal() {}
    // Layers an activity adds right after the particle layer, before the level
    // button: at the same z the level button then draws over them (hint layers).
    virtual void addLayersBeforeLevelButton() {}
    // The activity's own rules after the standard head; returns the claim.
    virtual bool activityTouchBegan(stage::Touch* touch, stage::Event* event);
    // The activity's drop rules, after the touch point is stored and the idle reminder restarted.
    virtual void activityTouchEnded(stage::Touch* touch, stage::Event* event);

    // --- the standard listeners (override only where an activity differs) ---
    virtual bool onTouchesBegan(stage::Touch* touch, stage::Event* event);
    // Stores the touch point and keeps `movingSprite` under the finger.
    virtual void onTouchesMoved(stage::Touch* touch, stage::Event* event);
    virtual void onTouchesEnded(stage::Touch* touch, stage::Event* event);
    // The back key has no effect while an activity is played.
    virtual void onKeyReleased(stage::KeyCode key, stage::Event* event);
    void update(float /*dt*/) override {}
    // Leaving: the popup will not show in this visit, so its pictures go
    // before the next scene's come in on top of them.
    void onLeaveAsked() override;

    // --- input switches ---
    void EnableKeyBack();
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();
    // Touch off now and back on after `seconds` (a pending switch-on is replaced).
    void Touch_Method(float seconds);

    // A dragged object released away from any target: touch off for 0.5 s and
    // the object glides home in 0.45 s (overshooting), then takes local z 1.
    void Touch_End_MovingSprite(stage::Node* sprite, const stage::Vec2& home);
    void Tap_Sound();

    // Idle animation on track 1 of `character` from `idleAnimations`: the
    // chosen one, then "Idle", then "Idle_EB" (nothing while one is queued).
    void Random_Animation() { Random_Animation("Idle", "Idle_EB"); }
    // The same with other follow-ups (a lying character: "Sleep_Idle", "Sleep_Idle_EB").
    void Random_Animation(const std::string& then, const std::string& last);

    // --- completion ---
    // Form A: "Level Completed", then LevelCompletedParticle(). A room with
    // its own ending (the washroom: popup 2 s after its burst) overrides it.
    virtual void LevelCompleted();
    // Burst at (384, 512) with its sound, `completionHint`'s actions stopped,
    // listeners off, the appreciation popup after 3 s.
    void LevelCompletedParticle();
    // Form B: listeners off and the appreciation popup at once.
    void ShowAppreciation();

    // The level button's idle reminder: LevelScreen::idleVocal after `delay`,
    // for ever (or once). Replaces a reminder already running.
    void startIdleReminder(float delay, bool forever = true);
    void stopIdleReminder();
    // The level button's sequence (sound, dispatcher off, press, exit popup),
    // for scenes that write their own touch head.
    void openExitPopup();

    stage::EventListenerTouchOneByOne* touchListener = nullptr;
    stage::EventListenerKeyboard* keyListener = nullptr;
    ParticleSetup* particleLayer = nullptr;
    stage::Sprite* levelButton = nullptr;
    stage::Sprite* background = nullptr;
    stage::Vec2 touchPoint;                         // the last touch, in this layer's coordinates
    stage::Node* movingSprite = nullptr;            // the object following the finger, if any
    stage::SkeletonAnimation* character = nullptr;  // for Random_Animation
    std::vector<std::string> idleAnimations;        // names Random_Animation chooses from
    stage::Node* completionHint = nullptr;          // form A stops its actions

    static constexpr int kIdleReminderTag = 7301;

protected:
    ActivityScene() = default;
    // The standard creation steps; false only when the base layer fails.
    bool initActivity(const ActivitySetup& setup);

    ActivitySetup m_setup;

private:
    ArtAhead m_popupArt;  // the appreciation popup's, held from soon after the scene is in
};

// Tag of the appreciation popup among a finished scene's children, and its z.
inline constexpr int kAppreciationPopupTag = 5689;
inline constexpr int kAppreciationPopupZ = 10000;

// The base of every activity scene: its creation from the one declared setup.
template <class T>
class ActivitySceneOf : public ActivityScene {
public:
    static stage::Scene* createScene() { return stage::sceneWith<T>(); }
    static T* create() { return finishCreate(new T()); }
    bool init() override { return initActivity(declaredSetup()); }
    // What the scene's ActivityDeclaration said (empty before it ran).
    static const ActivitySetup& declaredSetup() { return declaration(); }

private:
    template <class>
    friend class ActivityDeclaration;
    static ActivitySetup& declaration() {
        static ActivitySetup setup;
        return setup;
    }
};

// The one declaration of an activity scene, a static object in its source
// file: keeps the setup for T and enters T under each of its numbers in the
// activity table.
template <class T>
class ActivityDeclaration {
public:
    explicit ActivityDeclaration(ActivitySetup setup) {
        for (int number : setup.levels) registerActivity(number, &T::createScene);
        ActivitySceneOf<T>::declaration() = std::move(setup);
    }
};
