#pragma once
#include <string>
#include <vector>

#include "desktop/GameEntry.h"

namespace desktop {

// The whole program: reads the command line, sets up store, assets, sound,
// host and log, starts the game, then plays it in a window or runs a replay
// (in the window, or headless as fast as the machine allows). Returns the
// exit code: 0 fine, 1 an expectation failed, 2 a bad command line or script.
int runProgram(const std::vector<std::string>& args, const GameEntry& game);

}  // namespace desktop
