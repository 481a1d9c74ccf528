/*
 * Keeps two tables of scene factories, one indexed by activity number and one keyed by name.
 * Registering checks the arguments, logs and returns false on a refusal, and otherwise overwrites
 * what the entry held. Lookups return a copy of the factory, empty when there is none, so a caller
 * tests it before calling it.
 */
#include "menus/ActivityRegistry.h"

#include <array>
#include <map>
#include <string>

#include "app/WeeklyRecord.h"
#include "engine/core/EventLog.h"

namespace {

// A function-local table, so that registrations from static objects in other
// files find it built whatever the order of their initialisation.
std::array<ActivitySceneFactory, kLastActivityNumber + 1>& table() {
    // One slot more than the last number, so a number is its own index: with 43 as the last there
    // are 44 slots, and slot 0 stays empty.
    static std::array<ActivitySceneFactory, kLastActivityNumber + 1> factories;
    return factories;
}

std::map<std::string, ActivitySceneFactory>& namedTable() {
    static std::map<std::string, ActivitySceneFactory> factories;
    return factories;
}

bool inRange(int number) {
    return number >= kFirstActivityNumber && number <= kLastActivityNumber;
}

}  // namespace

bool registerActivity(int number, ActivitySceneFactory factory) {
    if (!inRange(number)) {
        stage::logError("activity table", "no activity number " + std::to_string(number) + " (1 to 43)");
        return false;
    }
    if (!factory) {
        stage::logError("activity table", "empty scene factory for activity " + std::to_string(number));
        return false;
    }
    table()[static_cast<size_t>(number)] = std::move(factory);
    return true;
}

ActivitySceneFactory activityFactory(int number) {
    if (!inRange(number)) return {};
    return table()[static_cast<size_t>(number)];
}

bool isActivityRegistered(int number) {
    return static_cast<bool>(activityFactory(number));
}

void unregisterActivity(int number) {
    // Assigning nullptr empties the function, which is what isActivityRegistered() tests.
    if (inRange(number)) table()[static_cast<size_t>(number)] = nullptr;
}

bool registerNamedScene(const std::string& name, ActivitySceneFactory factory) {
    if (name.empty() || !factory) {
        stage::logError("activity table", "a named scene needs a name and a factory (\"" + name + "\")");
        return false;
    }
    namedTable()[name] = std::move(factory);
    return true;
}

ActivitySceneFactory namedSceneFactory(const std::string& name) {
    // Uses find() because operator[] would add an empty entry for an unknown name, and
    // namedScenes() would then list it.
    auto it = namedTable().find(name);
    return it == namedTable().end() ? ActivitySceneFactory() : it->second;
}

std::vector<std::string> namedScenes() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : namedTable()) names.push_back(name);
    return names;
}
