#pragma once
#include <string>

#include "engine/core/Geometry.h"
#include "tests/menus/MenuFixture.h"

class Hand_wash_view;

// MenuFixture plus the washroom's art: every image and frame of the hygiene
// manifest as a PNG of its size and the character's skeleton (slot boxes,
// animation durations), on the search paths. The layout globals are those
// the launch sets (layers squashed to 0.8, I5_Height 120), so touches go
// through the same conversions as on a phone. Touch helpers take points in
// the washroom's own coordinates and convert them through its current
// transform (squash and zoom).
class WashroomFixture : public MenuFixture {
protected:
    void SetUp() override;

    // Starts the washroom for `levelSelection` and runs its first frame.
    Hand_wash_view* open(int levelSelection);
    // Runs past the 2.5 s input lock.
    void pastInputLock();
    Hand_wash_view* view() const;
    template <class T>
    T* rules() const {
        return dynamic_cast<T*>(activityRules());
    }

    stage::Vec2 toWindow(const stage::Vec2& scenePoint) const;
    void downAt(const stage::Vec2& scenePoint);
    void moveTo(const stage::Vec2& scenePoint);
    void upAt(const stage::Vec2& scenePoint);
    void tapAt(const stage::Vec2& scenePoint);
    // `count` moves that wiggle around `scenePoint` by 2 units, one a frame.
    void strokes(const stage::Vec2& scenePoint, int count);
    // The centre of a node's box, in the washroom's coordinates.
    stage::Vec2 centreOf(stage::Node* node) const;
    bool dispatcherOn() const;

private:
    class WashroomActivity* activityRules() const;
};
