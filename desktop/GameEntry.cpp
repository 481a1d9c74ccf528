#include "desktop/GameEntry.h"

#include "desktop/SmokeScene.h"

#ifdef NUVELORIMA_HAVE_GAME
#include "app/AndroidJNI.h"
#include "app/AppDelegate.h"
#endif

namespace desktop {

#ifdef NUVELORIMA_HAVE_GAME

GameEntry gameEntry() {
    GameEntry entry;
    // The menus give the first scene (the splash); until they do, the launch
    // runs for real and shows the program's smoke scene.
    bool smokeFirst = !firstSceneFactory;
    entry.title =
        smokeFirst ? "Nuvelorima (smoke scene: the game's first scene is not linked in yet)" : "Nuvelorima";
    entry.start = [smokeFirst] {
        if (smokeFirst) firstSceneFactory = createSmokeScene;
        return nuvelorimaStartGame();
    };
    entry.openActivity = openSmokeActivity;
    entry.promotionOn = [](const std::string& imagePath) {
        AndroidJNI::getMorePath(imagePath);
        AndroidJNI::isMoreAppShowFromService(true);
    };
    entry.fullAdAtLevelScreen = [] { AndroidJNI::isshowFullAdAtLevelScreenFromService(true); };
    return entry;
}

#else

// A tree without the game: the program's own scene.
GameEntry gameEntry() {
    return smokeSceneEntry();
}

#endif

}  // namespace desktop
