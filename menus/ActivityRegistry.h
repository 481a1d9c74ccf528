#pragma once
#include <functional>
#include <string>
#include <vector>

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

// The scenes without an activity number, by name (the name of the scene's
// layer, which is its class name): the level screen offers each on a tile of
// its own, and the popup's replay restarts the running one from here. Each
// enters itself from its own source file:
//
//     const NamedSceneRegistration kNamed("PutMyClothAway", &PutMyClothAway::createScene);
//
// An empty name or factory is refused with a log line.
bool registerNamedScene(const std::string& name, ActivitySceneFactory factory);
// The factory registered under `name`, or an empty function.
ActivitySceneFactory namedSceneFactory(const std::string& name);
// Every registered name, in alphabetical order.
std::vector<std::string> namedScenes();

struct NamedSceneRegistration {
    NamedSceneRegistration(const std::string& name, ActivitySceneFactory factory) {
        registerNamedScene(name, std::move(factory));
    }
};
