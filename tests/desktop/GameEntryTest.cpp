#include <gtest/gtest.h>

#include "app/Globals.h"
#include "desktop/GameEntry.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "menus/ActivityRegistry.h"

namespace {

// Puts an activity's table entry back as it was.
class KeepActivity {
public:
    explicit KeepActivity(int n) : m_n(n), m_saved(activityFactory(n)) {}
    ~KeepActivity() {
        if (m_saved) {
            registerActivity(m_n, m_saved);
        } else {
            unregisterActivity(m_n);
        }
    }

private:
    int m_n;
    ActivitySceneFactory m_saved;
};

}  // namespace

TEST(GameEntry, OpenSetsTheCurrentActivityAndStartsItsSceneFromTheTable) {
    KeepActivity keep(43);
    stage::Director* director = stage::Director::getInstance();
    director->reset();
    director->runWithScene(stage::Scene::create());
    director->mainLoop();

    registerActivity(43, [] {
        auto* scene = stage::Scene::create();
        auto* layer = stage::Layer::create();
        layer->setName("Window_clean_view");
        scene->addChild(layer);
        return scene;
    });
    desktop::GameEntry game = desktop::gameEntry();
    EXPECT_EQ(game.openActivity(43), "");
    EXPECT_EQ(LevelSelection, 43);
    director->mainLoop();
    ASSERT_TRUE(director->getRunningScene());
    ASSERT_FALSE(director->getRunningScene()->getChildren().empty());
    EXPECT_EQ(director->getRunningScene()->getChildren().front()->getName(), "Window_clean_view");

    unregisterActivity(43);
    EXPECT_NE(game.openActivity(43).find("not in the game's activity table"), std::string::npos);
    director->reset();
}
