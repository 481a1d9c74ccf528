#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "desktop/ReplayRunner.h"

namespace desktop {

// A child let loose on the game: the launch (splash, main screen and
// whatever it leads to), then every activity of the activity table in turn
// and every scene without a number (the named table),
// each fed random taps, taps on what is drawn (buttons, the level button,
// popups), drags, rubs, long presses, a second finger, back keys and pauses
// for `secondsPerScene` of game time. It checks after every frame that a
// scene runs and that no exception escaped.
struct MonkeyOptions {
    double secondsPerScene = 60;
    uint32_t seed = 1;
    int firstActivity = 1, lastActivity = 43;
    bool launch = true;  // also plays the first scene of the launch
};

struct MonkeyReport {
    int activitiesOpened = 0;
    std::set<std::string> scenesSeen;  // names of the running scenes' main layers
    long touches = 0;                  // touch-downs sent, second fingers included
    long backKeys = 0;
    int completions = 0;   // times the appreciation popup came up
    int quitRequests = 0;  // times the game asked the program to end (the exit popup's yes)
    long logErrors = 0;
    std::vector<std::string> firstErrors;  // the first few distinct error lines
    std::vector<std::string> failures;     // broken invariants; empty when all held
    double gameSeconds = 0, wallSeconds = 0;

    bool ok() const { return failures.empty(); }
    // "monkey: seed 7, 14 scenes visited (9 activities), 41022 touches, ..."
    std::string summary(uint32_t seed) const;
};

MonkeyReport runMonkey(ReplayDriver& driver, const MonkeyOptions& options);

}  // namespace desktop
