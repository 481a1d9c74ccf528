/*
 * Checks how sprites take their size, texture and file name from an image or from another sprite's
 * frame, and how labels measure text. Most sprite tests read these properties straight from the
 * object. The flip and colour tests instead add sprites to the running scene, build the director's
 * draw list and inspect the quads in it. Labels need no scene, as their sizes are available as
 * soon as they are created.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Texture2D.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "tests/support/EngineFixture.h"

using namespace stage;

namespace {

// The trailing slash lets a file name be appended directly to form a full path.
const std::string kFixtures = std::string(NUVELORIMA_SOURCE_DIR) + "/tests/engine/fixtures/sprites/";

class Sprites : public EngineFixture {
protected:
    // The base fixture is set up first, so that the search path and the scene are put in place on
    // top of its state.
    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::instance().setSearchPaths({kFixtures});
        scene = runScene(Scene::create());
    }
    Scene* scene = nullptr;
};

}  // namespace

TEST_F(Sprites, ImageGivesItsSizeAndACentredAnchor) {
    Sprite* s = Sprite::create("Box.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getFileName(), "Box.png");
    s->setPosition(100, 100);
    // A 40 x 20 image centred on (100, 100) starts at x = 100 - 20 = 80 and y = 100 - 10 = 90.
    EXPECT_EQ(s->getBoundingBox(), Rect(80, 90, 40, 20));
}

TEST_F(Sprites, MissingOrBrokenImageGivesAnEmptySpriteAndALogLine) {
    for (const char* file : {"Nowhere.png", "Broken.png"}) {
        // Clearing the log for each file makes the count below belong to that file alone: exactly
        // one error, neither silence nor repeats.
        EventLog::instance().clear();
        Sprite* s = Sprite::create(file);
        ASSERT_NE(s, nullptr) << file;
        EXPECT_EQ(s->getContentSize(), Size(0, 0)) << file;
        EXPECT_EQ(s->getBoundingBox().size, Size(0, 0)) << file;
        size_t errors = 0;
        for (const LogEvent& e : EventLog::instance().events()) errors += e.kind == "error";
        EXPECT_EQ(errors, 1u) << file;
    }
}

TEST_F(Sprites, EmptySpriteTakesTheSizeOfTheImageItIsGivenLater) {
    Sprite* button = Sprite::create();
    EXPECT_EQ(button->getContentSize(), Size(0, 0));
    button->setTexture("Box.png");
    EXPECT_EQ(button->getContentSize(), Size(40, 20));
    // A second image changes the size again, so the size follows the current image and is not
    // fixed by the first one.
    button->setTexture(kFixtures + "Tall.png");  // absolute path
    EXPECT_EQ(button->getContentSize(), Size(10, 30));
    EXPECT_EQ(button->getFileName(), kFixtures + "Tall.png");
}

TEST_F(Sprites, TakingAnotherSpritesFrameCopiesItsLook) {
    Sprite* piece = Sprite::create("Tall.png");
    // The frame carries the file name as well as the texture and size, so the copy reports
    // Tall.png though it never loaded it by name.
    Sprite* copy = Sprite::createWithSpriteFrame(piece->getSpriteFrame());
    EXPECT_EQ(copy->getTexture(), piece->getTexture());
    EXPECT_EQ(copy->getContentSize(), Size(10, 30));
    EXPECT_EQ(copy->getFileName(), "Tall.png");
    Sprite* drag = Sprite::create();
    drag->setSpriteFrame(Sprite::create("Box.png")->getSpriteFrame());
    EXPECT_EQ(drag->getContentSize(), Size(40, 20));
}

TEST_F(Sprites, FlipMirrorsTheImageButNotTheChildren) {
    Sprite* trolley = Sprite::create("Box.png");
    trolley->setPosition(100, 100);
    Sprite* cup = Sprite::create("Tall.png");
    cup->setPosition(5, 5);
    trolley->addChild(cup);
    scene->addChild(trolley);
    trolley->setFlippedX(true);
    director()->buildDrawList();
    const auto& quads = director()->getDrawList().quads();
    ASSERT_EQ(quads.size(), 2u);
    // Same corners, u swapped.
    EXPECT_EQ(quads[0].corners[0], Vec2(80, 90));
    // Unflipped, corner 0 has u = 0 and corner 1 has u = 1, as the cup's quad shows for corner 0;
    // the flip exchanges them and leaves v alone.
    EXPECT_EQ(quads[0].uv[0], Vec2(1, 1));
    EXPECT_EQ(quads[0].uv[1], Vec2(0, 1));
    EXPECT_EQ(quads[1].uv[0], Vec2(0, 1));
    // The cup sits at (5, 5) from the trolley's lower left corner (80, 90). Its own 10 x 30 image
    // is centred there, so its corner is 5 further left and 15 lower, at (80, 80). The parent is
    // drawn first, hence index 0 for the trolley and 1 for the cup.
    EXPECT_EQ(quads[1].corners[0], Vec2(80 + 5 - 5, 90 + 5 - 15));
}

TEST_F(Sprites, QuadCarriesColourAndExactOpacity) {
    Sprite* s = Sprite::create("Box.png");
    s->setColor({100, 100, 100});
    // One step below opaque: any rounding up to 255 on the way to the quad would show. The colour
    // must also arrive as 100, not scaled by the opacity.
    s->setOpacity(254);
    scene->addChild(s);
    director()->buildDrawList();
    ASSERT_EQ(director()->getDrawList().size(), 1u);
    EXPECT_EQ(director()->getDrawList().quads()[0].color, (Color4B{100, 100, 100, 254}));
    EXPECT_EQ(director()->getDrawList().quads()[0].texture, s->getTexture());
}

using Labels = EngineFixture;

TEST_F(Labels, MeasureTheirTextHeadless) {
    Label* shortText = Label::createWithTTF("Hi", "Marker Felt.ttf", 32);
    Label* longText = Label::createWithTTF("Hello there", "Marker Felt.ttf", 32);
    ASSERT_NE(shortText, nullptr);
    EXPECT_GT(shortText->getContentSize().width, 0);
    EXPECT_GT(shortText->getContentSize().height, 0);
    // Widths are compared with each other rather than with fixed numbers, so the test does not
    // depend on exact font metrics.
    EXPECT_GT(longText->getContentSize().width, shortText->getContentSize().width);
    float before = longText->getContentSize().width;
    // The new string must be measured at once, since nothing is drawn between the two size reads.
    longText->setString("Hi");
    EXPECT_LT(longText->getContentSize().width, before);
    EXPECT_EQ(longText->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(Labels, FixedDimensionsAreTheContentSize) {
    Label* question = Label::createWithTTF("Do you want to exit?", "arialbd_0.ttf", 30, Size(400, 200),
                                           TextHAlignment::Center, TextVAlignment::Center);
    // With dimensions given, the box is the content size however little of it the text fills.
    EXPECT_EQ(question->getContentSize(), Size(400, 200));
    question->enableOutline(Color4B{0, 0, 0, 255}, 2);
    question->setTextColor(Color4B{0, 255, 0, 255});
    EXPECT_EQ(question->getOutlineWidth(), 2);
    EXPECT_EQ(question->getTextColor(), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(question->getHorizontalAlignment(), TextHAlignment::Center);
}
