#pragma once
#include <functional>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

// A box of a canvas in top-left pixel coordinates, with its own 0..1 coordinates (u across,
// v down) so that a drawing can be written once for every size.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
    float x(float u) const { return x0 + w() * u; }
    float y(float v) const { return y0 + h() * v; }
    // The part of this box from (u0, v0) to (u1, v1).
    Box sub(float u0, float v0, float u1, float v1) const { return {x(u0), y(v0), x(u1), y(v1)}; }
};

struct Point {
    float x = 0, y = 0;
};

// Signed distances in pixels (negative inside) of simple shapes; a union is the minimum of
// two distances, an intersection the maximum.
namespace sdf {
float circle(Point p, Point c, float r);
float ellipse(Point p, Point c, float rx, float ry);
float box(Point p, const Box& b, float radius);
// A stroke along a-b, r1 wide at a and r2 at b, with round ends.
float capsule(Point p, Point a, Point b, float r1, float r2);
// A closed polygon (any simple one).
float polygon(Point p, const std::vector<Point>& points);
// A stroke along a polyline, its radius going from r1 at the first point to r2 at the last.
float stroke(Point p, const std::vector<Point>& points, float r1, float r2);
// A union that melts the shapes together over k pixels (blobs, dirt).
float smoothUnion(float a, float b, float k);
}  // namespace sdf

// Points along a quadratic or cubic curve, ends included.
std::vector<Point> curve(Point a, Point c, Point b, int steps = 12);
std::vector<Point> curve(Point a, Point c1, Point c2, Point b, int steps = 16);

using Distance = std::function<float(Point)>;

// How a shape is filled: its colour (lighter towards the top and darker towards the bottom of
// the bounds by `shade`; the other way round when negative, for a hollow), and an outline of
// `width` pixels inside its edge.
struct Ink {
    Rgba fill;
    Rgba outline{0, 0, 0, 0};
    float width = 0;
    float shade = 0;
};

// Paints shapes given by their distance, anti-aliased, never outside its clip box.
class Painter {
public:
    Painter(Canvas& canvas, const Box& clip) : m_canvas(canvas), m_clip(clip) {}

    const Box& clip() const { return m_clip; }
    // Fills the shape where it lies within `bounds` (keep it tight: only those pixels are visited).
    void fill(const Distance& shape, const Box& bounds, const Ink& ink);
    // Fills the shape with a colour that varies from pixel to pixel (folds, stripes).
    void fillWith(const Distance& shape, const Box& bounds, const std::function<Rgba(Point)>& color);

private:
    Canvas& m_canvas;
    Box m_clip;
};

// An ink of one colour, no outline, no shading.
Ink flat(Rgba c);
// A shape cut to the parts of another (a band across a dress, the cuff of a sock).
Distance within(Distance shape, Distance part);
// The band of the box between the fractions v0 and v1 of its height (as Box::y reads them).
Distance rows(const Box& b, float v0, float v1);

Rgba lighter(Rgba c, float t);
Rgba darker(Rgba c, float t);
Rgba withAlpha(Rgba c, uint8_t a);

}  // namespace assetgen
