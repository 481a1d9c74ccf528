/*
 * Drives the game frame by frame and owns the change of scenes. A replacement is only recorded
 * when it is asked for; mainLoop carries it out at one fixed point of a frame, once the scene gate
 * lets it through. The director holds one reference to each waiting, running and outgoing scene,
 * moves it along as the scene changes role, and gives it up in tearDownScene. Input is queued in
 * the same way and delivered once a frame, after any scene change and before the scheduler runs.
 */
#include "engine/runtime/Director.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/EventLog.h"
#include "engine/render/DrawOrder.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"

namespace stage {

namespace {
// Sums of frame times land a hair short of a transition's length.
constexpr double kEpsilon = 1e-5;

const char* transitionName(Transition::Kind kind) {
    switch (kind) {
        case Transition::Kind::Fade:
            return "fade";
        case Transition::Kind::RadialWipe:
            return "radial";
        case Transition::Kind::None:
            break;
    }
    return "none";
}

// Scenes of the game hold one layer named after the scene class.
std::string sceneLabel(const Scene* scene) {
    if (!scene->getName().empty()) return scene->getName();
    for (const Node* child : scene->getChildren())
        if (!child->getName().empty()) return child->getName();
    return "Scene";
}

std::string seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", double(s));
    return buf;
}
}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still find it.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_dispatcher(std::make_unique<EventDispatcher>()) {
    m_scheduler->setActionManager(m_actionManager.get());
}

// Takes the caller's pointer by reference and clears it before the callbacks run, so they never
// find a half-removed scene in that slot. exitStarted says that onExitTransitionDidStart was
// already sent, as it is for an outgoing scene, so that it is not sent twice.
void Director::tearDownScene(Scene*& scene, bool exitStarted) {
    if (!scene) return;
    Scene* s = scene;
    scene = nullptr;
    if (s->isRunning()) {
        if (!exitStarted) s->onExitTransitionDidStart();
        s->onExit();
    }
    s->cleanup();
    // Gives up the reference taken in replaceScene.
    s->release();
    ++m_scenesGone;
}

void Director::setNotificationNode(Node* node) {
    if (node == m_notificationNode) return;
    // Retained before the old node is released, in case the old one held the last reference to it.
    if (node) node->retain();
    if (m_notificationNode) {
        if (m_notificationNode->isRunning()) m_notificationNode->onExit();
        m_notificationNode->cleanup();
        m_notificationNode->release();
    }
    m_notificationNode = node;
    if (node) node->onEnter();
}

void Director::reset() {
    m_input.clear();
    if (m_nextScene) {
        // A waiting scene has never entered, so it is released without the exit calls.
        m_nextScene->release();
        m_nextScene = nullptr;
    }
    tearDownScene(m_outgoingScene, true);
    tearDownScene(m_runningScene);
    setNotificationNode(nullptr);
    m_transition = {};
    m_nextTransition = {};
    m_transitionElapsed = 0;
    setSceneGate(nullptr, 0);
    // Pooled objects go now, while the managers they may have used still exist; the second drain
    // takes whatever the change of managers put in the pool.
    AutoreleasePool::instance().drain();

    // The old managers go after the new ones are in place, so that nodes they
    // release find live managers in their destructors.
    m_actionManager = std::make_unique<ActionManager>();
    m_scheduler = std::make_unique<Scheduler>();
    m_scheduler->setActionManager(m_actionManager.get());
    m_dispatcher = std::make_unique<EventDispatcher>();
    AutoreleasePool::instance().drain();

    if (m_view) {
        m_view->release();
        m_view = nullptr;
    }
    m_drawList.clear();
    m_renderer = nullptr;
    m_paused = false;
    m_displayStats = false;
    m_ending = false;
    m_animationInterval = 1.0 / 60.0;
    m_frames = 0;
    m_totalTime = 0;
    m_deltaTime = 0;
    EventLog::instance().setFrame(0, 0);
}

// --- view -------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    if (view == m_view) return;
    // Retain comes before release here too, so the new view outlives the old one's release.
    if (view) view->retain();
    if (m_view) m_view->release();
    m_view = view;
}

Size Director::getWinSize() const {
    // Without a view the size falls back to 768 × 1024, the draw list's own default.
    return m_view ? m_view->getDesignResolutionSize() : Size(768, 1024);
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    if (m_view) return m_view->viewToDesign(viewPoint);
    // Flips y: at a height of 1024, y = 100 becomes 924. The same flip undoes itself in
    // convertToUI.
    return {viewPoint.x, getWinSize().height - viewPoint.y};
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    if (m_view) return m_view->designToView(glPoint);
    return {glPoint.x, getWinSize().height - glPoint.y};
}

// --- scenes -----------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (m_runningScene || m_nextScene) {
        logError("director", "runWithScene while a scene runs; replacing it");
    }
    // The scene does not enter here but in a later step of mainLoop, even when it is the first.
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    replaceScene(scene, Transition{});
}

void Director::replaceScene(Scene* scene, const Transition& transition) {
    if (!scene) {
        logError("director", "replaceScene given no scene");
        return;
    }
    // Retaining first keeps the scene alive when the one already waiting is asked for again.
    scene->retain();
    // Two replacements before a frame: the later one wins; the earlier never entered.
    if (m_nextScene) m_nextScene->release();
    m_nextScene = scene;
    m_nextTransition = transition;
    ++m_scenesAsked;
    // Sent on each request, so a running scene can get it more than once before it leaves.
    if (m_runningScene) m_runningScene->onLeaveAsked();
}

void Director::setSceneGate(std::function<bool()> ready, double maxSeconds) {
    // A new gate starts with its full waiting time, whatever the last one had used up.
    m_sceneGate = std::move(ready);
    m_gateMax = maxSeconds;
    m_gateWaited = 0;
}

float Director::getTransitionProgress() const {
    if (!isInTransition()) return 0;
    // A duration of zero counts as complete, which also avoids dividing by it.
    if (m_transition.duration <= 0) return 1;
    return float(std::min(1.0, m_transitionElapsed / m_transition.duration));
}

void Director::applyPendingScene() {
    if (!m_nextScene) return;
    // There is one outgoing slot, so a transition still under way must end before the next scene
    // can take its place.
    if (isInTransition()) finishTransition();

    Scene* next = m_nextScene;
    // The request is cleared before any scene callback below, so a scene that asks for another
    // replacement while entering leaves a new request that is kept for later.
    m_nextScene = nullptr;
    Transition transition = m_nextTransition;
    m_nextTransition = {};

    if (!m_runningScene || transition.kind == Transition::Kind::None || transition.duration <= 0) {
        bool first = m_runningScene == nullptr;
        // Without a transition the old scene is gone entirely before the new one enters.
        tearDownScene(m_runningScene);
        m_runningScene = next;
        next->onEnter();
        next->onEnterTransitionDidFinish();
        EventLog::instance().append("scene", sceneLabel(next), first ? "run" : "replace");
        return;
    }

    // Both scenes stay alive during a transition. The outgoing one hears only that its exit has
    // started; its onExit, and the new scene's onEnterTransitionDidFinish, wait for
    // finishTransition.
    m_outgoingScene = m_runningScene;
    m_runningScene = next;
    m_transition = transition;
    m_transitionElapsed = 0;
    m_outgoingScene->onExitTransitionDidStart();
    next->onEnter();
    EventLog::instance().append("transition", transitionName(transition.kind), seconds(transition.duration));
    EventLog::instance().append("scene", sceneLabel(next), "replace");
}

void Director::stepTransition(float dt) {
    m_transitionElapsed += dt;
    // The tolerance saves an extra frame: 0.499995 s elapsed already ends a 0.5 s transition.
    if (m_transitionElapsed + kEpsilon >= m_transition.duration) finishTransition();
}

void Director::finishTransition() {
    // Kept for the log line, since m_transition is cleared before the scenes are called.
    Transition::Kind kind = m_transition.kind;
    m_transition = {};
    m_transitionElapsed = 0;
    tearDownScene(m_outgoingScene, true);
    if (m_runningScene) m_runningScene->onEnterTransitionDidFinish();
    EventLog::instance().append("transition", transitionName(kind), "end");
}

// --- frame loop -------------------------------------------------------------------

void Director::pause() {
    // Stops the scheduler and the progress of a transition; the clock, input, scene changes and
    // drawing go on.
    m_paused = true;
}

void Director::resume() {
    m_paused = false;
}

void Director::mainLoop(float dt) {
    ++m_frames;
    m_deltaTime = dt;
    m_totalTime += dt;
    EventLog::instance().setFrame(m_frames, m_totalTime);
    advanceClock(dt);

    if (isInTransition() && !m_paused) stepTransition(dt);
    // The first scene is never held: there is nothing to show meanwhile.
    if (m_nextScene && m_runningScene && m_sceneGate && m_gateWaited < m_gateMax && !m_sceneGate()) {
        // With a limit of 2 s and frames of 0.5 s, a gate that stays shut holds the scene for four
        // frames; the fifth lets it in without asking.
        m_gateWaited += dt;
    } else {
        m_gateWaited = 0;
        applyPendingScene();
    }
    // Comes after the scene change, so a new scene gets this frame's input and the old one does
    // not.
    deliverInput();
    if (!m_paused) m_scheduler->update(dt);
    buildDrawList();
    if (m_renderer) m_renderer->render(m_drawList);
    // Drained last, so objects autoreleased during the frame live until it has been rendered.
    AutoreleasePool::instance().drain();
}

void Director::queueTouchBegan(int id, const Vec2& p) {
    queueInput({InputEvent::Kind::TouchBegan, id, p, {}});
}
void Director::queueTouchMoved(int id, const Vec2& p) {
    queueInput({InputEvent::Kind::TouchMoved, id, p, {}});
}
void Director::queueTouchEnded(int id, const Vec2& p) {
    queueInput({InputEvent::Kind::TouchEnded, id, p, {}});
}
void Director::queueTouchCancelled(int id, const Vec2& p) {
    queueInput({InputEvent::Kind::TouchCancelled, id, p, {}});
}

void Director::queueKey(KeyCode key) {
    // Press and release are queued together and so reach the dispatcher in the same delivery.
    queueInput({InputEvent::Kind::KeyPressed, 0, {}, key});
    queueInput({InputEvent::Kind::KeyReleased, 0, {}, key});
}

void Director::deliverInput() {
    std::vector<InputEvent> events;
    // Swapping the queue out lets handlers queue more input without disturbing this loop; it waits
    // for the next frame.
    events.swap(m_input);
    for (const InputEvent& e : events) {
        // The transition's own gate: input during a scene change is dropped.
        if (isInTransition()) continue;
        switch (e.kind) {
            case InputEvent::Kind::TouchBegan:
                m_dispatcher->dispatchTouch(TouchPhase::Began, e.touchId, e.point);
                break;
            case InputEvent::Kind::TouchMoved:
                m_dispatcher->dispatchTouch(TouchPhase::Moved, e.touchId, e.point);
                break;
            case InputEvent::Kind::TouchEnded:
                m_dispatcher->dispatchTouch(TouchPhase::Ended, e.touchId, e.point);
                break;
            case InputEvent::Kind::TouchCancelled:
                m_dispatcher->dispatchTouch(TouchPhase::Cancelled, e.touchId, e.point);
                break;
            case InputEvent::Kind::KeyPressed:
                m_dispatcher->dispatchKey(e.key, true);
                break;
            case InputEvent::Kind::KeyReleased:
                m_dispatcher->dispatchKey(e.key, false);
                break;
        }
    }
}

// --- drawing ------------------------------------------------------------------------

void Director::buildDrawList() {
    m_drawList.clear();
    m_drawList.setDesignSize(getWinSize());
    m_drawList.setScenesGone(m_scenesGone);
    m_drawList.setScenesAsked(m_scenesAsked);
    // Set only for a direct swap: with a transition, the current scene would still be drawn as the
    // outgoing one.
    m_drawList.setNextSceneWaiting(isHoldingScene() && (m_nextTransition.kind == Transition::Kind::None ||
                                                        m_nextTransition.duration <= 0));
    auto drawScene = [this](Node* scene) {
        for (const DrawEntry& e : collectDrawOrder(scene, false)) {
            // A node may add several items or none; those from this index on are its own and get
            // its clip.
            size_t before = m_drawList.size();
            const Node* parent = e.node->getParent();
            e.node->draw(m_drawList, e.toWorld, parent ? parent->getOpacity() : 255);
            if (!e.clipped) continue;
            for (size_t i = before; i < m_drawList.size(); ++i) {
                m_drawList.quads()[i].clipped = true;
                m_drawList.quads()[i].clip = e.clip;
            }
        }
    };
    if (m_outgoingScene && isInTransition()) {
        drawScene(m_outgoingScene);
        DrawTransition t;
        // Any kind other than Fade is drawn as a radial wipe.
        t.kind = m_transition.kind == Transition::Kind::Fade ? DrawTransition::Kind::Fade
                                                             : DrawTransition::Kind::RadialWipe;
        t.progress = getTransitionProgress();
        // Taken between the two scenes: after 40 outgoing items, the incoming ones start at index
        // 40.
        t.incomingStart = m_drawList.size();
        t.color = m_transition.color;
        if (m_runningScene) drawScene(m_runningScene);
        m_drawList.setTransition(t);
    } else if (m_runningScene) {
        drawScene(m_runningScene);
    }
    // Collected on its own and added last, so no global z in a scene can put anything above it.
    if (m_notificationNode) drawScene(m_notificationNode);
}

}  // namespace stage
