#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace stage {

class Texture2D;

// The four blend modes a skeleton slot may name.
enum class BlendMode : uint8_t {
    Normal,    // src*a + dst*(1-a)
    Additive,  // src*a + dst (glowing particles)
    Multiply,  // src*dst*a + dst*(1-a) (shadows)
    Screen,    // src + dst*(1-src) (light that never overshoots white)
};

// A corner of a triangle run, in window design space.
struct DrawVertex {
    Vec2 pos;
    Vec2 uv;                               // 0..1, v from the image's top
    Color4B color = {255, 255, 255, 255};  // multiplied by the item's colour
};

// One item of a frame, already transformed into window design space (origin
// bottom-left, 768 × 1024 for a portrait frame): a textured quad, or a run
// of triangles (a mesh) kept in the list's shared vertex and index arrays.
// Either way it has one texture, one blend mode and an optional clip.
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
    // The texture's colours are already multiplied by their alpha (atlas
    // pages exported so); the renderer must not multiply them again.
    bool premultipliedTexture = false;
    // A triangle run instead of the four corners: `vertexCount` vertices of
    // DrawList::vertices() from `firstVertex`, and `indexCount` indices of
    // DrawList::indices() from `firstIndex`, counted from the first vertex.
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;

    bool isTriangles() const { return indexCount > 0; }
};
using DrawItem = DrawQuad;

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
        m_vertices.clear();
        m_indices.clear();
        m_transition = {};
        m_nextSceneWaiting = false;
    }
    void add(const DrawQuad& q) { m_quads.push_back(q); }
    // Adds a run of triangles with the texture, colour, blend and clip of
    // `item` (its corners are not used). Indices count from the first of
    // `vertices`; a run with an index out of range, or no whole triangle,
    // is left out. False when nothing was added.
    bool addTriangles(DrawQuad item, const DrawVertex* vertices, size_t vertexCount, const uint16_t* indices,
                      size_t indexCount);
    const std::vector<DrawVertex>& vertices() const { return m_vertices; }
    const std::vector<uint16_t>& indices() const { return m_indices; }
    const std::vector<DrawQuad>& quads() const { return m_quads; }
    std::vector<DrawQuad>& quads() { return m_quads; }
    size_t size() const { return m_quads.size(); }

    void setTransition(const DrawTransition& t) { m_transition = t; }
    const DrawTransition& transition() const { return m_transition; }
    // Window size in design units; quads' corners are in this space.
    void setDesignSize(const Size& s) { m_designSize = s; }
    const Size& designSize() const { return m_designSize; }
    // How many scenes have left the stage so far: a renderer seeing it change
    // knows the pictures only they showed are not coming back soon.
    void setScenesGone(unsigned long n) { m_scenesGone = n; }
    unsigned long scenesGone() const { return m_scenesGone; }
    // How many scenes have been asked for so far: from then on the scene
    // running will leave, so what only it would have shown later is not coming.
    void setScenesAsked(unsigned long n) { m_scenesAsked = n; }
    unsigned long scenesAsked() const { return m_scenesAsked; }
    // A new scene waits to come in, without a transition, while its pictures
    // load (the window's scene gate): what is drawn is the scene it will
    // replace at once, which is not drawn after that.
    void setNextSceneWaiting(bool waiting) { m_nextSceneWaiting = waiting; }
    bool nextSceneWaiting() const { return m_nextSceneWaiting; }

private:
    std::vector<DrawQuad> m_quads;
    std::vector<DrawVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    DrawTransition m_transition;
    Size m_designSize{768, 1024};
    unsigned long m_scenesGone = 0;
    unsigned long m_scenesAsked = 0;
    bool m_nextSceneWaiting = false;
};

// The renderer a backend implements (SDL2 in the program, none in tests).
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(const DrawList& list) = 0;
};

}  // namespace stage
