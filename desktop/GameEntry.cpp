/*
 * Fills the GameEntry table through which the rest of the program starts the game and opens its
 * scenes. With NUVELORIMA_HAVE_GAME defined the callbacks reach the game's own registries and the
 * Director; otherwise the smoke scene supplies the table. Both ways of opening a scene return an
 * empty string on success.
 */
#include "desktop/GameEntry.h"

#include "desktop/SmokeScene.h"

#ifdef NUVELORIMA_HAVE_GAME
#include "app/AndroidJNI.h"
#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "engine/runtime/Director.h"
#include "menus/ActivityRegistry.h"
#include "menus/GameStart.h"
#include "toolkit/Captions.h"
#endif

namespace desktop {

#ifdef NUVELORIMA_HAVE_GAME

GameEntry gameEntry() {
    GameEntry entry;
    // The menus give the launch its first scene, the splash.
    installMenus();
    entry.title = "Nuvelorima";
    entry.start = [] { return nuvelorimaStartGame(); };
    // As a tile of the level screen does, without its bounce and wipe.
    entry.openActivity = [](int number) -> std::string {
        ActivitySceneFactory factory = activityFactory(number);
        // Keep the words "not in": Monkey::run searches for them to skip a number the table lacks,
        // and counts any other text as a failure.
        if (!factory) return "activity " + std::to_string(number) + " is not in the game's activity table";
        // Set before the factory runs, so code that builds the scene already sees the new number.
        LevelSelection = number;
        stage::Scene* scene = factory();
        if (!scene) return "the scene of activity " + std::to_string(number) + " could not be made";
        stage::Director::getInstance()->replaceScene(scene);
        return {};
    };
    entry.namedScenes = [] { return ::namedScenes(); };
    entry.openNamedScene = [](const std::string& name) -> std::string {
        ActivitySceneFactory factory = namedSceneFactory(name);
        if (!factory) return "no scene named " + name + " in the game";
        // Zero stands for a scene without a number and replaces what an earlier activity left.
        LevelSelection = 0;
        stage::Scene* scene = factory();
        if (!scene) return "the scene " + name + " could not be made";
        stage::Director::getInstance()->replaceScene(scene);
        return {};
    };
    entry.promotionOn = [](const std::string& imagePath) {
        AndroidJNI::getMorePath(imagePath);
        AndroidJNI::isMoreAppShowFromService(true);
    };
    entry.fullAdAtLevelScreen = [] { AndroidJNI::isshowFullAdAtLevelScreenFromService(true); };
    entry.captionsOn = [] { Captions::instance().setEnabled(true); };
    return entry;
}

#else

// A tree without the game: the program's own scene.
GameEntry gameEntry() {
    return smokeSceneEntry();
}

#endif

}  // namespace desktop
