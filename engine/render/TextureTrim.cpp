#include "engine/render/TextureTrim.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace stage {

namespace {

// The alpha byte of a pixel read as one 32-bit word, on either byte order.
uint8_t alphaOf(uint32_t word) {
    uint8_t bytes[4];
    std::memcpy(bytes, &word, 4);
    return bytes[3];
}

}  // namespace

AlphaExtent measureAlpha(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return {};
    AlphaMeasure measure(width);
    for (int y = 0; y < height; ++y) measure.addRow(y, rgba + size_t(y) * size_t(width) * 4);
    return measure.result();
}

void AlphaMeasure::addRow(int y, const uint8_t* row) {
    if (m_width <= 0) return;
    // The row whole in one pass of word-wide AND and OR: all opaque when
    // every alpha has all bits, visible when any has one.
    uint32_t rowAll = ~0u, rowAny = 0;
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time (the compiler leaves the word loop as it is).
    __m128i all = _mm_set1_epi32(-1), any = _mm_setzero_si128();
    for (; x + 4 <= m_width; x += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + size_t(x) * 4));
        all = _mm_and_si128(all, four);
        any = _mm_or_si128(any, four);
    }
    all = _mm_and_si128(all, _mm_shuffle_epi32(all, 0x4E));
    any = _mm_or_si128(any, _mm_shuffle_epi32(any, 0x4E));
    rowAll = uint32_t(_mm_cvtsi128_si32(_mm_and_si128(all, _mm_shuffle_epi32(all, 0xB1))));
    rowAny = uint32_t(_mm_cvtsi128_si32(_mm_or_si128(any, _mm_shuffle_epi32(any, 0xB1))));
#endif
    for (; x < m_width; ++x) {
        uint32_t px;
        std::memcpy(&px, row + size_t(x) * 4, 4);
        rowAll &= px;
        rowAny |= px;
    }
    m_all &= rowAll;
    if (alphaOf(rowAny) == 0) return;
    // Then only its ends are searched, and only as far as they could widen
    // the box found so far.
    if (m_maxX < 0) {
        int first = 0, last = m_width - 1;
        while (row[size_t(first) * 4 + 3] == 0) ++first;
        while (row[size_t(last) * 4 + 3] == 0) --last;
        m_minX = first;
        m_maxX = last;
    } else {
        for (int first = 0; first < m_minX; ++first)
            if (row[size_t(first) * 4 + 3] != 0) {
                m_minX = first;
                break;
            }
        for (int last = m_width - 1; last > m_maxX; --last)
            if (row[size_t(last) * 4 + 3] != 0) {
                m_maxX = last;
                break;
            }
    }
    if (m_minY < 0) m_minY = y;
    m_maxY = y;
}

AlphaExtent AlphaMeasure::result() const {
    AlphaExtent e;
    if (m_width <= 0) return e;
    e.opaque = alphaOf(m_all) == 255;
    if (m_maxX < 0) return e;
    e.x = m_minX;
    e.y = m_minY;
    e.w = m_maxX - m_minX + 1;
    e.h = m_maxY - m_minY + 1;
    return e;
}

TrimRect trimRect(const AlphaExtent& extent, int width, int height) {
    TrimRect whole{0, 0, width, height, false};
    if (!extent.visible() || (width < kTrimMinSide && height < kTrimMinSide)) return whole;
    int x0 = std::max(0, extent.x - 1), y0 = std::max(0, extent.y - 1);
    int x1 = std::min(width, extent.x + extent.w + 1), y1 = std::min(height, extent.y + extent.h + 1);
    long kept = long(x1 - x0) * long(y1 - y0), all = long(width) * long(height);
    if ((all - kept) * 8 < all) return whole;
    return {x0, y0, x1 - x0, y1 - y0, true};
}

}  // namespace stage
