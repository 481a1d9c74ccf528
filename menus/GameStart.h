#pragma once

// How the program starts the game with its menus.

// Makes the splash the first scene of the launch (fills firstSceneFactory).
// The menus do it by themselves when the program starts (a static object in
// GameStart.cpp); a program may call it again before the launch to be sure.
void installMenus();
// installMenus() and the launch (nuvelorimaStartGame); the launch's result.
bool startGameWithMenus();
