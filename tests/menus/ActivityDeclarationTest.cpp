/*
 * Checks that constructing an ActivityDeclaration enters a scene in the activity registry under
 * each of its level numbers. The tests then build the scene through the registered factory and
 * look at its name, the screen it reports and the global LevelSelection. The registry outlives a
 * test, so the fixture saves the entries a test is about to change and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/Globals.h"
#include "engine/runtime/Director.h"
#include "menus/ActivityRegistry.h"
#include "menus/ActivityScene.h"
#include "tests/menus/MenuFixture.h"

namespace {

// A scene with nothing but its declaration.
class DeclaredScene : public ActivitySceneOf<DeclaredScene> {};

class ActivityDeclarationTest : public MenuFixture {
protected:
    // The numbers a test declares are put back as they were.
    void keep(std::initializer_list<int> numbers) {
        // Must run before the declaration, while the old factory is still registered. A number
        // without one is saved as an empty factory.
        for (int n : numbers) m_saved[n] = activityFactory(n);
    }
    void TearDown() override {
        for (auto& [n, factory] : m_saved) {
            if (factory) {
                registerActivity(n, factory);
            } else {
                // The number was free before the test, so it is freed again rather than given an
                // empty factory.
                unregisterActivity(n);
            }
        }
        MenuFixture::TearDown();
    }

private:
    std::map<int, ActivitySceneFactory> m_saved;
};

}  // namespace

TEST_F(ActivityDeclarationTest, OneDeclarationNamesTheSceneAndEntersEachOfItsNumbers) {
    useLaunchLayout();
    keep({41, 42});
    const ActivityDeclaration<DeclaredScene> declaration({
        .levels = {41, 42},
        .name = "DeclaredScene",
        .screenName = "Nuvelorima : DeclaredScene",
    });
    // An ASSERT, because the test goes on to call the factory of 42.
    ASSERT_TRUE(isActivityRegistered(41));
    ASSERT_TRUE(isActivityRegistered(42));

    // Several numbers: the scene keeps the one the level screen chose.
    LevelSelection = 42;
    runScene(activityFactory(42)());
    EXPECT_EQ(runningName(), "DeclaredScene");
    EXPECT_EQ(LevelSelection, 42);
    ASSERT_TRUE(host().wasCalled("sendScreen"));
    // front() also checks the order: the screen is reported before any other call to the host.
    EXPECT_EQ(host().calls().front().argument, "Nuvelorima : DeclaredScene");
}

TEST_F(ActivityDeclarationTest, ASceneOfOneNumberSetsTheLevelToIt) {
    useLaunchLayout();
    keep({41});
    const ActivityDeclaration<DeclaredScene> declaration({.levels = {41}, .name = "DeclaredScene"});
    LevelSelection = 7;
    runScene(activityFactory(41)());
    // With one number there is nothing to choose, so the 7 left in LevelSelection is replaced by
    // 41.
    EXPECT_EQ(LevelSelection, 41);
}
