/*
 * Turns signed distances into anti-aliased pixels. The sdf functions measure how far a point lies
 * from a shape, and Distance functions built from them go to Painter. Painter::fillWith samples
 * such a function at pixel centres inside the bounds, the clip and the canvas, and blends the
 * result; Painter::fill calls it once for the body and again for the outline. Nothing is kept
 * between calls except what is on the canvas, so later shapes cover earlier ones.
 */
#include "tools/assetgen/Painter.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

}  // namespace

namespace sdf {

float circle(Point p, Point c, float r) {
    return length(p.x - c.x, p.y - c.y) - r;
}

float ellipse(Point p, Point c, float rx, float ry) {
    // Radii of at least half a pixel keep the divisions below finite.
    rx = std::max(rx, 0.5f);
    ry = std::max(ry, 0.5f);
    float dx = p.x - c.x, dy = p.y - c.y;
    float k0 = length(dx / rx, dy / ry);
    float k1 = length(dx / (rx * rx), dy / (ry * ry));
    // At the centre k1 is 0 and the quotient would be 0/0, so the depth there is given directly.
    if (k1 < 1e-6f) return -std::min(rx, ry);
    // An estimate: the scaled radius k0 is 1 on the edge, and k1 turns the excess back into
    // pixels. With rx 10, ry 5 and a point 20 to the right, k0 is 2, k1 is 0.2 and the result is
    // 10.
    return k0 * (k0 - 1) / k1;
}

float box(Point p, const Box& b, float radius) {
    float hw = b.w() / 2, hh = b.h() / 2;
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    float qx = std::abs(p.x - (b.x0 + hw)) - (hw - radius), qy = std::abs(p.y - (b.y0 + hh)) - (hh - radius);
    // The first term counts outside the core box, the second inside it. At the centre of a 20 x 10
    // box with radius 2, qx is -8 and qy is -3, giving -3 - 2 = -5, the depth to the nearest side.
    return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float capsule(Point p, Point a, Point b, float r1, float r2) {
    float ax = b.x - a.x, ay = b.y - a.y;
    float h = length(ax, ay);
    // Ends this close give no direction to divide by, so the larger circle stands for the stroke.
    if (h < 1e-4f) return circle(p, a, std::max(r1, r2));
    ax /= h;
    ay /= h;
    // In the stroke's own frame: y along it from a, x across it.
    float py = (p.x - a.x) * ax + (p.y - a.y) * ay;
    float px = std::abs((p.x - a.x) * ay - (p.y - a.y) * ax);
    // One end circle holds the other, so there are no slanted sides and the square root below
    // would have nothing positive to work on.
    if (std::abs(r1 - r2) >= h) return std::min(circle(p, a, r1), circle(p, b, r2));
    float s = (r1 - r2) / h, c = std::sqrt(1 - s * s);
    // k is the position along the slanted side: below 0 the cap at a is nearest, above c * h the
    // cap at b. With r1 5, r2 2 and h 5, s is 0.6 and c is 0.8; at px 5, py 5, k is 1 and the side
    // is 4 + 3 - 5 = 2 away.
    float k = -px * s + py * c;
    if (k < 0) return length(px, py) - r1;
    if (k > c * h) return length(px, py - h) - r2;
    return px * c + py * s - r1;
}

float polygon(Point p, const std::vector<Point>& v) {
    // Too few points enclose nothing; the huge distance gives no coverage.
    if (v.size() < 3) return 1e9f;
    float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float sign = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = p.x - v[i].x, wy = p.y - v[i].y;
        // The nearest point of the edge, held between its ends. The lower limit on the divisor
        // covers two equal neighbouring points.
        float t = std::clamp((wx * ex + wy * ey) / std::max(1e-6f, ex * ex + ey * ey), 0.0f, 1.0f);
        float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        // Counts edges crossed on one side of p; an odd number means inside. One comparison
        // includes equality and the other does not, so a corner level with p is not counted twice.
        // The polygon may run either way round.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float stroke(Point p, const std::vector<Point>& pts, float r1, float r2) {
    if (pts.empty()) return 1e9f;
    if (pts.size() == 1) return circle(p, pts[0], r1);
    float d = 1e9f;
    const float n = static_cast<float>(pts.size() - 1);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // Neighbouring pieces share the radius at their joint: three points from 6 to 2 give 6 to
        // 4, then 4 to 2.
        float ra = r1 + (r2 - r1) * (static_cast<float>(i) / n);
        float rb = r1 + (r2 - r1) * (static_cast<float>(i + 1) / n);
        d = std::min(d, capsule(p, pts[i], pts[i + 1], ra, rb));
    }
    return d;
}

float smoothUnion(float a, float b, float k) {
    // k must be above 0. When a and b differ by k or more this is the plain minimum; where both
    // are equal the result is k / 4 lower, which fills the joint.
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1 - h);
}

}  // namespace sdf

std::vector<Point> curve(Point a, Point c, Point b, int steps) {
    std::vector<Point> out;
    for (int i = 0; i <= steps; ++i) {
        // steps must be at least 1, since it is the divisor; the result has steps + 1 points.
        float t = static_cast<float>(i) / steps, s = 1 - t;
        out.push_back(
            {s * s * a.x + 2 * s * t * c.x + t * t * b.x, s * s * a.y + 2 * s * t * c.y + t * t * b.y});
    }
    return out;
}

std::vector<Point> curve(Point a, Point c1, Point c2, Point b, int steps) {
    std::vector<Point> out;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps, s = 1 - t;
        float k0 = s * s * s, k1 = 3 * s * s * t, k2 = 3 * s * t * t, k3 = t * t * t;
        out.push_back(
            {k0 * a.x + k1 * c1.x + k2 * c2.x + k3 * b.x, k0 * a.y + k1 * c1.y + k2 * c2.y + k3 * b.y});
    }
    return out;
}

void Painter::fill(const Distance& shape, const Box& bounds, const Ink& ink) {
    const float h = std::max(1.0f, bounds.h());
    fillWith(shape, bounds, [&](Point p) {
        if (ink.shade == 0) return ink.fill;
        // Light from above; a negative shade is a hollow, dark at its top and light at its bottom.
        float t = (p.y - bounds.y0) / h - 0.5f;  // -0.5 at the top, 0.5 at the bottom
        if (ink.shade < 0) t = -t;
        float s = std::abs(ink.shade);
        // With shade 0.5 the top goes half way to white and the bottom 0.4 of the way to black.
        return t < 0 ? lighter(ink.fill, -t * 2 * s) : darker(ink.fill, t * 1.6f * s);
    });
    // The second pass lies over the body. For width 4 its distance is 0 at depths 0 and 4 and
    // lowest, -2, at depth 2.
    if (ink.width <= 0 || ink.outline.a == 0) return;
    // The outline: a band `width` pixels inside the edge.
    fillWith([&](Point p) { return std::abs(shape(p) + ink.width / 2) - ink.width / 2; }, bounds,
             [&](Point) { return ink.outline; });
}

void Painter::fillWith(const Distance& shape, const Box& bounds, const std::function<Rgba(Point)>& color) {
    // One spare pixel around the bounds leaves room for the soft edge, which reaches half a pixel
    // out. If the boxes do not meet, the loops do not run.
    int ix0 = static_cast<int>(std::max(std::floor(m_clip.x0), std::floor(bounds.x0) - 1));
    int iy0 = static_cast<int>(std::max(std::floor(m_clip.y0), std::floor(bounds.y0) - 1));
    int ix1 = static_cast<int>(std::min(std::ceil(m_clip.x1), std::ceil(bounds.x1) + 1));
    int iy1 = static_cast<int>(std::min(std::ceil(m_clip.y1), std::ceil(bounds.y1) + 1));
    ix0 = std::max(ix0, 0);
    iy0 = std::max(iy0, 0);
    ix1 = std::min(ix1, m_canvas.width());
    iy1 = std::min(iy1, m_canvas.height());
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            Point p{x + 0.5f, y + 0.5f};
            // A pixel centre on the edge gets 0.5, half a pixel inside 1, half a pixel outside 0.
            float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            if (coverage > 0) m_canvas.blend(x, y, color(p), coverage);
        }
    }
}

Ink flat(Rgba c) {
    return {c, {0, 0, 0, 0}, 0, 0};
}

Distance within(Distance shape, Distance part) {
    // The lambda holds copies of both functions, so the result can outlive the arguments.
    return [=](Point p) { return std::max(shape(p), part(p)); };
}

Distance rows(const Box& b, float v0, float v1) {
    // Unbounded sideways, so combine it with a shape through within(). For a box from 0 to 100 and
    // fractions 0.25 to 0.5, p.y 30 gives max(-5, -20) = -5.
    return [=](Point p) { return std::max(b.y(v0) - p.y, p.y - b.y(v1)); };
}

Rgba lighter(Rgba c, float t) {
    // The white takes c's own alpha so that lightening does not change opacity.
    return mix(c, Rgba{255, 255, 255, c.a}, std::clamp(t, 0.0f, 1.0f));
}

Rgba darker(Rgba c, float t) {
    return mix(c, Rgba{0, 0, 0, c.a}, std::clamp(t, 0.0f, 1.0f));
}

Rgba withAlpha(Rgba c, uint8_t a) {
    c.a = a;
    return c;
}

}  // namespace assetgen
