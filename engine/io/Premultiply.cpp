#include "engine/io/Premultiply.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    size_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes, the same arithmetic as
    // `multiplied`; the compiler does not find this by itself (the word
    // form above ran at a quarter of the speed).
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80);
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    const auto times = [&](__m128i c) {
        // Each pixel's alpha into its four lanes.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(c, a), half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        uint8_t* p = rgba + i * 4;
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Four opaque pixels stay as they are and four clear ones become
        // zero: most of the art is one or the other.
        const __m128i alphas = _mm_and_si128(px, alpha);
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alpha));
        if (opaque == 0xFFFF) continue;
        if (opaque == 0 && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), zero);
            continue;
        }
        const __m128i colours =
            _mm_packus_epi16(times(_mm_unpacklo_epi8(px, zero)), times(_mm_unpackhi_epi8(px, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                         _mm_or_si128(_mm_andnot_si128(alpha, colours), _mm_and_si128(alpha, px)));
    }
#endif
    for (; i < count; ++i) {
        uint32_t px;
        std::memcpy(&px, rgba + i * 4, 4);
        px = multiplied(px);
        std::memcpy(rgba + i * 4, &px, 4);
    }
}

}  // namespace stage
