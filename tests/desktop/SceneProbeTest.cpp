/*
 * Builds small scene trees by hand and checks what desktop::SceneProbe reads from them: the
 * scene's name, an open popup, the sprites in draw order and the window position of a bone. The
 * fixture supplies a scene with one named layer, and each test hangs its own nodes under that
 * layer before it asks the probe. The sprite list is also handed to resolvePoint, which turns a
 * picture name and a count into a point.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/OffscreenCanvas.h"
#include "desktop/SceneProbe.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

namespace fs = std::filesystem;

namespace {

// A 40 × 20 picture on disk, so sprites carry a real file name.
std::string writePicture(const std::string& name) {
    // The process id in the folder name keeps two test runs at the same time from writing over
    // each other's pictures.
    fs::path dir = fs::temp_directory_path() / ("nuvelorima-probe-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<uint8_t> px(40 * 20 * 4, 255);
    std::string why;
    EXPECT_TRUE(desktop::writePng((dir / name).string(), px, 40, 20, &why)) << why;
    return (dir / name).string();
}

class SceneProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = stage::Scene::create();
        m_layer = stage::Layer::create();
        m_layer->setName("LevelScreen");
        m_scene->addChild(m_layer);
    }
    // Runs before the fixture's members are destroyed, so m_scene still holds its reference while
    // the pool is drained.
    void TearDown() override { stage::AutoreleasePool::instance().drain(); }

    stage::RefPtr<stage::Scene> m_scene;
    stage::Layer* m_layer = nullptr;
};

}  // namespace

TEST_F(SceneProbeTest, TheSceneIsNamedByItsMainLayerAndThePopupByItsTag) {
    desktop::SceneProbe probe(m_scene.get());
    EXPECT_EQ(probe.sceneName(), "LevelScreen");
    EXPECT_FALSE(probe.hasPopup());
    // The same probe is asked before and after this, so hasPopup must look at the tree as it is
    // now.
    m_layer->addChild(stage::Layer::create(), 10000, desktop::SceneProbe::kAppreciationPopupTag);
    EXPECT_TRUE(probe.hasPopup());
    EXPECT_EQ(desktop::SceneProbe(nullptr).sceneName(), "");
}

TEST_F(SceneProbeTest, SpritesAreListedInDrawOrderWithVisibilityAndWindowBoxes) {
    std::string brush = writePicture("Brush.png");
    auto* front = stage::Sprite::create(brush);
    front->setPosition(100, 200);
    front->setScale(2);
    m_layer->addChild(front, 5);
    auto* back = stage::Sprite::create(brush);
    back->setPosition(300, 400);
    m_layer->addChild(back, -1);
    auto* box = stage::Node::create();
    box->setVisible(false);
    auto* hidden = stage::Sprite::create(brush);
    hidden->setPosition(50, 50);
    box->addChild(hidden);
    m_layer->addChild(box, 1);

    // The scene, the layer and the plain box node are not listed, which leaves three sprites. By z
    // the order is back (−1), hidden (in the box at 1), front (5).
    std::vector<desktop::NodeView> nodes = desktop::SceneProbe(m_scene.get()).nodes();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].image, "Brush.png");
    EXPECT_EQ(nodes[0].box.center(), stage::Vec2(300, 400));  // z −1 draws first
    EXPECT_TRUE(nodes[0].visible);
    EXPECT_FALSE(nodes[1].visible);  // its parent is hidden
    EXPECT_EQ(nodes[2].box.center(), stage::Vec2(100, 200));
    EXPECT_FLOAT_EQ(nodes[2].box.size.width, 80);
    EXPECT_FLOAT_EQ(nodes[2].box.size.height, 40);

    std::string why;
    // Among the visible Brush.png sprites back is the first and front the second: (100, 200) plus
    // the offset (0, 10) gives (100, 210).
    std::optional<stage::Vec2> second = desktop::resolvePoint(
        {desktop::ReplayPoint::Kind::Image, {}, "Brush.png", "", 2, {0, 10}, ""}, nodes, nullptr, &why);
    ASSERT_TRUE(second) << why;
    EXPECT_EQ(*second, stage::Vec2(100, 210));  // the hidden one is not counted
}

TEST_F(SceneProbeTest, BonesAreFoundInWindowUnitsInVisibleSkeletonsOfThatFile) {
    auto data = std::make_shared<stage::SkeletonData>();
    data->file = "Dressup.json";
    data->bones.push_back({"root", -1});
    stage::BoneData hand;
    hand.name = "hand";
    hand.parent = 0;
    hand.x = 30;
    hand.y = 40;
    data->bones.push_back(hand);
    auto* character = stage::SkeletonAnimation::createWithData(data);
    character->setPosition(400, 300);
    character->setScale(2);
    character->updatePose();
    m_layer->addChild(character);

    desktop::SceneProbe probe(m_scene.get());
    std::optional<stage::Vec2> p = probe.findBone("Dressup.json", "hand");
    ASSERT_TRUE(p);
    // The hand is (30, 40) away from the root and the scale doubles that: 400 + 2 × 30 = 460 and
    // 300 + 2 × 40 = 380.
    EXPECT_NEAR(p->x, 460, 1e-3);
    EXPECT_NEAR(p->y, 380, 1e-3);
    EXPECT_FALSE(probe.findBone("Dressup.json", "foot"));
    EXPECT_FALSE(probe.findBone("Kiroan.json", "hand"));
    character->setVisible(false);
    EXPECT_FALSE(probe.findBone("Dressup.json", "hand"));
}
