#include "engine/io/PlainPng.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/io/PngUnfilter.h"

namespace stage {

namespace {

uint32_t bigEndian(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The signature, IHDR's head, its data and CRC.
constexpr size_t kStartBytes = 8 + 8 + 13 + 4;

// Whether the file starts as a picture of the one kind read here, of this size.
bool plainStart(const uint8_t* start, int width, int height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (width <= 0 || height <= 0) return false;
    if (std::memcmp(start, kSignature, 8) != 0) return false;
    if (bigEndian(start + 8) != 13 || std::memcmp(start + 12, "IHDR", 4) != 0) return false;
    const uint8_t* head = start + 16;
    // 8 bits a sample, RGBA, the one compression and filter method, not interlaced.
    return bigEndian(head) == uint32_t(width) && bigEndian(head + 4) == uint32_t(height) && head[8] == 8 &&
           head[9] == 6 && head[10] == 0 && head[11] == 0 && head[12] == 0;
}

// What a chunk's type says to the reader.
enum class Chunk { Pixels, End, Skipped, Unknown };

Chunk chunkOf(const uint8_t* type) {
    if (std::memcmp(type, "IDAT", 4) == 0) return Chunk::Pixels;
    if (std::memcmp(type, "IEND", 4) == 0) return Chunk::End;
    // A chunk that matters and is not known here stops the read.
    if ((type[0] & 0x20) == 0 && std::memcmp(type, "PLTE", 4) != 0) return Chunk::Unknown;
    return Chunk::Skipped;
}

// Unfiltered rows handed on one row late: the row's reader may change it
// (premultiply it), and the next row's filter needs it as it was.
class RowHandOver {
public:
    explicit RowHandOver(const std::function<void(int, uint8_t*)>* rowRead) : m_rowRead(rowRead) {}
    void unfiltered(int y, uint8_t* row) {
        if (m_rowRead && y > 0) (*m_rowRead)(y - 1, m_last);
        m_last = row;
    }
    void lastRow(int y) {
        if (m_rowRead) (*m_rowRead)(y, m_last);
    }

private:
    const std::function<void(int, uint8_t*)>* m_rowRead;
    uint8_t* m_last = nullptr;
};

// --- a row at a time --------------------------------------------------------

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

// Inflates the IDAT chunks' stream and hands each row on, unfiltered.
class RowInflater {
public:
    RowInflater(int width, int height, const std::function<uint8_t*(int)>& rowAt,
                const std::function<void(int, uint8_t*)>* rowRead)
        : m_rowBytes(size_t(width) * 4),
          m_height(height),
          m_rowAt(rowAt),
          m_handOver(rowRead),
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
            if (!unfilterPngRow(filtered[0], filtered + 1, m_y ? m_prior : m_above.data(), row, m_rowBytes))
                return false;
            m_handOver.unfiltered(m_y, row);
            m_prior = row;
        }
        if (whole()) m_handOver.lastRow(m_height - 1);
        nextBatch();
        return true;
    }

    const size_t m_rowBytes;
    const int m_height;
    const std::function<uint8_t*(int)>& m_rowAt;
    RowHandOver m_handOver;
    std::vector<uint8_t> m_batch;  // filtered rows, each after its filter byte
    std::vector<uint8_t> m_above;  // the zero row above the first
    const uint8_t* m_prior = nullptr;
    z_stream m_stream{};
    bool m_started = false;
    int m_y = 0, m_inBatch = 0;
};

// --- the whole picture at once ----------------------------------------------

// The whole file: the compressed art is small beside its pixels.
bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
    bytes.resize(size_t(size));
    return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

// Moves the IDAT chunks' data together at the file's start and gives its
// length: the deflate stream whole. 0 when the file is amiss.
size_t gatherStream(std::vector<uint8_t>& file) {
    size_t stream = 0;
    bool inPixels = false;
    for (size_t at = kStartBytes; file.size() - at >= 8;) {
        const uint32_t length = bigEndian(file.data() + at);
        const Chunk chunk = chunkOf(file.data() + at + 4);
        if (length > 0x7FFFFFFFu) return 0;
        if (chunk == Chunk::Unknown) return 0;
        // The pixels' chunks come one after another: the first other one ends them.
        if (chunk == Chunk::End || (inPixels && chunk != Chunk::Pixels)) break;
        if (file.size() - at - 8 < size_t(length) + 4) return 0;  // cut short
        if (chunk == Chunk::Pixels) {
            std::memmove(file.data() + stream, file.data() + at + 8, length);
            stream += length;
            inPixels = true;
        }
        at += 8 + size_t(length) + 4;
    }
    return stream;
}

// A zlib stream's two-byte head: deflate, no preset dictionary.
bool deflateHead(const uint8_t* head) {
    return (head[0] & 0x0F) == 8 && (head[1] & 0x20) == 0 && ((head[0] << 8) | head[1]) % 31 == 0;
}

}  // namespace

bool readPlainPng(const std::string& path, int width, int height, const std::function<uint8_t*(int y)>& rowAt,
                  const std::function<void(int y, uint8_t* rgba)>* rowRead) {
    if (width <= 0 || height <= 0) return false;
    FileReader file(path);
    uint8_t start[kStartBytes];
    if (!file.read(start, sizeof start) || !plainStart(start, width, height)) return false;
    RowInflater rows(width, height, rowAt, rowRead);
    if (!rows.start()) return false;
    std::vector<uint8_t> piece(32 * 1024);
    uint8_t head[8];
    while (!rows.whole() && file.read(head, sizeof head)) {
        const uint32_t length = bigEndian(head);
        const Chunk chunk = chunkOf(head + 4);
        if (length > 0x7FFFFFFFu) return false;
        if (chunk == Chunk::Pixels) {
            for (uint32_t left = length; left > 0;) {
                const size_t n = std::min<size_t>(left, piece.size());
                if (!file.read(piece.data(), n) || !rows.feed(piece.data(), n)) return false;
                left -= uint32_t(n);
            }
            if (!file.skip(4)) return false;  // its CRC
        } else if (chunk == Chunk::End) {
            break;
        } else if (chunk == Chunk::Unknown || !file.skip(size_t(length) + 4)) {
            return false;
        }
    }
    return rows.whole();
}

size_t plainPngWholeBytes(int width, int height) {
    return (size_t(width) * 4 + 1) * size_t(height);
}

bool readPlainPngWhole(const std::string& path, int width, int height, std::vector<uint8_t>& rgba,
                       const std::function<void(int y, uint8_t* rgba)>* rowRead) {
    std::vector<uint8_t> file;
    if (!readFile(path, file) || file.size() < kStartBytes || !plainStart(file.data(), width, height))
        return false;
    const size_t stream = gatherStream(file);
    if (stream < 2 || !deflateHead(file.data())) return false;
    // Inflated where the pixels go: each row's filter byte before it, so
    // the buffer holds a byte a row more than the pixels.
    const size_t rowBytes = size_t(width) * 4, filtered = plainPngWholeBytes(width, height);
    rgba.resize(filtered);
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) return false;
    size_t inflated = 0;
    // The raw deflate stream after the zlib head: its checksum is not checked.
    const libdeflate_result result = libdeflate_deflate_decompress(inflater, file.data() + 2, stream - 2,
                                                                   rgba.data(), filtered, &inflated);
    libdeflate_free_decompressor(inflater);
    std::vector<uint8_t>().swap(file);
    if (result != LIBDEFLATE_SUCCESS || inflated != filtered) return false;
    // Unfiltered in place, top to bottom: row y moves y + 1 bytes back.
    const std::vector<uint8_t> above(rowBytes, 0);
    RowHandOver handOver(rowRead);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = rgba.data() + size_t(y) * (rowBytes + 1);
        uint8_t* row = rgba.data() + size_t(y) * rowBytes;
        if (!unfilterPngRow(in[0], in + 1, y ? row - rowBytes : above.data(), row, rowBytes)) return false;
        handOver.unfiltered(y, row);
    }
    handOver.lastRow(height - 1);
    rgba.resize(rowBytes * size_t(height));
    return true;
}

}  // namespace stage
