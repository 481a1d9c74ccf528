/*
 * Calls the scene helpers inside a running game and checks what they leave behind: scales,
 * positions, tags, running actions and recorded sounds. The scale factors compare the current
 * window with a 768 by 1024 design, so a test that needs factors other than 1 changes the window
 * before it calls a helper. Timed effects need a sprite in a running scene and a clock moved on
 * with advance.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/app/GameFixture.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {

class SceneHelpers : public GameFixture {
protected:
    // A window of 800 × 1000 design units: sx = 800 / 768, sy = 1000 / 1024.
    void useOddWindow() {
        // The two factors differ, about 1.0417 across and 0.9766 up, so a helper that swaps the
        // axes or uses one factor for both fails.
        director()->getOpenGLView()->setDesignResolutionSize(800, 1000, ResolutionPolicy::ExactFit);
    }
    // The files hold only the text mp3, so a test can check which path is played and with what
    // settings, not the sound itself.
    void provideSounds(std::initializer_list<const char*> files) {
        for (const char* f : files) std::ofstream(scratchDir() / f) << "mp3";
        FileUtils::instance().addSearchPath(scratchDir().string());
    }
};

}  // namespace

TEST_F(SceneHelpers, ScaleRuleFollowsTheWindowShape) {
    EXPECT_FLOAT_EQ(designScaleX(), 1);
    EXPECT_FLOAT_EQ(designScaleY(), 1);
    useOddWindow();
    EXPECT_FLOAT_EQ(designScaleX(), 800.0f / 768);
    EXPECT_FLOAT_EQ(designScaleY(), 1000.0f / 1024);
    EXPECT_FLOAT_EQ(designScaleMean(), (800.0f / 768 + 1000.0f / 1024) / 2);
    // A wide window is measured against a design turned on its side. Against the upright one the
    // factors would be 1024 / 768 = 1.33 and 768 / 1024 = 0.75.
    director()->getOpenGLView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    EXPECT_FLOAT_EQ(designScaleX(), 1);
    EXPECT_FLOAT_EQ(designScaleY(), 1);
    EXPECT_EQ(designPosition(10, 20), Vec2(10, 20));

    Sprite* background = Sprite::create("Bg.png");
    useOddWindow();
    applyBackgroundRule(background);
    EXPECT_FLOAT_EQ(background->getScaleX(), 800.0f / 768);
    EXPECT_FLOAT_EQ(background->getScaleY(), 1000.0f / 1024);
    applyBackgroundRule(nullptr);
}

TEST_F(SceneHelpers, CreateSpriteScalesOnlyUnderALayer) {
    useOddWindow();
    Layer* layer = Layer::create();
    Sprite* underLayer = createSprite(layer, "Cup.png", Vec2(100, 200));
    Sprite* withZ = createSprite(layer, "Cup.png", Vec2(1, 2), 7);
    Sprite* byXY = createSprite(layer, "Cup.png", 30, 40);
    // The saucer hangs under a sprite that is already scaled, and a child inherits its parent's
    // scale. Scaling it again would give 1.0417 × 1.0417, about 1.085 across.
    Sprite* underSprite = createSprite(underLayer, "Saucer.png", Vec2(5, 6));

    ASSERT_NE(underLayer, nullptr);  // a missing image still gives a sprite
    EXPECT_EQ(underLayer->getParent(), layer);
    EXPECT_EQ(underLayer->getPosition(), Vec2(100, 200));  // design units, not scaled
    EXPECT_FLOAT_EQ(underLayer->getScaleX(), 800.0f / 768);
    EXPECT_FLOAT_EQ(underLayer->getScaleY(), 1000.0f / 1024);
    EXPECT_EQ(underLayer->getLocalZOrder(), 0);
    EXPECT_EQ(withZ->getLocalZOrder(), 7);
    EXPECT_EQ(byXY->getPosition(), Vec2(30, 40));
    EXPECT_FLOAT_EQ(byXY->getScaleY(), 1000.0f / 1024);

    EXPECT_EQ(underSprite->getParent(), underLayer);
    EXPECT_FLOAT_EQ(underSprite->getScaleX(), 1);
    EXPECT_FLOAT_EQ(underSprite->getScaleY(), 1);

    EXPECT_NE(createSprite(nullptr, "Cup.png", 0, 0), nullptr);
}

TEST_F(SceneHelpers, CreateLabelPlacesScalesColoursAndTags) {
    useOddWindow();
    Layer* layer = Layer::create();
    Label* label = createLabel(layer, "Yes", "arialbd_0.ttf", 120, 340, 40, Color4B{0, 255, 0, 255}, 12);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), layer);
    EXPECT_EQ(label->getLocalZOrder(), 1);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.7f));
    EXPECT_EQ(label->getPosition(), Vec2(120, 340));
    EXPECT_FLOAT_EQ(label->getScaleX(), 800.0f / 768);
    EXPECT_FLOAT_EQ(label->getScaleY(), 1000.0f / 1024);
    EXPECT_EQ(label->getTextColor(), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(label->getTag(), 12);
    EXPECT_EQ(label->getString(), "Yes");
    EXPECT_FLOAT_EQ(label->getFontSize(), 40);
    EXPECT_EQ(label->getDimensions(), Size(0, 0));
}

TEST_F(SceneHelpers, ShortSoundsPlayOnceAtUnitPitchAndGain) {
    provideSounds({"Other button.mp3", "common pick.mp3", "common put.mp3"});
    TapSound();
    TapButtonSound();
    PutSound();
    const auto& played = audio().effects();
    ASSERT_EQ(played.size(), 3u);
    const char* names[] = {"Other button.mp3", "common pick.mp3", "common put.mp3"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_NE(played[i].path.find(names[i]), std::string::npos);
        EXPECT_FALSE(played[i].loop);
        EXPECT_FLOAT_EQ(played[i].pitch, 1);
        EXPECT_FLOAT_EQ(played[i].pan, 0);
        EXPECT_FLOAT_EQ(played[i].volume, 1);
    }
}

TEST_F(SceneHelpers, TapEffectWobblesAndEndsOnTheMeanScale) {
    Scene* scene = runScene(Scene::create());
    Sprite* cup = createSprite(scene, "Cup.png", 10, 10);
    TapEffect(cup);
    // At 0.2 s the sprite is stretched upwards, at 0.4 s sideways, and by 0.65 s it has settled on
    // the mean factor, which is 1 in the fixture's window.
    advance(0.2f);
    EXPECT_NEAR(cup->getScaleX(), 1.0f, 1e-4);
    EXPECT_NEAR(cup->getScaleY(), 1.1f, 1e-4);
    advance(0.2f);
    EXPECT_NEAR(cup->getScaleX(), 1.1f, 1e-4);
    EXPECT_NEAR(cup->getScaleY(), 1.0f, 1e-4);
    advance(0.25f);
    EXPECT_FLOAT_EQ(cup->getScaleX(), 1);
    EXPECT_FLOAT_EQ(cup->getScaleY(), 1);
    EXPECT_EQ(cup->getNumberOfRunningActions(), 0u);
    TapEffect(nullptr);
}

TEST_F(SceneHelpers, ScaleInOutPulsesUntilStoppedByItsTagOnePulseAtATime) {
    Scene* scene = runScene(Scene::create());
    Sprite* button = createSprite(scene, "Play.png", 10, 10);
    ScaleInOutEffect(button);
    // A second call does not replace the first pulse: both run under the same tag, and each stop
    // below removes one, so the count goes 2, 1, 0.
    ScaleInOutEffect(button);
    EXPECT_EQ(button->getNumberOfRunningActions(), 2u);
    ASSERT_NE(button->getActionByTag(kScaleInOutTag), nullptr);
    EXPECT_EQ(kScaleInOutTag, 5556);
    advance(3);
    EXPECT_EQ(button->getNumberOfRunningActions(), 2u);
    button->stopActionByTag(5556);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    button->stopActionByTag(5556);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
}

TEST_F(SceneHelpers, IsObjectIntersectUsesTheTrueBoxOnlyInTheParentsSpace) {
    // A 100 × 50 object at (200, 200) inside a holder at (100, 50), turned a
    // quarter and scaled 1.5: its true box is 75 wide and 150 tall.
    Scene* scene = runScene(Scene::create());
    Node* holder = Node::create();
    // The offset puts the object at (200, 200) in the holder but at (300, 250) in the scene, so
    // mixing up the two spaces changes the answers.
    holder->setPosition(100, 50);
    scene->addChild(holder);
    Node* object = Node::create();
    object->setContentSize(Size(100, 50));
    object->setAnchorPoint(Vec2(0.5f, 0.5f));
    object->setPosition(200, 200);
    object->setRotation(90);
    object->setScale(1.5f);
    holder->addChild(object);

    // First branch, the holder's space: the turned, scaled box.
    EXPECT_TRUE(isObjectIntersect(Vec2(200, 260), object, holder));
    // The box spans x 162.5 to 237.5 and y 125 to 275. Left unturned it would span x 125 to 275
    // and y 162.5 to 237.5, and both answers would be reversed.
    EXPECT_FALSE(isObjectIntersect(Vec2(245, 200), object, holder));

    // Second branch, the scene's space: a box of the content size centred on
    // the position carried over; scale and rotation do not count ...
    EXPECT_TRUE(isObjectIntersect(Vec2(345, 250), object, scene));
    // The plain box round (300, 250) spans x 250 to 350 and y 225 to 275. The true box, x 262.5 to
    // 337.5 and y 175 to 325, would reverse both answers.
    EXPECT_FALSE(isObjectIntersect(Vec2(300, 300), object, scene));
    // ... and neither does the anchor.
    object->setAnchorPoint(Vec2(0, 0));
    EXPECT_TRUE(isObjectIntersect(Vec2(345, 250), object, scene));
    // With the anchor counted, the box would run from x 300 to 400 and hold this point.
    EXPECT_FALSE(isObjectIntersect(Vec2(355, 250), object, scene));

    EXPECT_FALSE(isObjectIntersect(Vec2(0, 0), nullptr, scene));
    EXPECT_FALSE(isObjectIntersect(Vec2(0, 0), object, nullptr));
}

TEST_F(SceneHelpers, RandomIndexNeverDividesByAnEmptyList) {
    // An empty list has no valid index, and a remainder by zero is undefined, so the result is an
    // empty optional.
    EXPECT_FALSE(randomIndex(0).has_value());
    std::set<size_t> seen;
    // With even draws, the chance that 200 tries miss one of the three values is below 1 in 10^34,
    // so the test does not fail by luck.
    for (int i = 0; i < 200; ++i) {
        auto index = randomIndex(3);
        ASSERT_TRUE(index.has_value());
        ASSERT_LT(*index, 3u);
        seen.insert(*index);
    }
    EXPECT_EQ(seen.size(), 3u);
}
