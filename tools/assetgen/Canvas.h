#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/Manifest.h"

namespace assetgen {

// An RGBA picture in memory, row 0 at the top (as PNG stores it).
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    std::vector<uint8_t>& pixels() { return m_pixels; }

    // Blends colour c over pixel (x, y) with the given coverage (0..1).
    void blend(int x, int y, Rgba c, float coverage);
    // Draws a filled, outlined shape in the box (x0, y0)-(x1, y1), top-left coordinates,
    // anti-aliased.
    void drawShape(Shape shape, float x0, float y0, float x1, float y1, Rgba fill, Rgba outline,
                   float outlineWidth);
    // Fills the part of the shape below `level` (0..1 of its height) with colour c.
    void fillShapeBelow(Shape shape, float x0, float y0, float x1, float y1, float level, Rgba c);
    // Fills the part of the shape left of x = cut, `inset` pixels inside its edge, with colour c.
    void fillShapeLeftOf(Shape shape, float x0, float y0, float x1, float y1, float cut, float inset, Rgba c);
    // Copies another canvas in, scaled to the box, blending over what is there.
    void drawCanvas(const Canvas& src, float x0, float y0, float x1, float y1);

    bool writePng(const std::string& path) const;

private:
    int m_width, m_height;
    std::vector<uint8_t> m_pixels;
};

// Signed distance from (px, py) to the shape's edge (negative inside).
float shapeDistance(Shape shape, float x0, float y0, float x1, float y1, float px, float py);

Rgba shiftHue(Rgba c, float degrees);
Rgba mix(Rgba a, Rgba b, float t);

}  // namespace assetgen
