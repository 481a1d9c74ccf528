#pragma once
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace stage {

// How the design resolution maps onto the frame. The game only uses exact fit:
// each axis is stretched on its own, like a phone that fills its screen.
enum class ResolutionPolicy { ExactFit };

// Stand-in for the platform's rendering view: a frame size in pixels, a name
// and the design resolution. The desktop program keeps its window in step
// with it; headless runs just hold the numbers.
class GLView : public Ref {
public:
    static GLView* create(const std::string& name);  // a 768 × 1024 frame
    static GLView* createWithRect(const std::string& name, const Rect& rect);

    const std::string& getViewName() const { return m_name; }
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The frame size until a design resolution is set.
    Size getDesignResolutionSize() const;
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    // Frame pixels per design unit, per axis.
    float getScaleX() const;
    float getScaleY() const;

    // View coordinates (frame pixels, origin top-left) ↔ design GL coordinates (origin bottom-left).
    Vec2 viewToDesign(const Vec2& viewPoint) const;
    Vec2 designToView(const Vec2& designPoint) const;

private:
    GLView(const std::string& name, const Size& frame) : m_name(name), m_frameSize(frame) {}
    std::string m_name;
    Size m_frameSize;
    Size m_designSize;
    bool m_hasDesign = false;
    ResolutionPolicy m_policy = ResolutionPolicy::ExactFit;
};

}  // namespace stage
