#include "engine/skeleton/KeyCurve.h"

#include <algorithm>

namespace stage {

namespace {
float cubic(float p0, float p1, float p2, float p3, float s) {
    float u = 1 - s;
    return u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3;
}
}  // namespace

float KeyCurve::interpolate(float v0, float v1, float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
        case Kind::Linear:
            return v0 + (v1 - v0) * t;
        case Kind::Stepped:
            return t >= 1 ? v1 : v0;
        case Kind::Bezier:
            break;
    }
    // Time along the curve is monotonic while the control times stay inside
    // the segment, so the curve parameter for `t` is found by bisection.
    float cx1 = std::clamp(x1, 0.0f, 1.0f), cx2 = std::clamp(x2, 0.0f, 1.0f);
    float lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        float mid = (lo + hi) / 2;
        if (cubic(0, cx1, cx2, 1, mid) < t)
            lo = mid;
        else
            hi = mid;
    }
    float s = (lo + hi) / 2;
    float cy1 = absoluteY ? y1 : v0 + (v1 - v0) * y1;
    float cy2 = absoluteY ? y2 : v0 + (v1 - v0) * y2;
    return cubic(v0, cy1, cy2, v1, s);
}

}  // namespace stage
