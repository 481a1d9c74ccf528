#include "menus/GameStart.h"

#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "app/SplashScreen.h"
#include "menus/ActivityRegistry.h"
#include "menus/LevelScreen.h"

void installMenus() {
    firstSceneFactory = [] { return SplashScreen::createScene(); };
}

bool startGameWithMenus() {
    installMenus();
    return nuvelorimaStartGame();
}

std::string openActivity(int number) {
    if (number < 1 || number > 43) return "no activity " + std::to_string(number) + " (1 to 43)";
    if (!isActivityRegistered(number)) return "activity " + std::to_string(number) + " is not in this build yet";
    LevelSelection = number;
    LevelScreen::replacePlayarea();
    return {};
}
