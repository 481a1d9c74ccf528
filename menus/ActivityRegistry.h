#pragma once
#include <functional>

namespace stage {
class Scene;
}

// The activity table: activity number (1 to 43) → the factory of the scene
// that plays it. Each activity scene enters itself from its own source file,
// through its ActivityDeclaration (menus/ActivityScene.h) or, in the washroom,
// its WashroomActivityRegistration. LevelScreen::replacePlayarea() and the
// program's `open N` start scenes from it.
using ActivitySceneFactory = std::function<stage::Scene*()>;

// Registers (or replaces) the factory of one activity number; numbers outside
// 1 to 43 and empty factories are refused with a log line. Returns whether it took.
bool registerActivity(int number, ActivitySceneFactory factory);
// The factory of an activity number, or an empty function.
ActivitySceneFactory activityFactory(int number);
bool isActivityRegistered(int number);
// Forgets one number (tests put the table back the way they found it).
void unregisterActivity(int number);
