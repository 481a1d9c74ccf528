#include "tests/support/FlatPng.h"

#include <zlib.h>

#include <cstdint>

namespace {

// --- deflate with the fixed codes --------------------------------------------

// Bits go out least significant first; Huffman codes are sent from their top bit.
class BitWriter {
public:
    void put(uint32_t bits, int count) {
        m_acc |= bits << m_count;
        m_count += count;
        while (m_count >= 8) {
            m_out.push_back(char(m_acc & 0xff));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    void code(uint32_t code, int length) {
        uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed = (reversed << 1) | ((code >> i) & 1);
        put(reversed, length);
    }
    size_t bytes() const { return m_out.size(); }
    std::string bytesSince(size_t from) const { return m_out.substr(from); }
    // Bytes written again, for bits that came out as these bytes and left the same bits pending.
    void repeat(const std::string& bytes) { m_out += bytes; }
    std::string finish() {
        if (m_count > 0) m_out.push_back(char(m_acc & 0xff));
        m_acc = 0;
        m_count = 0;
        return std::move(m_out);
    }

private:
    std::string m_out;
    uint32_t m_acc = 0;
    int m_count = 0;
};

constexpr int kLongestMatch = 258;
constexpr int kWindow = 32768;

void literal(BitWriter& bits, unsigned char v) {
    if (v < 144)
        bits.code(0x30 + v, 8);
    else
        bits.code(0x190 + (v - 144), 9);
}

// A copy of the 258 bytes that begin `distance` bytes back.
void longestMatch(BitWriter& bits, int distance) {
    static constexpr int kBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                      33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                      1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    bits.code(0xc0 + (285 - 280), 8);  // length 258
    int c = 29;
    while (kBase[c] > distance) --c;
    bits.code(uint32_t(c), 5);
    if (c >= 4) bits.put(uint32_t(distance - kBase[c]), (c - 2) / 2);
}

// `count` such copies. Eight of them fill a whole number of bytes, so past the
// first eight (which finish the bits written before them) every eight are the
// same bytes again.
void longestMatches(BitWriter& bits, int distance, int64_t count) {
    for (int i = 0; i < 8 && count > 0; ++i, --count) longestMatch(bits, distance);
    if (count >= 8) {
        const size_t from = bits.bytes();
        for (int i = 0; i < 8; ++i) longestMatch(bits, distance);
        const std::string eight = bits.bytesSince(from);
        for (count -= 8; count >= 8; count -= 8) bits.repeat(eight);
    }
    for (; count > 0; --count) longestMatch(bits, distance);
}

// One row from scratch: its filter byte, one pixel byte, and the rest copied from the byte before.
void rowFromScratch(BitWriter& bits, int rowBytes, unsigned char value) {
    literal(bits, 0);
    literal(bits, value);
    const int copies = (rowBytes - 2) / kLongestMatch;
    longestMatches(bits, 1, copies);
    for (int done = 2 + copies * kLongestMatch; done < rowBytes; ++done) literal(bits, value);
}

std::string deflateRows(int rowBytes, int height, unsigned char value) {
    BitWriter bits;
    bits.put(1, 1);  // the last block
    bits.put(1, 2);  // fixed codes
    rowFromScratch(bits, rowBytes, value);
    if (rowBytes <= kWindow) {
        // Every later byte is the byte one row back.
        const int64_t total = int64_t(rowBytes) * height;
        const int64_t copies = (total - rowBytes) / kLongestMatch;
        longestMatches(bits, rowBytes, copies);
        for (int64_t done = rowBytes + copies * kLongestMatch; done < total; ++done)
            literal(bits, done % rowBytes == 0 ? 0 : value);
    } else {
        for (int y = 1; y < height; ++y) rowFromScratch(bits, rowBytes, value);
    }
    bits.code(0, 7);  // end of block
    return bits.finish();
}

// --- the PNG file ------------------------------------------------------------

void bigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xff));
}

void chunk(std::string& png, const char* type, const std::string& data) {
    std::string body = std::string(type, 4) + data;
    bigEndian(png, uint32_t(data.size()));
    png += body;
    bigEndian(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

}  // namespace

std::string flatPng(int width, int height, unsigned char value) {
    if (width <= 0 || height <= 0) return {};
    const int rowBytes = 1 + width * 4;  // filter byte "none", then RGBA

    std::string header;
    bigEndian(header, uint32_t(width));
    bigEndian(header, uint32_t(height));
    header +=
        std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter choice, not interlaced

    const std::string row = char(0) + std::string(size_t(rowBytes - 1), char(value));
    const uLong rowSum = adler32(1, reinterpret_cast<const Bytef*>(row.data()), uInt(row.size()));
    uLong sum = rowSum;
    for (int y = 1; y < height; ++y) sum = adler32_combine(sum, rowSum, z_off_t(rowBytes));
    std::string stream = "\x78\x01";  // deflate, 32 KB window
    stream += deflateRows(rowBytes, height, value);
    bigEndian(stream, uint32_t(sum));

    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", stream);
    chunk(png, "IEND", {});
    return png;
}
