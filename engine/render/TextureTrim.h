#pragma once
#include <cstdint>

#include "engine/render/FlatArea.h"

namespace stage {

// What a renderer learns from a picture's alpha when it uploads it: the box
// of its pixels that are not fully transparent, and whether every pixel is
// fully opaque (such a picture can be drawn without blending).
struct AlphaExtent {
    int x = 0, y = 0, w = 0, h = 0;  // pixels from the top-left; 0 × 0 when nothing is visible
    bool opaque = false;
    FlatRect flat = {};  // measured beside it (measureFlat) where the picture is decoded
    bool visible() const { return w > 0 && h > 0; }
};

// RGBA8 pixels, `width` × `height`, first row at the top.
AlphaExtent measureAlpha(const uint8_t* rgba, int width, int height);

// The same measure a row at a time, top to bottom, for a reader that has
// each row while it is still in the cache (a decode).
class AlphaMeasure {
public:
    explicit AlphaMeasure(int width) : m_width(width) {}
    void addRow(int y, const uint8_t* rgba);
    AlphaExtent result() const;

private:
    int m_width;
    int m_minX = 0, m_maxX = -1, m_minY = -1, m_maxY = -1;
    uint32_t m_all = ~0u;
};

// Pictures this wide or high are large: worth cutting to what they show.
inline constexpr int kTrimMinSide = 256;

// The part of a picture a renderer keeps: the visible box widened by one
// transparent pixel on every side where the picture has one, so that linear
// filtering along the cut reads the same neighbours as in the whole picture.
// The whole picture when it is small, fully transparent or when the cut
// would save less than an eighth of its pixels.
struct TrimRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool trimmed = false;
};
TrimRect trimRect(const AlphaExtent& extent, int width, int height);

}  // namespace stage
