#include "menus/GameStart.h"

#include "app/AppDelegate.h"
#include "app/SplashScreen.h"

void installMenus() {
    firstSceneFactory = [] { return SplashScreen::createScene(); };
}

bool startGameWithMenus() {
    installMenus();
    return nuvelorimaStartGame();
}

namespace {

// Fills the first-scene hook as the program starts, so that a program which
// asks whether the game has a first scene finds the splash. The hook is
// defined in app/, whose objects come first in the game's archive and so are
// initialised before this one.
const bool kMenusInstalled = (installMenus(), true);

}  // namespace
