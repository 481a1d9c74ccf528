#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/KeyCode.h"

namespace stage {

class ActionManager;
class GLView;
class Renderer;
class Scene;
class Scheduler;

// How a scene replacement looks. Both scenes live while it runs; the outgoing
// one keeps its timers and actions and is cleaned up at the end. Input is held
// back by the transition's own gate, never by the dispatcher's global switch.
struct Transition {
    enum class Kind { None, Fade, RadialWipe };
    Kind kind = Kind::None;
    float duration = 0;
    Color3B color = Color3B::black();

    // Old scene fades to the colour, the new one fades in from it.
    static Transition fade(float seconds, Color3B through = Color3B::black()) {
        return {Kind::Fade, seconds, through};
    }
    // The new scene appears in a sector that sweeps round over the old one.
    static Transition radialWipe(float seconds) { return {Kind::RadialWipe, seconds, Color3B::black()}; }
};

// Input from the platform (desktop window, replay script, tests), queued and
// delivered at the start of the next frame. Points are window design units, origin bottom-left.
struct InputEvent {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };
    Kind kind = Kind::TouchBegan;
    int touchId = 0;
    Vec2 point;
    KeyCode key = KeyCode::None;
};

// The one runtime: scenes, the frame loop, and the scheduler, action manager
// and event dispatcher every node talks to.
//
// A frame (mainLoop): a pending scene change or transition step, then queued
// input, then the scheduler (timers, per-frame updates, actions), then the draw
// list, then the auto-release pool is drained. Headless frames are 1/60 s.
class Director {
public:
    static Director* getInstance();

    // Tears down every scene and starts fresh managers, clock and counters (tests).
    void reset();

    // --- view and sizes ---
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return m_view; }
    // Window size in design units (768 × 1024 when there is no view yet).
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    // View point (frame pixels, y down) → design GL point (y up), and back.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;
    void setDisplayStats(bool show) { m_displayStats = show; }
    bool isDisplayStats() const { return m_displayStats; }
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }

    // --- scenes (each change takes effect at the start of the next frame) ---
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void replaceScene(Scene* scene, const Transition& transition);
    // The scene being shown; during a transition, the incoming one.
    Scene* getRunningScene() const { return m_runningScene; }
    // The scene being replaced, while a transition runs.
    Scene* getOutgoingScene() const { return m_outgoingScene; }
    bool isInTransition() const { return m_transition.kind != Transition::Kind::None; }
    // 0..1 through the current transition.
    float getTransitionProgress() const;
    // A new scene waits to come in (at most `maxSeconds`, the scene shown so
    // far going on meanwhile, the first scene never) while `ready` says no. The window holds it until
    // its pictures are decoded and uploaded, so that its first frames and its
    // transition have nothing left to load; without a gate (headless) a scene
    // comes in at the next frame, as always.
    void setSceneGate(std::function<bool()> ready, double maxSeconds);
    bool isHoldingScene() const { return m_nextScene && m_gateWaited > 0; }

    // --- frame loop ---
    // Stops timers, updates and actions; input and drawing go on.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    void mainLoop(float dt = 1.0f / 60.0f);
    unsigned long getTotalFrames() const { return m_frames; }
    double getTotalTime() const { return m_totalTime; }
    float getDeltaTime() const { return m_deltaTime; }
    // The platform leaves its loop when the game asks to end.
    void end() { m_ending = true; }
    bool isEnding() const { return m_ending; }

    // --- input from the platform ---
    void queueInput(const InputEvent& event) { m_input.push_back(event); }
    void queueTouchBegan(int id, const Vec2& designPoint);
    void queueTouchMoved(int id, const Vec2& designPoint);
    void queueTouchEnded(int id, const Vec2& designPoint);
    void queueTouchCancelled(int id, const Vec2& designPoint);
    // A key press and its release.
    void queueKey(KeyCode key);

    // --- managers ---
    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return m_dispatcher.get(); }

    // --- drawing ---
    const DrawList& getDrawList() const { return m_drawList; }
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    // Rebuilds the draw list from the scenes as they are now.
    void buildDrawList();
    // A node drawn over every scene, popups included, and kept across scene
    // changes (the captions band). It runs its timers and actions like any
    // node in a scene; it is never touched by scene input. nullptr removes it.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return m_notificationNode; }

private:
    Director();
    void applyPendingScene();
    void stepTransition(float dt);
    void finishTransition();
    void deliverInput();
    // Exit, cleanup and release; exitStarted when the transition already told it.
    void tearDownScene(Scene*& scene, bool exitStarted = false);

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_dispatcher;
    GLView* m_view = nullptr;

    Scene* m_runningScene = nullptr;
    Scene* m_outgoingScene = nullptr;
    Scene* m_nextScene = nullptr;
    Node* m_notificationNode = nullptr;
    Transition m_nextTransition;
    Transition m_transition;
    std::function<bool()> m_sceneGate;
    double m_gateMax = 0;
    double m_gateWaited = 0;  // by the pending scene so far
    double m_transitionElapsed = 0;

    std::vector<InputEvent> m_input;
    DrawList m_drawList;
    Renderer* m_renderer = nullptr;

    bool m_paused = false;
    bool m_displayStats = false;
    bool m_ending = false;
    double m_animationInterval = 1.0 / 60.0;
    unsigned long m_frames = 0;
    unsigned long m_scenesGone = 0;   // scenes torn down so far
    unsigned long m_scenesAsked = 0;  // replacements asked for so far
    double m_totalTime = 0;
    float m_deltaTime = 0;
};

}  // namespace stage
