#pragma once

namespace stage {

// How a keyed value travels from one key to the next. Bezier control points
// have their time normalised to the segment (0..1); their values are either
// fractions of the change (older exports) or absolute values (4.x exports).
struct KeyCurve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    bool absoluteY = false;

    static KeyCurve stepped() { return {Kind::Stepped}; }
    static KeyCurve bezier(float x1, float y1, float x2, float y2, bool absoluteY = false) {
        return {Kind::Bezier, x1, y1, x2, y2, absoluteY};
    }

    // The value at fraction `t` (0..1 of the segment's time) between v0 and v1.
    float interpolate(float v0, float v1, float t) const;
};

}  // namespace stage
