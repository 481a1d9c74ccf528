/*
 * Stores a factory that builds the splash scene when called.
 */
#include "menus/GameStart.h"

#include "app/AppDelegate.h"
#include "menus/SplashScreen.h"

void installMenus() {
    firstSceneFactory = [] { return SplashScreen::createScene(); };
}
