#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace stage {

class Texture2D;

enum class BlendMode : uint8_t {
    Normal,    // straight alpha: src*a + dst*(1-a)
    Additive,  // src*a + dst (glowing particles)
};

// One textured quad of a frame, already transformed into window design space
// (origin bottom-left, 768 × 1024 for a portrait frame).
struct DrawQuad {
    const Texture2D* texture = nullptr;  // none: a solid colour quad
    // Corners in design space: bottom-left, bottom-right, top-left, top-right
    // of the source image (after flips), so any affine transform survives.
    Vec2 corners[4];
    // Texture coordinates 0..1 for the same four corners.
    Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    Color4B color;  // tint and final opacity (straight, not premultiplied)
    BlendMode blend = BlendMode::Normal;
    bool clipped = false;
    Rect clip;  // scissor in design space when clipped
};

// A scene transition in progress. The outgoing scene's quads come first, the
// incoming scene's start at incomingStart. A backend draws:
//  - Fade: the outgoing quads under a veil of `color` at alpha progress*2 for
//    progress < 0.5, then the incoming quads under a veil of alpha (1-progress)*2;
//  - RadialWipe: the outgoing quads, then the incoming ones (rendered to a
//    texture) shown through a sector from 12 o'clock, sweeping clockwise over
//    progress*360 degrees around the window centre.
struct DrawTransition {
    enum class Kind : uint8_t { None, Fade, RadialWipe };
    Kind kind = Kind::None;
    float progress = 0;  // 0..1
    size_t incomingStart = 0;
    Color3B color = Color3B::black();
};

// What the director produces each frame, in drawing order (global z first,
// then the scene graph's own order). A backend turns it into pixels.
// A quad is drawn as the triangles (bottom-left, bottom-right, top-left) and
// (bottom-right, top-right, top-left); a triangle is a quad whose last two
// corners are the same point (line drawing uses this).
class DrawList {
public:
    void clear() {
        m_quads.clear();
        m_transition = {};
    }
    void add(const DrawQuad& q) { m_quads.push_back(q); }
    const std::vector<DrawQuad>& quads() const { return m_quads; }
    std::vector<DrawQuad>& quads() { return m_quads; }
    size_t size() const { return m_quads.size(); }

    void setTransition(const DrawTransition& t) { m_transition = t; }
    const DrawTransition& transition() const { return m_transition; }
    // Window size in design units; quads' corners are in this space.
    void setDesignSize(const Size& s) { m_designSize = s; }
    const Size& designSize() const { return m_designSize; }

private:
    std::vector<DrawQuad> m_quads;
    DrawTransition m_transition;
    Size m_designSize{768, 1024};
};

// The renderer a backend implements (SDL2 in the program, none in tests).
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(const DrawList& list) = 0;
};

}  // namespace stage
