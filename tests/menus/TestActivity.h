#pragma once
#include <string>

#include "engine/actions/Actions.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Sprite.h"
#include "menus/ActivityRegistry.h"
#include "menus/ActivityScene.h"
#include "toolkit/SceneHelpers.h"

// A small activity on the standard frame: a toy to drag (it goes home when
// dropped), a slow spin and a 5 s timer that the exit popup must freeze, and
// counters of what the frame called.
class TestActivity : public ActivityScene {
public:
    static stage::Scene* createScene() { return stage::sceneWith<TestActivity>(); }
    static TestActivity* create() { return finishCreate(new TestActivity()); }
    static inline ActivitySetup nextSetup;  // what the next instance is made with
    static inline int instances = 0;

    bool init() override {
        setName("TestActivity");
        ++instances;
        serial = instances;
        return initActivity(nextSetup);
    }
    void Create_PlayArea() override {
        ++playAreas;
        toy = createSprite(this, "POP_Replay.png", kToyHome, 5);
        spinner = createSprite(this, "POP_menu.png", stage::Vec2{600, 300}, 5);
        spinner->runAction(stage::RotateBy::create(10, 360));
        scheduleOnce([this](float) { timerFired = true; }, "TestTimer", 5);
    }
    void Start_Vocal() override {
        ++vocals;
        PlayVocal("Test instruction.mp3");
    }
    bool activityTouchBegan(stage::Touch*, stage::Event*) override {
        ++activityTouches;
        if (toy->getBoundingBox().containsPoint(touchPoint)) movingSprite = toy;
        return claim;
    }
    void activityTouchEnded(stage::Touch*, stage::Event*) override {
        if (!movingSprite) return;
        Touch_End_MovingSprite(movingSprite, kToyHome);
        movingSprite = nullptr;
    }

    static constexpr stage::Vec2 kToyHome{300, 400};
    stage::Sprite* toy = nullptr;
    stage::Sprite* spinner = nullptr;
    int serial = 0;
    int playAreas = 0;
    int vocals = 0;
    int activityTouches = 0;
    bool timerFired = false;
    bool claim = true;

protected:
    TestActivity() = default;
};

// Registers TestActivity under a number for one test and puts back what was there.
class ScopedTestActivity {
public:
    explicit ScopedTestActivity(int number) : m_number(number), m_previous(activityFactory(number)) {
        registerActivity(number, &TestActivity::createScene);
    }
    ~ScopedTestActivity() {
        if (m_previous) {
            registerActivity(m_number, m_previous);
        } else {
            unregisterActivity(m_number);
        }
    }

private:
    int m_number;
    ActivitySceneFactory m_previous;
};
