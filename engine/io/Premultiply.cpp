#include "engine/io/Premultiply.h"

#include <bit>
#include <cstring>

namespace stage {

namespace {

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

// One pixel as a word, R in the low byte. Red and blue are multiplied side by
// side in 16-bit lanes (c × a + 128 never carries into the next lane), and
// (x + (x >> 8)) >> 8 divides by 255 exactly rounded for every byte pair.
inline uint32_t multiplied(uint32_t px) {
    const uint32_t a = px >> 24;
    uint32_t rb = (px & 0x00FF00FFu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = ((px >> 8) & 0xFFu) * a + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return rb | (g << 8) | (a << 24);
}

}  // namespace

void premultiplyAlpha(uint8_t* rgba, size_t count) {
    // Blocks of a fixed length vectorise at the default optimisation level.
    constexpr size_t kBlock = 16;
    size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        uint32_t block[kBlock];
        std::memcpy(block, rgba + i * 4, sizeof block);
        for (uint32_t& px : block) px = multiplied(px);
        std::memcpy(rgba + i * 4, block, sizeof block);
    }
    for (; i < count; ++i) {
        uint32_t px;
        std::memcpy(&px, rgba + i * 4, 4);
        px = multiplied(px);
        std::memcpy(rgba + i * 4, &px, 4);
    }
}

}  // namespace stage
