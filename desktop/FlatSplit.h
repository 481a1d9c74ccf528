#pragma once
#include "engine/render/FlatArea.h"

namespace desktop {

// A quad whose sides lie along the window's axes and whose uv runs along
// them too (a sprite neither rotated nor skewed), in window pixels: x from
// xa to xb while u goes from ua to ub, y from ya to yb while v goes from va to
// vb (either way round: a flipped sprite has ua > ub).
struct AxisQuad {
    float xa = 0, xb = 0, ua = 0, ub = 0;
    float ya = 0, yb = 0, va = 0, vb = 0;
};

// Window pixels [x0, x1) × [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The window pixels of the quad whose linearly filtered sample reads texels
// of `flat` alone (with half a texel to spare against rounding), in a
// picture of `pictureW` × `pictureH` texels whose whole uv is 0..1, on an
// output of `outW` × `outH` pixels. Each of them shows the flat colour
// exactly, so it can be filled with it without reading a texel.
PixelBox flatPixels(const AxisQuad& quad, const stage::FlatRect& flat, int pictureW, int pictureH, int outW,
                    int outH);

// The pixels of `around` (the quad's, rounded out) less the box: up to four
// bands (above, below, left, right of it), written to `out`; returns how
// many. The quad drawn whole under a scissor for each band, and the box
// filled, draw each of its pixels once and exactly as the quad alone does.
int bandsAround(const PixelBox& box, const PixelBox& around, PixelBox out[4]);

// The pixels a quad can touch, rounded out, within an output of outW × outH.
PixelBox pixelsAround(const AxisQuad& quad, int outW, int outH);

}  // namespace desktop
