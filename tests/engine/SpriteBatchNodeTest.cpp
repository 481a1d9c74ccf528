/*
 * Checks a batch node that loads one image and hands its texture to the sprites added under it.
 * Each test makes a batch from a file name, adds children with a tag and looks them up again. The
 * cases cover a full batch, children that do not match the batch, and an image that cannot be
 * found. The director, file search paths and texture cache are shared by the process, so the
 * fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

using namespace stage;

namespace {

class SpriteBatchNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        FileUtils::instance().resetForTests();
        FileUtils::instance().setSearchPaths(
            {std::string(NUVELORIMA_SOURCE_DIR) + "/tests/engine/fixtures/batch"});
        // The refusal test searches the log for an error, so lines left by an earlier test must
        // not be there to match.
        EventLog::instance().clear();
    }
    void TearDown() override {
        // The order runs from users to what they use: the director lets go first, then the pool is
        // drained, and only then is the texture cache emptied.
        Director::getInstance()->reset();
        AutoreleasePool::instance().drain();
        TextureCache::instance().removeAll();
        FileUtils::instance().resetForTests();
    }
};

TEST_F(SpriteBatchNodeTest, ItsSpritesShareItsImageAndAreFoundByTag) {
    SpriteBatchNode* batch = SpriteBatchNode::create("Drop.png", 29);
    ASSERT_NE(batch->getTexture(), nullptr);
    EXPECT_EQ(batch->getTexture()->getContentSize(), Size(8, 4));
    EXPECT_EQ(batch->getCapacity(), 29u);
    // Each drop's x is ten times its tag, so finding tag 7 at x = 70 shows that the lookup
    // returned the right sprite. The loop fills the batch exactly to its capacity of 29.
    for (int tag = 1; tag <= 29; ++tag) {
        Sprite* drop = Sprite::createWithTexture(batch->getTexture());
        drop->setPosition(float(tag * 10), 0);
        batch->addChild(drop, 1, tag);
    }
    EXPECT_EQ(batch->getChildrenCount(), 29u);
    auto* seventh = static_cast<Sprite*>(batch->getChildByTag(7));
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(seventh->getPosition(), Vec2(70, 0));
    EXPECT_EQ(seventh->getTexture(), batch->getTexture());
    EXPECT_EQ(batch->getChildByTag(30), nullptr);
    // The image is shared with sprites made from the file itself.
    EXPECT_EQ(Sprite::create("Drop.png")->getTexture(), batch->getTexture());
}

TEST_F(SpriteBatchNodeTest, RefusesNodesThatAreNotSpritesAndKeepsStrangeSprites) {
    SpriteBatchNode* batch = SpriteBatchNode::create("Drop.png");
    batch->addChild(Node::create(), 0, 1);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_TRUE(EventLog::instance().contains("error", "sprite batch"));

    // 2 x 2 pixels at four bytes each need 16 bytes. The sprite's texture differs from the
    // batch's, yet the child is kept.
    Texture2D* other = Texture2D::createWithPixels("other", 2, 2, std::vector<uint8_t>(16, 255));
    batch->addChild(Sprite::createWithTexture(other), 0, 2);
    EXPECT_NE(batch->getChildByTag(2), nullptr);
}

TEST_F(SpriteBatchNodeTest, AMissingImageGivesABatchWithAnEmptyTexture) {
    SpriteBatchNode* batch = SpriteBatchNode::create("NoSuchDrop.png");
    ASSERT_NE(batch->getTexture(), nullptr);
    // The texture is empty but not null, so code that builds sprites from it needs no special case
    // for a missing image.
    EXPECT_TRUE(batch->getTexture()->isEmpty());
    Sprite* drop = Sprite::createWithTexture(batch->getTexture());
    batch->addChild(drop, 0, 3);
    EXPECT_EQ(batch->getChildByTag(3), drop);
}

}  // namespace
