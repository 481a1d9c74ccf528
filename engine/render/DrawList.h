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

// What the director produces each frame, in drawing order (global z first,
// then the scene graph's own order). A backend turns it into pixels.
class DrawList {
public:
    void clear() { m_quads.clear(); }
    void add(const DrawQuad& q) { m_quads.push_back(q); }
    const std::vector<DrawQuad>& quads() const { return m_quads; }
    std::vector<DrawQuad>& quads() { return m_quads; }

private:
    std::vector<DrawQuad> m_quads;
};

// The renderer a backend implements (SDL2 in the program, none in tests).
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(const DrawList& list) = 0;
};

}  // namespace stage
