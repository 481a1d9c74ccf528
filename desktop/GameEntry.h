#pragma once
#include <functional>
#include <string>
#include <vector>

namespace desktop {

// Where the program meets the game: how to start it and how `open N` starts
// an activity. gameEntry() is the single place that names the game.
struct GameEntry {
    std::string title;            // the window title and the first log line
    std::function<bool()> start;  // native entry and launch: sets the design resolution, runs the first scene
    // Sets the current activity and starts its scene; an error text when there is no such activity.
    std::function<std::string(int)> openActivity;
    // The scenes without a number, and starting one by name (LevelSelection 0).
    std::function<std::vector<std::string>()> namedScenes;
    std::function<std::string(const std::string&)> openNamedScene;
    // The host's call-backs a tester simulates from the command line (none: not in this build).
    std::function<void(const std::string& imagePath)> promotionOn;
    std::function<void()> fullAdAtLevelScreen;
    // Captions on for this run (the player's switch can still turn them off).
    std::function<void()> captionsOn;
};

GameEntry gameEntry();

}  // namespace desktop
