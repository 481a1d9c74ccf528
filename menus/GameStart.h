#pragma once
#include <string>

// How the program starts the game with its menus.

// Makes the splash the first scene of the launch (fills firstSceneFactory).
void installMenus();
// installMenus() and the launch (nuvelorimaStartGame); the launch's result.
bool startGameWithMenus();
// Sets LevelSelection to `number` and starts its scene from the activity
// table (LevelScreen::replacePlayarea). Returns an error text when there is
// no such activity (outside 1 to 43, or not registered), else empty.
std::string openActivity(int number);
