#include "menus/GameStart.h"

#include "app/AppDelegate.h"
#include "app/SplashScreen.h"

void installMenus() {
    firstSceneFactory = [] { return SplashScreen::createScene(); };
}
