/*
 * Steps the director frame by frame and checks how one scene takes over from another, at once,
 * through a fade or wipe, or after waiting at a gate. A scene change is only a request until the
 * next frame, so the tests ask, run frames and then look at the running scene, the draw list and
 * the event log. A frame is 1/60 s here, which turns durations into frame counts. Scenes that
 * report their destruction or their lifecycle hooks make the order of events visible, and the last
 * tests cover the clock, reset, coordinate mapping and the application delegate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/EventLog.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace stage;

namespace {

// Reports its destruction through a flag, so a test can tell a scene that is really gone from one
// that is merely no longer running.
struct Watched : Scene {
    bool* destroyed = nullptr;
    static Watched* create(bool* destroyed, const std::string& layerName) {
        auto* s = new Watched();
        s->init();
        s->destroyed = destroyed;
        Layer* layer = Layer::create();
        // The name goes on the child layer, not on the scene. The event log test finds this same
        // name in the scene's log line.
        layer->setName(layerName);
        s->addChild(layer);
        s->autorelease();
        return s;
    }
    ~Watched() override {
        if (destroyed) *destroyed = true;
    }
};

// Writes a line to a shared list from each lifecycle hook, so the order across two scenes can be
// compared as one sequence. Each hook calls the base class first, which keeps the normal scene
// behaviour, and the list must not be null because the hooks use it unchecked.
struct Hooked : Scene {
    std::vector<std::string>* log = nullptr;
    std::string name;
    static Hooked* create(std::vector<std::string>* log, std::string name) {
        auto* s = new Hooked();
        s->init();
        s->log = log;
        s->name = std::move(name);
        // The pool takes over the reference from new, so callers do not release the scene; it
        // lives on through whoever retains it.
        s->autorelease();
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        log->push_back(name + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log->push_back(name + ":entered");
    }
    void onLeaveAsked() override {
        Scene::onLeaveAsked();
        log->push_back(name + ":asked to leave");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        log->push_back(name + ":leaving");
    }
    void onExit() override {
        Scene::onExit();
        log->push_back(name + ":exit");
    }
};

class Scenes : public EngineFixture {
protected:
    int listenTo(Scene* scene) {
        auto* l = EventListenerTouchOneByOne::create();
        // Returning true claims the touch. The listener is tied to the scene, so it should fall
        // silent when the scene is gone.
        l->onTouchBegan = [this](Touch*, Event*) {
            ++touches;
            return true;
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
        return 0;
    }
    size_t count(const std::string& kind) const {
        size_t n = 0;
        for (const LogEvent& e : EventLog::instance().events()) n += e.kind == kind;
        return n;
    }
    int touches = 0;
    std::vector<std::string> hooks;
};

}  // namespace

TEST_F(Scenes, FirstSceneRunsFromTheNextFrame) {
    Scene* splash = Scene::create();
    director()->runWithScene(splash);
    // The request is only stored; no scene runs before a frame has been processed.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    runFrames(1);
    EXPECT_EQ(director()->getRunningScene(), splash);
    EXPECT_TRUE(splash->isRunning());
}

TEST_F(Scenes, ReplacementDestroysTheOldSceneWithItsTimersAndListeners) {
    bool oldGone = false;
    Watched* old = Watched::create(&oldGone, "SplashScene");
    runScene(old);
    int oldTimer = 0;
    // An interval of 0 fires on every frame, so a single frame still run by the old scene would
    // show in the counter.
    old->schedule([&](float) { ++oldTimer; }, "tick", 0);
    listenTo(old);
    Scene* main = Scene::create();
    director()->replaceScene(main);
    EXPECT_EQ(director()->getRunningScene(), old);  // until the next frame
    runFrames(1);
    EXPECT_EQ(director()->getRunningScene(), main);
    EXPECT_TRUE(oldGone);
    EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
    tap({10, 10});
    EXPECT_EQ(touches, 0);
    // A frame has passed since the timer was set, and it never fired: the scenes are swapped
    // before the timers of that frame run.
    EXPECT_EQ(oldTimer, 0);
}

TEST_F(Scenes, SceneChangesGoToTheEventLog) {
    bool gone = false;
    runScene(Watched::create(&gone, "SplashScene"));
    director()->replaceScene(Watched::create(&gone, "MainScreen"));
    runFrames(1);
    const auto& events = EventLog::instance().events();
    // Exactly two lines, so a change without a transition logs nothing but the scene itself.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "scene");
    EXPECT_EQ(events[0].name, "SplashScene");
    EXPECT_EQ(events[1].name, "MainScreen");
    // The line carries the frame in which the change took effect, not the one in which it was
    // asked for.
    EXPECT_EQ(events[1].frame, director()->getTotalFrames());
}

TEST_F(Scenes, BothScenesLiveDuringAFadeAndTheOldOneGoesAtItsEnd) {
    bool oldGone = false;
    Watched* old = Watched::create(&oldGone, "MenuScreen");
    runScene(old);
    int oldTicks = 0;
    old->schedule([&](float) { ++oldTicks; }, "keepsRunning", 0);
    Scene* next = Scene::create();
    director()->replaceScene(next, Transition::fade(0.1f));
    runFrames(1);
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_EQ(director()->getOutgoingScene(), old);
    EXPECT_TRUE(old->isRunning());
    EXPECT_TRUE(next->isRunning());
    // The fade lasts 0.1 s, or six frames. After 1 + 4 = 5 frames it is still on, and the two
    // frames further down take it past its end.
    runFrames(4);
    EXPECT_FALSE(oldGone);
    // One tick for each of the five frames: the outgoing scene's timers keep running during the
    // fade, its first frame included.
    EXPECT_EQ(oldTicks, 5);
    runFrames(2);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_TRUE(oldGone);
    EXPECT_EQ(director()->getOutgoingScene(), nullptr);
    EXPECT_EQ(count("transition"), 2u);
}

TEST_F(Scenes, TransitionTellsEachSceneOnceWhenItStartsAndEnds) {
    // The fixture's member: the director tears the scene down after the test body.
    std::vector<std::string>& log = hooks;
    runScene(Hooked::create(&log, "old"));
    // Starting the first scene may already have counted, so the test compares with this reading
    // and not with a fixed number.
    const unsigned long askedBefore = director()->getDrawList().scenesAsked();
    director()->replaceScene(Hooked::create(&log, "new"), Transition::fade(0.1f));
    // Told at the request, before the new scene comes in (a window may hold it
    // back for a while): what the old one kept for later can go at once.
    EXPECT_EQ(log, (std::vector<std::string>{"old:enter", "old:entered", "old:asked to leave"}));
    runFrames(1);
    EXPECT_EQ(director()->getDrawList().scenesAsked(), askedBefore + 1) << "the renderer learns it";
    // Both lines come from the same frame, and the old scene hears that it is leaving before the
    // new one enters.
    EXPECT_EQ(log, (std::vector<std::string>{"old:enter", "old:entered", "old:asked to leave", "old:leaving",
                                             "new:enter"}));
    log.clear();
    advance(0.2f);
    // At the end the old scene exits before the new one is told that it has fully entered, so the
    // new one can count on being alone by then.
    EXPECT_EQ(log, (std::vector<std::string>{"old:exit", "new:entered"}));
}

TEST_F(Scenes, RadialWipeTakesItsDurationAndBlocksInputWithItsOwnGate) {
    runScene(Scene::create());
    Scene* level = Scene::create();
    listenTo(level);
    director()->replaceScene(level, Transition::radialWipe(1.0f));
    runFrames(1);
    // With the frame above this makes 59 of the wipe's 60 frames, so the touches sent in each pass
    // all fall within the transition and must be dropped.
    for (int i = 0; i < 58; ++i) {
        director()->queueTouchBegan(0, {100, 100});
        director()->queueTouchEnded(0, {100, 100});
        runFrames(1);
    }
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_EQ(touches, 0);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());  // the game's switch is not touched
    // Two more frames make 61, just past the 1.0 s, and the tap that follows gets through.
    runFrames(2);
    EXPECT_FALSE(director()->isInTransition());
    tap({100, 100});
    EXPECT_EQ(touches, 1);
}

TEST_F(Scenes, TransitionEndDoesNotSwitchTheDispatcherBackOn) {
    runScene(Scene::create());
    Scene* level = Scene::create();
    director()->replaceScene(level, Transition::radialWipe(0.6f));
    runFrames(1);
    // Switched off while the wipe still runs, to show that the end of the transition leaves the
    // game's own setting alone. If the two shared one switch, the 0.6 s wipe would cut the lock
    // short.
    director()->getEventDispatcher()->setEnabled(false);  // the level screen's 1.6 s lock
    advance(1);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
}

TEST_F(Scenes, DrawListDescribesTheTransitionForTheBackend) {
    Scene* old = runScene(Scene::create());
    // The red values 1, 2 and 3 act as labels that tell the quads apart in the draw list.
    old->addChild(LayerColor::create(Color4B{1, 0, 0, 255}, 10, 10));
    old->addChild(LayerColor::create(Color4B{2, 0, 0, 255}, 10, 10));
    Scene* next = Scene::create();
    next->addChild(LayerColor::create(Color4B{3, 0, 0, 255}, 10, 10));
    director()->replaceScene(next, Transition::radialWipe(1.0f));
    // Half of the 60 frames of a one second wipe. The tolerance covers both ways of counting the
    // first frame: 30/60 = 0.5 and 31/60 = 0.517.
    runFrames(31);
    const DrawList& list = director()->getDrawList();
    EXPECT_EQ(list.transition().kind, DrawTransition::Kind::RadialWipe);
    EXPECT_NEAR(list.transition().progress, 0.5f, 0.02f);
    // Quads before this index belong to the outgoing scene and those from it on to the incoming
    // one: 0 and 1 are old, 2 is new.
    EXPECT_EQ(list.transition().incomingStart, 2u);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.quads()[2].color.r, 3);
    EXPECT_EQ(list.scenesGone(), 0u) << "the outgoing scene is still drawn";
    advance(1);
    EXPECT_EQ(director()->getDrawList().transition().kind, DrawTransition::Kind::None);
    // Only the new scene's single quad is left.
    EXPECT_EQ(director()->getDrawList().size(), 1u);
    // The backend learns that a scene has gone (its pictures may go with it),
    // at a transition's end and at a replacement without one.
    EXPECT_EQ(director()->getDrawList().scenesGone(), 1u);
    director()->replaceScene(Scene::create());
    runFrames(1);
    EXPECT_EQ(director()->getDrawList().scenesGone(), 2u);
}

TEST_F(Scenes, AGatedSceneWaitsUntilReadyOrItsTimeIsUp) {
    // A window holds a new scene until its pictures are loaded; the scene
    // shown so far goes on meanwhile. Ready or not, it comes in when the
    // gate's time is up.
    struct Case {
        const char* name;
        int readyAfterFrames;  // the gate says yes from this frame of waiting on
        int wantFramesHeld;
    };
    const Case cases[] = {
        {"ready at once", 0, 0},
        {"ready after three frames", 3, 3},
        {"never ready: held the gate's time (0.1 s, six frames)", 1000, 6},
    };
    for (const Case& c : cases) {
        runScene(Scene::create());
        int asked = 0;
        // The gate is asked once per frame of waiting. With readyAfterFrames 3 the calls see 0, 1
        // and 2 and say no, then 3 and say yes, so three frames are held.
        director()->setSceneGate([&] { return asked++ >= c.readyAfterFrames; }, 0.1);
        Scene* next = Scene::create();
        director()->replaceScene(next);
        int held = 0;
        // The limit of 100 frames keeps a scene that is never let in from hanging the test; the
        // count below then fails instead.
        while (director()->getRunningScene() != next && held < 100) {
            runFrames(1);
            if (director()->getRunningScene() != next) {
                EXPECT_TRUE(director()->isHoldingScene()) << c.name;
                ++held;
            }
        }
        EXPECT_EQ(held, c.wantFramesHeld) << c.name;
        EXPECT_FALSE(director()->isHoldingScene()) << c.name;
        // The gate refers to this pass's local counter, so it has to be removed before the counter
        // goes out of scope.
        director()->setSceneGate(nullptr, 0);
    }
}

TEST_F(Scenes, TheDrawListSaysWhenTheNextSceneWaitsToReplaceTheShownOneAtOnce) {
    // A renderer may keep showing the leaving scene's last frame, and let its
    // pictures go, only while the next scene waits to replace it without a
    // transition: a transition draws the leaving scene again.
    struct Case {
        const char* name;
        bool gate;
        Transition transition;
        int wantWaitingFrames;
    };
    const Case cases[] = {
        {"held, no transition", true, Transition{}, 3},
        {"held, a zero-length fade is none", true, Transition::fade(0), 3},
        {"held before a fade", true, Transition::fade(0.5f), 0},
        {"held before a wipe", true, Transition::radialWipe(0.5f), 0},
        {"no gate", false, Transition{}, 0},
    };
    for (const Case& c : cases) {
        runScene(Scene::create());
        int asked = 0;
        // Says no three times and then yes, well within the gate's limit of 1.0 s, so the limit
        // plays no part here.
        if (c.gate) director()->setSceneGate([&] { return asked++ >= 3; }, 1.0);
        Scene* next = Scene::create();
        director()->replaceScene(next, c.transition);
        int waiting = 0;
        for (int i = 0; i < 10; ++i) {
            runFrames(1);
            if (director()->getDrawList().nextSceneWaiting()) {
                ++waiting;
                // The flag and the new scene must not appear together: once the scene is in,
                // nothing is waiting any more.
                EXPECT_NE(director()->getRunningScene(), next) << c.name;
            }
        }
        // The fade and the wipe are held at the same gate but expect 0, because the flag speaks
        // only of a change that will not draw the leaving scene again.
        EXPECT_EQ(waiting, c.wantWaitingFrames) << c.name;
        director()->setSceneGate(nullptr, 0);
        // One second of frames lets the 0.5 s transitions finish, so the next case does not start
        // inside one.
        runFrames(60);
    }
}

TEST_F(Scenes, ReplacingDuringATransitionFinishesItFirst) {
    bool firstGone = false, secondGone = false;
    runScene(Watched::create(&firstGone, "A"));
    Watched* second = Watched::create(&secondGone, "B");
    director()->replaceScene(second, Transition::fade(0.1f));
    // Two of the fade's six frames, so the next request arrives while A and B are both alive.
    runFrames(2);
    Scene* third = Scene::create();
    director()->replaceScene(third);
    // One frame has to do both steps: end the fade, which destroys A, and then replace B with the
    // third scene.
    runFrames(1);
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(secondGone);
    EXPECT_EQ(director()->getRunningScene(), third);
    EXPECT_FALSE(director()->isInTransition());
}

TEST_F(Scenes, FramesAdvanceTheClockAndTheLogFrame) {
    std::time_t start = clockNow();
    runFrames(120);
    // 120 frames of 1/60 s are exactly two seconds. The clock follows the frames and not real
    // time, so the comparison can be exact however fast the test runs.
    EXPECT_EQ(clockNow(), start + 2);
    EXPECT_EQ(director()->getTotalFrames(), 120u);
    EXPECT_NEAR(director()->getTotalTime(), 2.0, 1e-4);
    log("main", "trace");
    // A log line is stamped with the current frame number without the caller passing it.
    EXPECT_EQ(EventLog::instance().events().back().frame, 120u);
}

TEST_F(Scenes, ResetTearsDownEverything) {
    bool gone = false;
    Scene* s = runScene(Watched::create(&gone, "A"));
    s->schedule([](float) {}, "t", 0);
    // Left off on purpose: reset has to bring back the default, or a lock from one test would
    // swallow the touches of the next.
    director()->getEventDispatcher()->setEnabled(false);
    director()->reset();
    EXPECT_TRUE(gone);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(director()->getTotalFrames(), 0u);
}

TEST_F(Scenes, DesignResolutionSetsTheWindowSizeAndTouchMapping) {
    GLView* view = GLView::create("AndroidSampleProject");
    view->setFrameSize(1536, 1024);
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    director()->setOpenGLView(view);
    EXPECT_EQ(director()->getWinSize(), Size(1024, 768));
    EXPECT_EQ(view->getFrameSize(), Size(1536, 1024));
    EXPECT_EQ(view->getViewName(), "AndroidSampleProject");
    // Each axis is stretched on its own.
    Vec2 gl = director()->convertToGL({1536, 0});
    // The stretch is 1536 / 1024 = 1.5 across and 1024 / 768 = 1.333 down. The frame's right edge,
    // 1536, becomes 1024, and y is flipped, so 0 at the top becomes 768.
    EXPECT_NEAR(gl.x, 1024, 1e-3);
    EXPECT_NEAR(gl.y, 768, 1e-3);
    Vec2 ui = director()->convertToUI({512, 384});
    // The way back multiplies: 512 * 1.5 = 768, and (768 - 384) * 1.333 = 512 measured from the
    // top.
    EXPECT_NEAR(ui.x, 768, 1e-3);
    EXPECT_NEAR(ui.y, 512, 1e-3);
    // A new layer takes the design size, not the frame size in pixels.
    EXPECT_EQ(Layer::create()->getContentSize(), Size(1024, 768));
}

TEST(ApplicationDelegate, LatestDelegateIsTheCurrentOne) {
    struct Delegate : Application {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    {
        Delegate first;
        EXPECT_EQ(Application::getInstance(), &first);
        Delegate second;
        EXPECT_EQ(Application::getInstance(), &second);
    }
    // Both delegates are gone by now, and the current instance is cleared with them, so no pointer
    // to a dead object remains.
    EXPECT_EQ(Application::getInstance(), nullptr);
    GLContextAttrs attrs;
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
}
