#pragma once

// How the program starts the game with its menus.

// Makes the splash the first scene of the launch (fills firstSceneFactory).
// The program calls it before the launch.
void installMenus();
