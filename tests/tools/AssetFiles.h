/*
 * Reads only headers from bytes held in a string and decodes no pixels or samples. A file that
 * cannot be opened comes back from readAll as an empty string, which the other two functions turn
 * into false and 0.
 */
#pragma once
// Small readers the asset tests share: PNG size, MP3 length, whole files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace assetfiles {

inline std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Width and height from a PNG's IHDR; false when it is not a PNG.
inline bool pngSize(const std::string& data, int& w, int& h) {
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature, chunk length, chunk type and two sizes take 8 + 4 + 4 + 4 + 4 = 24 bytes, so
    // the reads at 16 and 20 stay in bounds.
    if (data.size() < 24 || data.compare(0, 8, reinterpret_cast<const char*>(kSig), 8) != 0) return false;
    if (data.compare(12, 4, "IHDR") != 0) return false;
    auto be = [&](size_t at) {
        return static_cast<int>(
            static_cast<unsigned char>(data[at]) << 24 | static_cast<unsigned char>(data[at + 1]) << 16 |
            static_cast<unsigned char>(data[at + 2]) << 8 | static_cast<unsigned char>(data[at + 3]));
    };
    w = be(16);
    h = be(20);
    return w > 0 && h > 0;
}

// Seconds of MPEG audio found by walking its frames; 0 when the data has none.
inline double mp3Seconds(const std::string& d, int* frames = nullptr) {
    static const int kRate[4][3] = {
        {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    static const int kBitV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kBitV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    size_t i = 0;
    if (d.size() > 10 && d.compare(0, 3, "ID3") == 0) {
        // The tag size has seven bits per byte and leaves out the 10-byte header: size bytes 0, 0,
        // 2, 1 give 257, so the frames start at 267.
        i = 10 + ((d[6] & 0x7f) << 21 | (d[7] & 0x7f) << 14 | (d[8] & 0x7f) << 7 | (d[9] & 0x7f));
    }
    int n = 0;
    double seconds = 0;
    while (i + 4 <= d.size()) {
        auto b = [&](size_t k) { return static_cast<unsigned char>(d[i + k]); };
        if (b(0) != 0xFF || (b(1) & 0xE0) != 0xE0) break;
        int version = (b(1) >> 3) & 3, layer = (b(1) >> 1) & 3, bitIndex = b(2) >> 4,
            rateIndex = (b(2) >> 2) & 3;
        // Refuses reserved values before the tables are used, as their zero entries would give a
        // division by zero or a frame with no usable length.
        if (version == 1 || layer != 1 || bitIndex == 0 || bitIndex == 15 || rateIndex == 3) break;
        int rate = kRate[version][rateIndex];
        bool v1 = version == 3;
        int bitrate = (v1 ? kBitV1 : kBitV2)[bitIndex] * 1000;
        // At 128 kbit/s and 44100 Hz, 144 * 128000 / 44100 gives 417 bytes, or 418 with padding.
        int length = (v1 ? 144 : 72) * bitrate / rate + ((b(2) >> 1) & 1);
        if (length < 4) break;
        seconds += (v1 ? 1152.0 : 576.0) / rate;
        ++n;
        i += static_cast<size_t>(length);
    }
    if (frames) *frames = n;
    return seconds;
}

}  // namespace assetfiles
