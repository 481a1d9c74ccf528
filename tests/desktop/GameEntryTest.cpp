/*
 * Checks the two ways straight into a scene: openActivity called directly, and the --open option
 * given to a whole headless run. The first test registers a factory of its own under number 43 and
 * steps the director by hand. The second writes a replay that expects a scene by name and judges
 * the run by its exit code and error text. The activity table and the director are shared by the
 * process, so the table entry is put back and the director reset.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "desktop/GameEntry.h"
#include "desktop/Program.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "menus/ActivityRegistry.h"

namespace {

// Puts an activity's table entry back as it was.
class KeepActivity {
public:
    // An empty saved factory means that the number was not registered, and the destructor then
    // removes the entry instead of registering an empty one.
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
    // Declared before the table is touched, so the entry comes back even when a failed ASSERT
    // leaves the test early.
    KeepActivity keep(43);
    stage::Director* director = stage::Director::getInstance();
    director->reset();
    // An empty scene is already running when the activity is opened, so the check after the next
    // mainLoop shows that the new scene really replaced it.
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
    // An empty string means success; otherwise the text says what went wrong.
    EXPECT_EQ(game.openActivity(43), "");
    EXPECT_EQ(LevelSelection, 43);
    director->mainLoop();
    ASSERT_TRUE(director->getRunningScene());
    ASSERT_FALSE(director->getRunningScene()->getChildren().empty());
    EXPECT_EQ(director->getRunningScene()->getChildren().front()->getName(), "Window_clean_view");

    // With the entry gone, the same number has to be refused with a message.
    unregisterActivity(43);
    EXPECT_NE(game.openActivity(43).find("not in the game's activity table"), std::string::npos);
    director->reset();
}

// `--open N` and `--open NAME` start the program straight in a scene, past
// the splash and the menus; one the game does not have is a clear error.
TEST(GameEntry, TheProgramOpensANumberedOrNamedSceneAtStartAndRefusesAnUnknownOne) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("nuvelorima-open-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Case {
        const char* open;
        const char* expectedScene;  // nullptr: refused
    };
    for (Case c : {Case{"1", "Hand_wash_view"}, Case{"PutMyClothAway", "PutMyClothAway"}, Case{"99", nullptr},
                   Case{"NoSuchScene", nullptr}}) {
        SCOPED_TRACE(c.open);
        // The file is written anew for each case, and the unnamed stream closes at the end of the
        // statement, so the script is complete before the program reads it. For a refused scene
        // the "x" only fills the place of a name.
        std::ofstream(dir / "t.replay")
            << "wait 1\nexpect scene " << (c.expectedScene ? c.expectedScene : "x") << "\n";
        std::vector<std::string> args = {
            "--headless", "--replay", (dir / "t.replay").string(), "--store", (dir / "store.sqlite").string(),
            "--open",     c.open};
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        const int code = desktop::runProgram(args, desktop::gameEntry());
        const std::string err = ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
        // 0 means that the replay's expectation held; a scene that cannot be opened ends the
        // program with 2.
        EXPECT_EQ(code, c.expectedScene ? 0 : 2) << err;
        if (!c.expectedScene) {
            // The message has to name the option, since the exit code alone does not tell which
            // argument was refused.
            EXPECT_NE(err.find("--open:"), std::string::npos) << err;
        }
    }
    fs::remove_all(dir);
}
