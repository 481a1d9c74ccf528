#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "menus/ActivityRegistry.h"
#include "menus/AppreciationPopup.h"
#include "menus/AppreciationScreen.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "tests/menus/MenuFixture.h"

// The analytics screen names are the design's own strings, spelt four ways
// (three brand spellings and a missing space); reports are grouped by them,
// so a "tidy" rename would split a screen's history in two.
namespace {

class AnalyticsScreenNames : public MenuFixture {
protected:
    std::string sentScreen() const {
        for (const auto& call : host().calls())
            if (call.methodName == "sendScreen") return call.argument;
        return "(none)";
    }
};

stage::Scene* activity(int number) {
    ActivitySceneFactory factory = activityFactory(number);
    return factory ? factory() : stage::Scene::create();
}

}  // namespace

TEST_F(AnalyticsScreenNames, EachScreenSendsTheNameTheReportsKnowItBy) {
    useLaunchLayout();
    struct Case {
        const char* expected;
        std::function<stage::Scene*()> make;
    };
    const Case cases[] = {
        {"Quillabo : MainScreen", [] { return MainScreen::createScene(); }},
        {"Rovantis : LevelScreen", [] { return LevelScreen::createScene(); }},
        {"nuvelorima: AppreciationScreen", [] { return AppreciationScreen::createScene(); }},
        {"Rovantis : AppreciationPopup",
         [] {
             stage::Scene* scene = stage::Scene::create();
             if (AppreciationPopup* popup = AppreciationPopup::create()) scene->addChild(popup);
             return scene;
         }},
        {"Nuvelorima : WakeUpOnTime", [] { return activity(1); }},  // the washroom reuses the wake-up name
        {"Nuvelorima : WakeUpOnTime", [] { return activity(33); }},
        {"Nuvelorima : BedOnTime", [] { return activity(34); }},
        {"Nuvelorima : StoryTime", [] { return activity(35); }},
        {"Nuvelorima : SayPrayer", [] { return activity(36); }},
        {"Nuvelorima : LightOff", [] { return activity(37); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        host().clear();
        runScene(c.make());
        EXPECT_EQ(sentScreen(), c.expected);
    }
}
