/*
 * Holds the view's sizes and converts points between frame pixels and design units. Scales are
 * worked out afresh on each call, so a new frame or design size counts at once.
 */
#include "engine/runtime/GLView.h"

#include "engine/core/Create.h"

namespace stage {

GLView* GLView::create(const std::string& name) {
    return createWithRect(name, Rect{0, 0, 768, 1024});
}

GLView* GLView::createWithRect(const std::string& name, const Rect& rect) {
    return autoreleased(new GLView(name, rect.size));
}

void GLView::setFrameSize(float width, float height) {
    m_frameSize = Size(width, height);
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A size that is not positive is ignored and the earlier one stays.
    if (width <= 0 || height <= 0) return;
    m_designSize = Size(width, height);
    m_hasDesign = true;
    m_policy = policy;
}

Size GLView::getDesignResolutionSize() const {
    return m_hasDesign ? m_designSize : m_frameSize;
}

float GLView::getScaleX() const {
    Size d = getDesignResolutionSize();
    return d.width > 0 ? m_frameSize.width / d.width : 1.0f;
}

float GLView::getScaleY() const {
    Size d = getDesignResolutionSize();
    return d.height > 0 ? m_frameSize.height / d.height : 1.0f;
}

// With a 1536 × 2048 frame and a 768 × 1024 design both scales are 2, so view point (200, 48)
// becomes (100, 1024 - 24) = (100, 1000).
Vec2 GLView::viewToDesign(const Vec2& viewPoint) const {
    float sx = getScaleX(), sy = getScaleY();
    Size d = getDesignResolutionSize();
    return {sx > 0 ? viewPoint.x / sx : viewPoint.x, d.height - (sy > 0 ? viewPoint.y / sy : viewPoint.y)};
}

Vec2 GLView::designToView(const Vec2& designPoint) const {
    Size d = getDesignResolutionSize();
    return {designPoint.x * getScaleX(), (d.height - designPoint.y) * getScaleY()};
}

}  // namespace stage
