/*
 * Shrinks RGBA8 pictures by area averaging, in fixed-point integer arithmetic. tapsFor works out
 * once, for a pair of lengths, which source pixels each stored pixel covers and with what weights;
 * shrinkLines then applies that table to any set of lines, rows or columns alike, by way of byte
 * strides. shrinkPicture runs it across the rows and then down the columns, while RowShrink keeps
 * the table so that rows can be fed singly.
 */
#include "engine/io/PictureShrink.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

using Taps = RowShrink::Taps;

constexpr uint32_t kOne = 65536;

// Shrinking 5 pixels to 2 gives a step of 2.5: the first stored pixel takes pixels 0 to 2 with
// weights 26214, 26215 and 13107, and the second starts at pixel 2 again.
std::vector<Taps> tapsFor(int from, int to) {
    std::vector<Taps> taps(static_cast<size_t>(to));
    const double step = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        const double lo = i * step, hi = (i + 1) * step;
        Taps& t = taps[size_t(i)];
        t.first = int(std::floor(lo));
        // The cap keeps a rounded-up hi from reaching past the last source pixel.
        const int last = std::min(from - 1, int(std::ceil(hi)) - 1);
        // Weights as differences of rounded running fractions: never
        // negative, and their sum is exactly one.
        auto upTo = [&](double p) {
            return uint32_t(std::lround(std::clamp((p - lo) / step, 0.0, 1.0) * kOne));
        };
        for (int j = t.first; j <= last; ++j)
            t.weights.push_back(upTo(std::min(hi, double(j + 1))) - upTo(std::max(lo, double(j))));
        if (t.weights.empty())
            t.weights.push_back(kOne);
        else
            t.weights.back() += kOne - upTo(std::min(hi, double(last + 1)));
    }
    return taps;
}

// `count` lines of `length` pixels → `count` lines of `taps.size()` pixels;
// pixels along a line are `along` bytes apart, lines `across` bytes apart
// (rows: 4 and the row's size; columns the other way round).
void shrinkLines(const uint8_t* src, size_t srcAlong, size_t srcAcross, uint8_t* dst, size_t dstAlong,
                 size_t dstAcross, int count, const std::vector<Taps>& taps) {
    for (int line = 0; line < count; ++line) {
        const uint8_t* in = src + size_t(line) * srcAcross;
        uint8_t* out = dst + size_t(line) * dstAcross;
        for (size_t i = 0; i < taps.size(); ++i) {
            const Taps& t = taps[i];
            // Starting at one half makes the shift below round to nearest. The largest sum, 255 *
            // 65536 + 32768, fits in 32 bits.
            uint32_t sum[4] = {kOne / 2, kOne / 2, kOne / 2, kOne / 2};
            const uint8_t* p = in + size_t(t.first) * srcAlong;
            for (uint32_t w : t.weights) {
                for (int c = 0; c < 4; ++c) sum[c] += p[c] * w;
                p += srcAlong;
            }
            uint8_t* q = out + i * dstAlong;
            for (int c = 0; c < 4; ++c) q[c] = uint8_t(sum[c] >> 16);
        }
    }
}

}  // namespace

RowShrink::RowShrink(int width, int newWidth) : m_taps(tapsFor(width, std::clamp(newWidth, 1, width))) {}

// The strides between lines are 0 because there is just one line.
void RowShrink::operator()(const uint8_t* in, uint8_t* out) const {
    shrinkLines(in, 4, 0, out, 4, 0, 1, m_taps);
}

int shrunkSide(int side, float scale) {
    // Written as a negation so that a NaN scale also keeps the whole side.
    if (!(scale < 1.0f)) return side;
    const int shrunk = std::max(1, int(std::lround(double(side) * double(scale))));
    return std::min(side, shrunk);
}

std::vector<uint8_t> shrinkPicture(const std::vector<uint8_t>& rgba, int width, int height, int newWidth,
                                   int newHeight) {
    // Width and height must be at least 1, as std::clamp needs its bounds in order.
    newWidth = std::clamp(newWidth, 1, width);
    newHeight = std::clamp(newHeight, 1, height);
    // Across the rows first, then down the columns of the narrower picture.
    std::vector<uint8_t> narrow;
    const std::vector<uint8_t>* rows = &rgba;
    if (newWidth < width) {
        narrow.resize(size_t(newWidth) * size_t(height) * 4);
        shrinkLines(rgba.data(), 4, size_t(width) * 4, narrow.data(), 4, size_t(newWidth) * 4, height,
                    tapsFor(width, newWidth));
        rows = &narrow;
    }
    if (newHeight == height) return rows == &narrow ? narrow : rgba;
    std::vector<uint8_t> out(size_t(newWidth) * size_t(newHeight) * 4);
    const size_t row = size_t(newWidth) * 4;
    // Here a line is a column: its pixels lie a row apart, and neighbouring columns 4 bytes apart.
    shrinkLines(rows->data(), row, 4, out.data(), row, 4, newWidth, tapsFor(height, newHeight));
    return out;
}

}  // namespace stage
