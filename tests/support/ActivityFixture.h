#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "tests/menus/MenuFixture.h"

namespace stage {
class Node;
}  // namespace stage
class ActivityScene;
class ExitPopUp;

// MenuFixture plus the placeholder art of the manifests an activity draws
// from (one scene often takes pictures from several), on the search paths,
// and the layout globals the launch sets (tall screen: layers squashed to
// 0.8, I5_Height 120), so touches go through the same conversions as on a
// phone. Touch helpers take points in the running activity's own coordinates
// and carry them through its current transform (squash and zoom).
//
//     class BathTest : public ActivityFixture {
//     protected:
//         BathTest() : ActivityFixture({"hygiene"}) {}
//     };
class ActivityFixture : public MenuFixture {
protected:
    // `extraFiles` (name, content) are written beside the first manifest's art.
    explicit ActivityFixture(std::vector<std::string> manifests,
                             std::vector<std::pair<std::string, std::string>> extraFiles = {});
    void SetUp() override;

    // Starts activity `number` from the activity table and runs its first
    // frame; the running activity, or none (a failure) when the number has no scene.
    ActivityScene* open(int number);
    // The running activity as the given class (nullptr when it is another).
    template <class T>
    T* scene() const {
        return runningLayer<T>();
    }

    stage::Vec2 toWindow(const stage::Vec2& scenePoint) const;
    void downAt(const stage::Vec2& scenePoint);
    void moveTo(const stage::Vec2& scenePoint);
    void upAt(const stage::Vec2& scenePoint);
    void tapAt(const stage::Vec2& scenePoint);
    // `count` moves that wiggle around `scenePoint` by 2 units, one a frame.
    void strokes(const stage::Vec2& scenePoint, int count);
    // Taps the centre of a node's box.
    void tapOn(stage::Node* node);
    // The centre of a node's box, in the running activity's coordinates.
    stage::Vec2 centreOf(stage::Node* node) const;

    // The time since open(), in seconds of game time.
    float elapsed() const;
    // Game time (since open()) of the first start of `file`, or −1.
    float firstPlayed(const std::string& file) const;
    // Game time at which the appreciation popup was first seen, running at
    // most `seconds` more frames; −1 if it never came.
    float runUntilPopup(float seconds);
    // Whether the analytics screen `name` was sent to the host.
    bool sentScreen(const std::string& name) const;
    // The exit popup on the running activity, if it is up.
    ExitPopUp* exitPopup() const;
    // Marks the start of game time for elapsed() and firstPlayed().
    void markStart();
    // Director time at the start mark (to measure log events against).
    double startTime() const { return m_start; }

private:
    std::vector<std::string> m_manifests;
    std::vector<std::pair<std::string, std::string>> m_extraFiles;
    double m_start = 0;
};
