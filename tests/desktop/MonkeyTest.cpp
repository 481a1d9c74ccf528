/*
 * Runs the random player against a small real scene and checks its report: how long it played,
 * what it opened, and which broken rules it names. SceneDriver stands between the two. The
 * player's touches are queued on the director, runFrame() advances the main loop, and a listener
 * in the scene counts what arrives or throws on request. The drivers share the one Director and
 * reset it when they are made and destroyed, so two of them must not live at the same time.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "desktop/Monkey.h"
#include "desktop/Options.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/EventLog.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using desktop::MonkeyOptions;
using desktop::MonkeyReport;
using desktop::NodeView;
using stage::Vec2;

namespace {

// A real director with a plain scene whose only listener counts touches and
// can be made to throw; activities 2 and 5 exist, 7's factory fails.
class SceneDriver : public desktop::ReplayDriver {
public:
    // The number of touches that are still counted, not the one that throws: with 5, touches one
    // to five are heard and the sixth throws.
    int throwAfterTouches = -1;  // -1: never
    // Compared for equality with the frame counter, which starts at 1 in the first frame, so -1 is
    // not reached.
    int dropSceneAfterFrames = -1;
    int touchesHeard = 0;
    long frames = 0;
    std::vector<int> opened;
    std::vector<std::string> named;  // scenes without a number the game offers
    std::vector<std::string> openedNamed;

    // The reset comes first so that no scene or listener of an earlier test stays in the shared
    // director. The view is set before the scene starts to run.
    SceneDriver() {
        stage::Director* d = stage::Director::getInstance();
        d->reset();
        d->setOpenGLView(stage::GLView::create("monkey"));
        d->runWithScene(makeScene());
    }
    // The scene's listener holds a pointer to this driver, so the director has to let go of the
    // scene before the driver is gone. Draining afterwards releases what still waits in the pool.
    ~SceneDriver() override {
        stage::Director::getInstance()->reset();
        stage::AutoreleasePool::instance().drain();
    }

    void runFrame() override {
        ++frames;
        // The reset happens before the main loop of the same frame, so that loop already runs
        // without a scene.
        if (frames == dropSceneAfterFrames) stage::Director::getInstance()->reset();
        stage::Director::getInstance()->mainLoop(1.0f / 60);
    }
    // Down, move and up use the same touch id 0, so the player has a single finger.
    void touchDown(Vec2 p) override { stage::Director::getInstance()->queueTouchBegan(0, p); }
    void touchMove(Vec2 p) override { stage::Director::getInstance()->queueTouchMoved(0, p); }
    void touchUp(Vec2 p) override { stage::Director::getInstance()->queueTouchEnded(0, p); }
    void keyBack() override { stage::Director::getInstance()->queueKey(stage::KeyCode::Back); }
    // An empty string means success and a text says why nothing was opened. A number outside the
    // table does not fail a run: up to 6 the run passes although 1, 3, 4 and 6 are refused,
    // whereas 7 leaves a failure.
    std::string openActivity(int n) override {
        // Tested before the table check, which would otherwise answer that 7 is not in the table
        // and hide the failing factory.
        if (n == 7) return "the scene of activity 7 could not be made";
        if (n != 2 && n != 5) return "activity " + std::to_string(n) + " is not in the game's activity table";
        opened.push_back(n);
        stage::Director::getInstance()->replaceScene(makeScene());
        return {};
    }
    std::vector<std::string> namedScenes() override { return named; }
    std::string openNamedScene(const std::string& name) override {
        // Recorded apart from the numbered scenes, so a test can check both lists.
        openedNamed.push_back(name);
        stage::Director::getInstance()->replaceScene(makeScene());
        return {};
    }
    std::string shot(const std::string&) override { return {}; }
    std::string sceneName() override { return "Plain"; }
    bool hasPopup() override { return false; }
    std::optional<std::string> storeValue(const std::string&) override { return std::nullopt; }
    const std::vector<stage::LogEvent>& events() override { return stage::EventLog::instance().events(); }
    std::vector<NodeView> nodes() override { return {{"level.png", true, stage::Rect(20, 940, 80, 80)}}; }

private:
    // Used for the launch and for each scene opened later. Each gets a listener of its own, and
    // they all count into the same touchesHeard, so the total covers the whole run.
    stage::Scene* makeScene() {
        stage::Scene* scene = stage::Scene::create();
        stage::Layer* layer = stage::Layer::create();
        layer->setName("Plain");
        scene->addChild(layer);
        auto* listener = stage::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](stage::Touch*, stage::Event*) {
            // Checked before counting, so touchesHeard stays at the limit when the exception is
            // thrown.
            if (throwAfterTouches >= 0 && touchesHeard >= throwAfterTouches)
                throw std::runtime_error("tap broke it");
            ++touchesHeard;
            return true;
        };
        stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                     layer);
        return scene;
    }
};

// Twenty game seconds for each scene keep the expected totals easy to work out. The default last
// activity, 6, takes in both that exist and stays below the failing 7.
MonkeyOptions shortRun(uint32_t seed, int last = 6) {
    MonkeyOptions o;
    o.secondsPerScene = 20;
    o.seed = seed;
    o.lastActivity = last;
    return o;
}

}  // namespace

TEST(Monkey, PlaysTheLaunchAndEveryActivityInTheTableForItsTime) {
    SceneDriver d;
    MonkeyReport r = desktop::runMonkey(d, shortRun(3));
    // The message after << is evaluated only when the check fails, so front() is not called on the
    // empty list of a good run.
    EXPECT_TRUE(r.ok()) << r.failures.front();
    EXPECT_EQ(d.opened, (std::vector<int>{2, 5}));
    EXPECT_EQ(r.activitiesOpened, 2);
    // The launch and activities 2 and 5 make three scenes of 20 seconds, 60 in all. The tolerance
    // of one second leaves room for whole frames.
    EXPECT_NEAR(r.gameSeconds, 3 * 20, 1);
    EXPECT_GT(r.touches, 30);
    EXPECT_GT(d.touchesHeard, 30);
    EXPECT_EQ(r.scenesSeen, (std::set<std::string>{"Plain"}));
    EXPECT_NE(r.summary(3).find("every invariant held"), std::string::npos) << r.summary(3);
}

TEST(Monkey, ScenesWithoutANumberArePlayedAfterTheNumberedOnes) {
    SceneDriver d;
    d.named = {"Cupboard"};
    MonkeyReport r = desktop::runMonkey(d, shortRun(3));
    EXPECT_TRUE(r.ok()) << r.failures.front();
    EXPECT_EQ(d.opened, (std::vector<int>{2, 5}));
    EXPECT_EQ(d.openedNamed, (std::vector<std::string>{"Cupboard"}));
    EXPECT_EQ(r.activitiesOpened, 3);
    // The launch, two numbered scenes and one named scene: 4 * 20 = 80 seconds. The named one
    // counts as an opened activity too, hence 3 above.
    EXPECT_NEAR(r.gameSeconds, 4 * 20, 1);
}

TEST(Monkey, TheSameSeedPlaysTheSameGameAndAnotherSeedAnother) {
    // Each call makes a fresh driver, so neither the counters nor the scene carry over from one
    // run to the next.
    auto touchesWith = [](uint32_t seed) {
        SceneDriver d;
        MonkeyReport r = desktop::runMonkey(d, shortRun(seed));
        return std::make_pair(r.touches, d.touchesHeard);
    };
    EXPECT_EQ(touchesWith(9), touchesWith(9));
    // Two totals are compared, not the touches themselves, so the two seeds have to be ones whose
    // totals differ.
    EXPECT_NE(touchesWith(9), touchesWith(10));
}

// Each block ends the life of its driver before the next one begins; otherwise the destructor of
// one would reset the director under the other.
TEST(Monkey, BrokenInvariantsFailTheRunAndNameTheScene) {
    {
        SceneDriver d;
        d.throwAfterTouches = 5;
        MonkeyReport r = desktop::runMonkey(d, shortRun(1, 2));
        // An ASSERT, because the lines below read failures.front(), which needs a list that is not
        // empty.
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.failures.front().find("the launch: exception"), std::string::npos) << r.failures.front();
        EXPECT_NE(r.failures.front().find("tap broke it"), std::string::npos);
        EXPECT_NE(r.summary(1).find("FAILED"), std::string::npos);
    }
    {
        SceneDriver d;
        // At 60 frames a second this is about 1.7 seconds into the run, well within the 20 seconds
        // of the launch scene.
        d.dropSceneAfterFrames = 100;
        MonkeyReport r = desktop::runMonkey(d, shortRun(1, 1));
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.failures.front().find("no running scene"), std::string::npos) << r.failures.front();
    }
    {
        SceneDriver d;
        MonkeyOptions o = shortRun(1, 7);
        // Without the launch the run goes straight to the numbered activities. Exactly one failure
        // is expected, from 7; the numbers that are not in the table must not add more.
        o.launch = false;
        MonkeyReport r = desktop::runMonkey(d, o);
        ASSERT_EQ(r.failures.size(), 1u);
        EXPECT_NE(r.failures.front().find("activity 7"), std::string::npos) << r.failures.front();
    }
}

TEST(Monkey, TheCommandLineTakesGameSecondsPerSceneAndNothingElse) {
    desktop::OptionsResult good = desktop::parseOptions({"--headless", "--monkey", "90.5", "--seed", "4"});
    ASSERT_EQ(good.error, "");
    EXPECT_DOUBLE_EQ(good.options.monkeySeconds, 90.5);
    EXPECT_TRUE(good.options.headless);
    // Zero, a negative number, a word and a number far too long for a scene are refused with the
    // same message, which is matched by its opening words.
    for (const char* bad : {"0", "-3", "ten", "1e9"}) {
        desktop::OptionsResult r = desktop::parseOptions({"--headless", "--monkey", bad});
        EXPECT_NE(r.error.find("--monkey wants"), std::string::npos) << bad << " → " << r.error;
    }
    EXPECT_NE(
        desktop::parseOptions({"--monkey", "5", "--replay", "x.replay"}).error.find("cannot run together"),
        std::string::npos);
}
