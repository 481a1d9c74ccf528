#pragma once
#include <cstdint>

namespace stage {

// The box of a picture's pixels that are all one colour (a dimming veil, a
// panel's plain inside): a renderer can fill it with that colour instead of
// reading and filtering every texel of it.
struct FlatRect {
    int x = 0, y = 0, w = 0, h = 0;  // pixels from the top-left; 0 × 0 when the picture has none
    bool found() const { return w > 0 && h > 0; }
};

// RGBA8 pixels, `width` × `height`, first row at the top. The box is grown
// from the picture's centre (its row first, then up and down while whole
// rows of that span keep the colour), so a plain picture framed by a border
// or a label at its edge is found whole. Only a box of at least a quarter of
// a large picture counts: a small one saves less than drawing it apart costs.
FlatRect measureFlat(const uint8_t* rgba, int width, int height);

}  // namespace stage
