#pragma once
#include "engine/core/Geometry.h"

namespace desktop {

// The one path every touch takes into the engine, from the mouse, an SDL
// finger or a replay line: one finger at a time (the game's listeners are
// one-by-one), points in window design units, origin bottom-left.
class TouchInput {
public:
    void down(stage::Vec2 designPoint);
    void move(stage::Vec2 designPoint);
    void up(stage::Vec2 designPoint);
    // The window lost the pointer (focus gone, window hidden): the touch ends as cancelled.
    void cancel();
    bool isDown() const { return m_down; }

private:
    bool m_down = false;
    stage::Vec2 m_last;
    int m_id = 0;  // like a mouse on a phone build: always finger 0
};

}  // namespace desktop
