#pragma once
#include "desktop/GameEntry.h"

namespace stage {
class Scene;
}

namespace desktop {

// A small scene of the program's own, run while the game is not linked in:
// turning and fading sprites (one additive), text, a skeleton and particles
// when their placeholder files are there, a ball that follows the finger,
// and on each touch a sound and a count in the store ("SmokeTaps"). `open N`
// wipes to a numbered scene; the back key fades back.
GameEntry smokeSceneEntry();

// The smoke scene alone, for a game whose own first scene is not there yet,
// and its `open N`.
stage::Scene* createSmokeScene();
std::string openSmokeActivity(int number);

}  // namespace desktop
