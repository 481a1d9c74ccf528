#pragma once
#include <cstdint>
#include <vector>

namespace stage {

// A picture made smaller by averaging: each stored pixel is the mean of the
// part of the picture it covers (a box filter, weighted by how much of each
// pixel falls inside), so a picture stored at the scale it is shown at looks
// as it would drawn whole and filtered. The pixels must be premultiplied
// (colours times alpha), or the colours of transparent pixels would bleed
// into their neighbours at edges. RGBA8, first row at the top; `newWidth` and
// `newHeight` no larger than the picture and at least 1; the result holds
// newWidth × newHeight pixels.
std::vector<uint8_t> shrinkPicture(const std::vector<uint8_t>& rgba, int width, int height, int newWidth,
                                   int newHeight);

// The same across rows alone, one row at a time (for pictures read row by
// row, never held whole): `width` pixels in, `newWidth` out, as shrinkPicture.
class RowShrink {
public:
    RowShrink(int width, int newWidth);
    void operator()(const uint8_t* in, uint8_t* out) const;
    int newWidth() const { return int(m_taps.size()); }

    // How much of each source pixel one stored pixel takes.
    struct Taps {
        int first = 0;
        std::vector<uint32_t> weights;  // in 1/65536ths; those of one stored pixel add up to 65536
    };

private:
    std::vector<Taps> m_taps;
};

// The side a picture of `side` pixels is stored at for `scale` (0 < scale
// <= 1): rounded, at least one pixel; the whole side for a scale of 1 or more.
int shrunkSide(int side, float scale);

}  // namespace stage
