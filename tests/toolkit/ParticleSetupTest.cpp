/*
 * Checks the celebration bursts that ParticleSetup schedules: when they appear, where, at what
 * scale and with which sound. Tests call ResetParticle, let time pass and then look for a single
 * ParticleSystem child of the layer.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/Globals.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "tests/app/GameFixture.h"
#include "toolkit/ParticleSetup.h"

using namespace stage;

namespace {

class Celebration : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A global that lowers the phase burst: it ends up at 1000 − 120 = 880.
        I5_Height = 120;
        director()->getOpenGLView()->setDesignResolutionSize(800, 1000, ResolutionPolicy::ExactFit);
        Scene* scene = runScene(Scene::create());
        layer = ParticleSetup::create();
        scene->addChild(layer, 100);
    }
    ParticleSystem* onlyBurst() const {
        // Null for no child as well as for several, so a test that gets a burst also knows there
        // is exactly one.
        if (layer->getChildrenCount() != 1) return nullptr;
        return dynamic_cast<ParticleSystem*>(layer->getChildren()[0]);
    }
    ParticleSetup* layer = nullptr;
};

}  // namespace

TEST_F(Celebration, ToolBurstWithNoDelayFiresOnTheNextTick) {
    layer->ResetParticle(false, Vec2(200, 300), 0);
    // Even with a delay of 0 the call itself adds nothing; burst and sound come with the next
    // frame.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_FALSE(EventLog::instance().contains("sound", "particleSound.mp3"));
    runFrames(1);
    ParticleSystem* burst = onlyBurst();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getFile(), "ToolCompleteParticle.plist");
    EXPECT_EQ(burst->getPosition(), Vec2(200, 300));
    EXPECT_EQ(burst->getLocalZOrder(), 10000);
    EXPECT_FLOAT_EQ(burst->getScaleX(), 800.0f / 768);
    EXPECT_FLOAT_EQ(burst->getScaleY(), 1000.0f / 1024);
    EXPECT_TRUE(EventLog::instance().contains("sound", "particleSound.mp3"));
}

TEST_F(Celebration, TwoCallsMakeOneBurstAtTheSecondPosition) {
    layer->ResetParticle(false, Vec2(200, 300), 0.5f);
    advance(0.2f);
    // Due at 0.2 + 0.2 = 0.4 s, before the first call's 0.5 s. By 1.2 s both times have passed, so
    // a first burst that was not cancelled would show as a second child.
    layer->ResetParticle(false, Vec2(600, 700), 0.2f);
    advance(1);
    ParticleSystem* burst = onlyBurst();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), Vec2(600, 700));
    advance(2);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

TEST_F(Celebration, PhaseBurstSitsAtTheTopCentreUnderTheSquashLift) {
    // Puts the sound where the file search finds it, because this test looks at the effects the
    // audio side lists and not just at the event log.
    std::ofstream(scratchDir() / "particle.mp3") << "mp3";
    FileUtils::instance().addSearchPath(scratchDir().string());
    layer->ResetParticle(true, Vec2(1, 1), 0.3f);
    advance(0.2f);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    advance(0.2f);
    ParticleSystem* burst = onlyBurst();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getFile(), "PhaseCompleteParticle.plist");
    // The position passed in, (1, 1), is ignored for a phase burst: x is half of the design width
    // of 800.
    EXPECT_EQ(burst->getPosition(), Vec2(400, 1000 - 120));
    EXPECT_EQ(burst->getLocalZOrder(), 9990);
    ASSERT_EQ(audio().effects().size(), 1u);
    EXPECT_FALSE(audio().effects()[0].loop);
    EXPECT_FLOAT_EQ(audio().effects()[0].volume, 1);
}
