#include <gtest/gtest.h>

#include <fstream>

#include "app/AndroidJNI.h"
#include "app/Globals.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "menus/MoreAppBTNCommon.h"
#include "tests/menus/MenuFixture.h"

using stage::Vec2;

namespace {

// An owner with its own listener behind the button, as the screens have.
class MoreAppButton : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        stage::Scene* scene = stage::Scene::create();
        owner = stage::Layer::create();
        owner->setName("Owner");
        scene->addChild(owner);
        more = MoreAppBTNCommon::create();
        owner->addChild(more, 100);
        more->button->setPosition(100, 50);
        ownerHeard = std::make_shared<int>(0);
        auto* listener = stage::EventListenerTouchOneByOne::create();
        auto heard = ownerHeard;
        listener->onTouchBegan = [heard](stage::Touch*, stage::Event*) {
            ++*heard;
            return true;
        };
        stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                     owner);
        runScene(scene);
    }
    std::string promotionImage() const {
        return stage::FileUtils::instance().fullPathForFilename("POP_menu.png");
    }
    stage::Layer* owner = nullptr;
    MoreAppBTNCommon* more = nullptr;
    std::shared_ptr<int> ownerHeard;
};

}  // namespace

TEST_F(MoreAppButton, StaysHiddenUntilPromotionIsOnAndItsImageIsThere) {
    tap({100, 50});
    EXPECT_FALSE(more->button->isVisible());
    EXPECT_FALSE(host().wasCalled("MoreAppBTNOnClickListenerF"));

    AndroidJNI::getMorePath(promotionImage());
    runFrames(3);
    EXPECT_FALSE(more->button->isVisible());  // promotion still off

    const std::string later = (scratchDir() / "promo.png").string();
    AndroidJNI::getMorePath(later);
    AndroidJNI::isMoreAppShowFromService(true);
    runFrames(3);
    EXPECT_FALSE(more->button->isVisible());  // not downloaded yet
    std::filesystem::copy_file(promotionImage(), later);
    runFrames(1);
    EXPECT_TRUE(more->button->isVisible());
    EXPECT_GT(more->button->getContentSize().width, 0);
}

TEST_F(MoreAppButton, ATapHandsOverToTheHostAndTheOwnerStillSeesIt) {
    AndroidJNI::getMorePath(promotionImage());
    AndroidJNI::isMoreAppShowFromService(true);
    runFrames(1);
    ASSERT_TRUE(more->button->isVisible());
    const int before = *ownerHeard;
    tap({100, 50});
    EXPECT_EQ(host().countCalls("MoreAppBTNOnClickListenerF"), 1u);
    EXPECT_EQ(*ownerHeard, before + 1);
    tap({400, 600});
    EXPECT_EQ(host().countCalls("MoreAppBTNOnClickListenerF"), 1u);
    EXPECT_EQ(*ownerHeard, before + 2);
}

TEST_F(MoreAppButton, OnlyARegularFileThatDecodesShowsTheButton) {
    AndroidJNI::isMoreAppShowFromService(true);
    const std::filesystem::path broken = scratchDir() / "broken.png";
    std::ofstream(broken) << "not an image at all";
    for (const std::string& path : {std::string(), scratchDir().string(), broken.string(),
                                    std::string("%s%n%x.png"), std::string("https://example.com/a.png")}) {
        AndroidJNI::getMorePath(path);
        runFrames(2);
        EXPECT_FALSE(more->button->isVisible()) << path;
    }
    tap({100, 50});
    EXPECT_FALSE(host().wasCalled("MoreAppBTNOnClickListenerF"));
    AndroidJNI::getMorePath(promotionImage());  // a good one later still shows
    runFrames(1);
    EXPECT_TRUE(more->button->isVisible());
}

// The host may name the file before it has finished writing it: a path once
// refused is tried again as soon as the file changes, within one frame.
TEST_F(MoreAppButton, ARefusedImageIsTriedAgainWhenItsFileChanges) {
    AndroidJNI::isMoreAppShowFromService(true);
    const std::filesystem::path arriving = scratchDir() / "arriving.png";
    std::ofstream(arriving) << "half a download";
    AndroidJNI::getMorePath(arriving.string());
    runFrames(3);
    EXPECT_FALSE(more->button->isVisible());
    std::filesystem::copy_file(promotionImage(), arriving, std::filesystem::copy_options::overwrite_existing);
    runFrames(1);
    EXPECT_TRUE(more->button->isVisible());
    EXPECT_GT(more->button->getContentSize().width, 0);
}
