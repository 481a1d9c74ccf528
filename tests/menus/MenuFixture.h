#pragma once
#include <string>

#include "engine/core/Geometry.h"
#include "tests/app/GameFixture.h"

namespace stage {
class Node;
class Scene;
}  // namespace stage

// GameFixture plus the menus' art: every image of the app manifest as a PNG
// of its size and every skeleton of it (bones, slots with boxes, animations
// with their durations), written once per run into a shared folder on the
// search paths. Sounds are given per test with provideFile().
class MenuFixture : public GameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // An empty file in the test's own folder, found along the search paths.
    void provideFile(const std::string& name);
    // The running scene's main layer, as the given class (nullptr when it is another).
    template <class T>
    T* runningLayer() const {
        return dynamic_cast<T*>(mainLayer());
    }
    stage::Node* mainLayer() const;
    std::string runningName() const;
    // Whether the running scene's main layer shows the appreciation popup.
    bool hasPopup() const;
    // Runs frames until the running scene's main layer is named `name` (at most `seconds`).
    bool waitForScene(const std::string& name, float seconds = 3);
    // Centre of a node's box in window design units.
    static stage::Vec2 worldCentre(stage::Node* node);
    int storedInt(const std::string& key) const;
    size_t countPlayed(const std::string& file) const;
    size_t countHost(const std::string& method) const;
};
