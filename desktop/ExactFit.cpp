/*
 * Converts between design and window coordinates by scaling each axis separately and flipping y.
 */
#include "desktop/ExactFit.h"

namespace desktop {

using stage::Rect;
using stage::Vec2;

Vec2 ExactFit::windowToDesign(Vec2 p) const {
    // An empty window would mean dividing by zero, so the result is the origin.
    if (m_window.width <= 0 || m_window.height <= 0) return {};
    return {p.x * m_design.width / m_window.width,
            (m_window.height - p.y) * m_design.height / m_window.height};
}

Vec2 ExactFit::designToWindow(Vec2 p) const {
    if (m_design.width <= 0 || m_design.height <= 0) return {};
    return {p.x * m_window.width / m_design.width,
            (m_design.height - p.y) * m_window.height / m_design.height};
}

Rect ExactFit::designRectToWindow(const Rect& r) const {
    // The design's maximum y is the window's top edge, so these two corners keep the height
    // positive.
    Vec2 topLeft = designToWindow({r.getMinX(), r.getMaxY()});
    Vec2 bottomRight = designToWindow({r.getMaxX(), r.getMinY()});
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

}  // namespace desktop
