#include "engine/io/PngUnfilter.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace stage {

namespace {

#if defined(__SSE2__)

// One pixel in the low lanes of a vector, and back.
__m128i loadPixel(const uint8_t* p) {
    int v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

void storePixel(uint8_t* p, __m128i x) {
    const int v = _mm_cvtsi128_si32(x);
    std::memcpy(p, &v, 4);
}

__m128i load16(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void store16(uint8_t* p, __m128i x) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
}

// Four pixels of a sub row: each the sum of its filtered bytes and all those
// to its left in the four (in two shifted adds), plus `left`, the pixel
// before them in every lane.
__m128i subFour(__m128i filtered, __m128i left) {
    filtered = _mm_add_epi8(filtered, _mm_slli_si128(filtered, 4));
    filtered = _mm_add_epi8(filtered, _mm_slli_si128(filtered, 8));
    return _mm_add_epi8(filtered, left);
}

// The last of four pixels in every lane.
__m128i lastOfFour(__m128i x) {
    return _mm_shuffle_epi32(x, 0xFF);
}

// One Paeth pixel, in 16-bit lanes: a left, b above, c above-left; the
// predictor is whichever is nearest a + b - c, a before b before c on ties.
// `a` and `c` move on to the next pixel.
[[gnu::always_inline]] inline void paethPixel(const uint8_t* in, const uint8_t* prior, uint8_t* out,
                                              __m128i& a, __m128i& c) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i b = _mm_unpacklo_epi8(loadPixel(prior), zero);
    __m128i pa = _mm_sub_epi16(b, c), pb = _mm_sub_epi16(a, c);
    __m128i pc = _mm_add_epi16(pa, pb);
    pa = _mm_max_epi16(pa, _mm_sub_epi16(zero, pa));
    pb = _mm_max_epi16(pb, _mm_sub_epi16(zero, pb));
    pc = _mm_max_epi16(pc, _mm_sub_epi16(zero, pc));
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i cOverB = _mm_cmpgt_epi16(pb, pc);
    const __m128i bOrC = _mm_or_si128(_mm_andnot_si128(cOverB, b), _mm_and_si128(cOverB, c));
    const __m128i predictor = _mm_or_si128(_mm_andnot_si128(notA, a), _mm_and_si128(notA, bOrC));
    const __m128i pixel = _mm_add_epi8(_mm_packus_epi16(predictor, zero), loadPixel(in));
    storePixel(out, pixel);
    a = _mm_unpacklo_epi8(pixel, zero);
    c = b;
}

// A PNG row of 4-byte pixels unfiltered: `in` the filtered bytes, `prior`
// the row above (unfiltered), `n` bytes. Up goes 16 bytes at a time, and so
// does sub (a running sum). Average and Paeth depend on the pixel to the
// left through a comparison, so they go a pixel at a time, except where the
// row above repeats each pixel (the wide empty or flat parts of most art):
// there Paeth's above and above-left tie, it predicts from the left alone,
// and four pixels go at once as in sub.
bool unfilterRow(int filter, const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    switch (filter) {
        case 0:
            std::memmove(out, in, n);
            return true;
        case 1: {
            __m128i left = zero;
            for (; i + 16 <= n; i += 16) {
                const __m128i four = subFour(load16(in + i), left);
                store16(out + i, four);
                left = lastOfFour(four);
            }
            for (; i < n; i += 4) {
                left = _mm_add_epi8(left, loadPixel(in + i));
                storePixel(out + i, left);
            }
            return true;
        }
        case 2: {
            for (; i + 16 <= n; i += 16) store16(out + i, _mm_add_epi8(load16(in + i), load16(prior + i)));
            for (; i < n; ++i) out[i] = uint8_t(in[i] + prior[i]);
            return true;
        }
        case 3: {
            // The mean rounded down: the rounded-up mean less the odd bit.
            const __m128i one = _mm_set1_epi8(1);
            __m128i left = zero;
            for (; i < n; i += 4) {
                const __m128i up = loadPixel(prior + i);
                const __m128i mean =
                    _mm_sub_epi8(_mm_avg_epu8(left, up), _mm_and_si128(_mm_xor_si128(left, up), one));
                left = _mm_add_epi8(mean, loadPixel(in + i));
                storePixel(out + i, left);
            }
            return true;
        }
        case 4: {
            __m128i a = zero, c = zero;
            for (; i + 16 <= n; i += 16) {
                const __m128i above = load16(prior + i);
                // The first pixel's above-left is outside the row: zero.
                const __m128i aboveLeft = i ? load16(prior + i - 4) : _mm_slli_si128(above, 4);
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(above, aboveLeft)) == 0xFFFF) {
                    const __m128i left = _mm_shuffle_epi32(_mm_packus_epi16(a, zero), 0);
                    const __m128i four = subFour(load16(in + i), left);
                    store16(out + i, four);
                    a = _mm_unpacklo_epi8(_mm_srli_si128(four, 12), zero);
                    c = _mm_unpacklo_epi8(_mm_srli_si128(above, 12), zero);
                    continue;
                }
                for (size_t k = 0; k < 16; k += 4) paethPixel(in + i + k, prior + i + k, out + i + k, a, c);
            }
            for (; i < n; i += 4) paethPixel(in + i, prior + i, out + i, a, c);
            return true;
        }
        default:
            return false;
    }
}

#else

bool unfilterRow(int filter, const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const int a = i >= 4 ? out[i - 4] : 0, b = prior[i], c = i >= 4 ? prior[i - 4] : 0;
        int predictor = 0;
        switch (filter) {
            case 0:
                break;
            case 1:
                predictor = a;
                break;
            case 2:
                predictor = b;
                break;
            case 3:
                predictor = (a + b) / 2;
                break;
            case 4: {
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                break;
            }
            default:
                return false;
        }
        out[i] = uint8_t(in[i] + predictor);
    }
    return true;
}

#endif

}  // namespace

bool unfilterPngRow(int filter, const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t n) {
    return unfilterRow(filter, in, prior, out, n);
}

}  // namespace stage
