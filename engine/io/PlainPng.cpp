#include "engine/io/PlainPng.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace stage {

namespace {

uint32_t bigEndian(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The file, read a piece at a time (a worker holds no more of it than that).
class FileReader {
public:
    explicit FileReader(const std::string& path) : m_file(std::fopen(path.c_str(), "rb")) {}
    ~FileReader() {
        if (m_file) std::fclose(m_file);
    }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    bool read(uint8_t* into, size_t n) { return m_file && std::fread(into, 1, n, m_file) == n; }
    bool skip(size_t n) { return m_file && std::fseek(m_file, long(n), SEEK_CUR) == 0; }

private:
    FILE* m_file;
};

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

// A PNG row of 4-byte pixels unfiltered: `in` the filtered bytes, `prior`
// the row above (unfiltered), `n` bytes. Sub, average and Paeth depend on the
// pixel to the left, so they go a pixel at a time; up goes 16 bytes at a time.
bool unfilter(int filter, const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    switch (filter) {
        case 0:
            std::memcpy(out, in, n);
            return true;
        case 1: {
            __m128i left = zero;
            for (size_t i = 0; i < n; i += 4) {
                left = _mm_add_epi8(left, loadPixel(in + i));
                storePixel(out + i, left);
            }
            return true;
        }
        case 2: {
            size_t i = 0;
            for (; i + 16 <= n; i += 16) {
                const __m128i sum =
                    _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sum);
            }
            for (; i < n; ++i) out[i] = uint8_t(in[i] + prior[i]);
            return true;
        }
        case 3: {
            // The mean rounded down: the rounded-up mean less the odd bit.
            const __m128i one = _mm_set1_epi8(1);
            __m128i left = zero;
            for (size_t i = 0; i < n; i += 4) {
                const __m128i up = loadPixel(prior + i);
                const __m128i mean =
                    _mm_sub_epi8(_mm_avg_epu8(left, up), _mm_and_si128(_mm_xor_si128(left, up), one));
                left = _mm_add_epi8(mean, loadPixel(in + i));
                storePixel(out + i, left);
            }
            return true;
        }
        case 4: {
            // In 16-bit lanes: a left, b above, c above-left; the predictor
            // is whichever is nearest a + b - c, a before b before c on ties.
            __m128i a = zero, c = zero;
            for (size_t i = 0; i < n; i += 4) {
                const __m128i b = _mm_unpacklo_epi8(loadPixel(prior + i), zero);
                __m128i pa = _mm_sub_epi16(b, c), pb = _mm_sub_epi16(a, c);
                __m128i pc = _mm_add_epi16(pa, pb);
                pa = _mm_max_epi16(pa, _mm_sub_epi16(zero, pa));
                pb = _mm_max_epi16(pb, _mm_sub_epi16(zero, pb));
                pc = _mm_max_epi16(pc, _mm_sub_epi16(zero, pc));
                const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
                const __m128i cOverB = _mm_cmpgt_epi16(pb, pc);
                const __m128i bOrC = _mm_or_si128(_mm_andnot_si128(cOverB, b), _mm_and_si128(cOverB, c));
                const __m128i predictor = _mm_or_si128(_mm_andnot_si128(notA, a), _mm_and_si128(notA, bOrC));
                const __m128i pixel = _mm_add_epi8(_mm_packus_epi16(predictor, zero), loadPixel(in + i));
                storePixel(out + i, pixel);
                a = _mm_unpacklo_epi8(pixel, zero);
                c = b;
            }
            return true;
        }
        default:
            return false;
    }
}

#else

bool unfilter(int filter, const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t n) {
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

// Inflates the IDAT chunks' stream and hands each row on, unfiltered.
class RowInflater {
public:
    RowInflater(int width, int height, const std::function<uint8_t*(int)>& rowAt,
                const std::function<void(int, uint8_t*)>* rowRead)
        : m_rowBytes(size_t(width) * 4),
          m_height(height),
          m_rowAt(rowAt),
          m_rowRead(rowRead),
          m_batch(kBatchRows * (m_rowBytes + 1)),
          m_above(m_rowBytes, 0) {}
    ~RowInflater() {
        if (m_started) inflateEnd(&m_stream);
    }
    RowInflater(const RowInflater&) = delete;
    RowInflater& operator=(const RowInflater&) = delete;

    bool start() {
        m_started = inflateInit(&m_stream) == Z_OK;
        // The stream's own checksum is not checked (nor computed).
        if (m_started) inflateValidate(&m_stream, 0);
        nextBatch();
        return m_started;
    }
    // One IDAT chunk's bytes; false when the stream is broken.
    bool feed(const uint8_t* data, size_t size) {
        m_stream.next_in = const_cast<Bytef*>(data);
        m_stream.avail_in = uInt(size);
        while (m_stream.avail_in > 0 && m_y < m_height) {
            const int status = inflate(&m_stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return false;
            if (m_stream.avail_out == 0 && !unfilterBatch()) return false;
            if (status == Z_STREAM_END) break;
            if (status == Z_BUF_ERROR && m_stream.avail_out != 0) break;  // needs the next chunk
        }
        return true;
    }
    bool whole() const { return m_y == m_height; }

private:
    static constexpr int kBatchRows = 16;

    void nextBatch() {
        m_inBatch = std::min(kBatchRows, m_height - m_y);
        m_stream.next_out = m_batch.data();
        m_stream.avail_out = uInt(size_t(m_inBatch) * (m_rowBytes + 1));
    }
    bool unfilterBatch() {
        for (int k = 0; k < m_inBatch; ++k, ++m_y) {
            const uint8_t* filtered = m_batch.data() + size_t(k) * (m_rowBytes + 1);
            uint8_t* row = m_rowAt(m_y);
            if (!unfilter(filtered[0], filtered + 1, m_y ? m_prior : m_above.data(), row, m_rowBytes))
                return false;
            // The row above is handed on only now: its reader may change it
            // (premultiply it), and this row's filter needed it as it was.
            if (m_rowRead && m_y > 0) (*m_rowRead)(m_y - 1, m_prior);
            m_prior = row;
        }
        if (m_rowRead && whole()) (*m_rowRead)(m_height - 1, m_prior);
        nextBatch();
        return true;
    }

    const size_t m_rowBytes;
    const int m_height;
    const std::function<uint8_t*(int)>& m_rowAt;
    const std::function<void(int, uint8_t*)>* m_rowRead;
    std::vector<uint8_t> m_batch;  // filtered rows, each after its filter byte
    std::vector<uint8_t> m_above;  // the zero row above the first
    uint8_t* m_prior = nullptr;
    z_stream m_stream{};
    bool m_started = false;
    int m_y = 0, m_inBatch = 0;
};

}  // namespace

bool readPlainPng(const std::string& path, int width, int height, const std::function<uint8_t*(int y)>& rowAt,
                  const std::function<void(int y, uint8_t* rgba)>* rowRead) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (width <= 0 || height <= 0) return false;
    FileReader file(path);
    uint8_t start[8 + 8 + 13 + 4];  // signature, IHDR's head, its data and CRC
    if (!file.read(start, sizeof start) || std::memcmp(start, kSignature, 8) != 0) return false;
    if (bigEndian(start + 8) != 13 || std::memcmp(start + 12, "IHDR", 4) != 0) return false;
    const uint8_t* head = start + 16;
    // 8 bits a sample, RGBA, the one compression and filter method, not interlaced.
    if (bigEndian(head) != uint32_t(width) || bigEndian(head + 4) != uint32_t(height) || head[8] != 8 ||
        head[9] != 6 || head[10] != 0 || head[11] != 0 || head[12] != 0)
        return false;
    RowInflater rows(width, height, rowAt, rowRead);
    if (!rows.start()) return false;
    std::vector<uint8_t> piece(32 * 1024);
    uint8_t chunk[8];
    while (!rows.whole() && file.read(chunk, sizeof chunk)) {
        const uint32_t length = bigEndian(chunk);
        const uint8_t* type = chunk + 4;
        if (length > 0x7FFFFFFFu) return false;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            for (uint32_t left = length; left > 0;) {
                const size_t n = std::min<size_t>(left, piece.size());
                if (!file.read(piece.data(), n) || !rows.feed(piece.data(), n)) return false;
                left -= uint32_t(n);
            }
            if (!file.skip(4)) return false;  // its CRC
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        } else if ((type[0] & 0x20) == 0 && std::memcmp(type, "PLTE", 4) != 0) {
            return false;  // a chunk that matters and is not known here
        } else if (!file.skip(size_t(length) + 4)) {
            return false;
        }
    }
    return rows.whole();
}

}  // namespace stage
