#pragma once
#include "engine/core/Geometry.h"

namespace desktop {

// The exact-fit policy: the design space (origin bottom-left) is stretched on
// each axis to fill the window (origin top-left, y down), like the game on a
// phone screen of any shape.
class ExactFit {
public:
    ExactFit() = default;
    ExactFit(stage::Size design, stage::Size window) : m_design(design), m_window(window) {}

    void setDesignSize(stage::Size s) { m_design = s; }
    void setWindowSize(stage::Size s) { m_window = s; }
    stage::Size designSize() const { return m_design; }
    stage::Size windowSize() const { return m_window; }

    // A point in window units (mouse, y down) to design units (y up).
    stage::Vec2 windowToDesign(stage::Vec2 p) const;
    stage::Vec2 designToWindow(stage::Vec2 p) const;
    // A design rectangle (origin bottom-left) to window units (origin top-left).
    stage::Rect designRectToWindow(const stage::Rect& r) const;

private:
    stage::Size m_design{768, 1024};
    stage::Size m_window{768, 1024};
};

}  // namespace desktop
