/*
 * Unpacks embedded image text in stages: base64 to bytes, a gzip or zlib wrapper to the image
 * file, the file to RGBA pixels, the pixels to a texture. The claimed dimensions are checked
 * before the pixels are decoded, and a stage that fails leads to one log line and a null result.
 * Results live in function-local statics, a map keyed by file name and one generated dot, so
 * callers borrow the pointers.
 */
#include "engine/scene/ParticleTexture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/core/Ref.h"
#include "engine/io/Texture2D.h"

namespace stage {

namespace {

// An embedded image larger than this is not a particle: the packed file once
// unpacked, and its pixels once decoded.
constexpr size_t kMaxInflated = 16u << 20;
// At four bytes a pixel this is exactly 4096 x 4096; that size passes this limit because the test
// is a strict greater-than.
constexpr size_t kMaxPixelBytes = 64u << 20;

// Collects six bits a character and emits a byte once eight are there. For "TWFu", T and W give 19
// * 64 + 22 = 1238 in twelve bits; shifted right by 4 that is 77, and four bits wait for the next
// character. The standard and the URL-safe alphabets both work. On failure `out` may already hold
// some bytes.
bool decodeBase64(const std::string& text, std::vector<uint8_t>& out) {
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+' || c == '-') return 62;
        if (c == '/' || c == '_') return 63;
        return -1;
    };
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        int v = sextet(c);
        if (v < 0) return false;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
        }
    }
    return !out.empty();
}

// Inflates raw deflate data (parseHeader false) or a zlib stream, growing the
// output until it fits or passes the limit.
bool inflate(const uint8_t* data, size_t size, bool zlibHeader, std::vector<uint8_t>& out) {
    // Tries 256 KB, 1 MB, 4 MB and 16 MB. The decoder returns a negative number for a short buffer
    // and for corrupt data alike, so broken input goes through all four before failing.
    for (size_t capacity = 256u << 10; capacity <= kMaxInflated; capacity *= 4) {
        out.resize(capacity);
        auto* dst = reinterpret_cast<char*>(out.data());
        auto* src = reinterpret_cast<const char*>(data);
        int n = zlibHeader ? stbi_zlib_decode_buffer(dst, int(capacity), src, int(size))
                           : stbi_zlib_decode_noheader_buffer(dst, int(capacity), src, int(size));
        if (n >= 0) {
            out.resize(static_cast<size_t>(n));
            return true;
        }
    }
    return false;
}

// The deflate data of a gzip member, past its header.
bool gzipPayload(const std::vector<uint8_t>& in, size_t& offset) {
    // 18 bytes are the fixed ten-byte header plus the eight-byte trailer; the 8 names deflate as
    // the method.
    if (in.size() < 18 || in[0] != 0x1f || in[1] != 0x8b || in[2] != 8) return false;
    uint8_t flags = in[3];
    size_t at = 10;
    if (flags & 4) {  // extra field
        if (at + 2 > in.size()) return false;
        // The length is little-endian: bytes 4, 0 move `at` from 10 to 16.
        at += 2 + (in[at] | (in[at + 1] << 8));
    }
    for (uint8_t bit : {uint8_t(8), uint8_t(16)}) {  // file name, comment: zero-terminated
        if (!(flags & bit)) continue;
        while (at < in.size() && in[at] != 0) ++at;
        // Steps over the terminator. If there was none, `at` ends up beyond the data and the last
        // bounds check refuses the member.
        ++at;
    }
    if (flags & 2) at += 2;  // header checksum
    if (at >= in.size()) return false;
    offset = at;
    return true;
}

Texture2D* decode(const std::string& base64, const std::string& fileName) {
    std::vector<uint8_t> packed, image;
    if (!decodeBase64(base64, packed)) {
        logError("particle image data is not base64", fileName);
        return nullptr;
    }
    size_t offset = 0;
    bool ok;
    if (gzipPayload(packed, offset))
        ok = inflate(packed.data() + offset, packed.size() - offset, false, image);
    else if (packed.size() > 2 && packed[0] == 0x78)
        ok = inflate(packed.data(), packed.size(), true, image);
    else {
        // Data without a known wrapper is taken as the image file itself; if it is not one, the
        // load below fails and logs.
        image = packed;
        ok = true;
    }
    int w = 0, h = 0, channels = 0;
    // The header says how much decoding would take; a 3 KB file may claim
    // 16384 x 16384 pixels (a gigabyte).
    if (ok && stbi_info_from_memory(image.data(), int(image.size()), &w, &h, &channels) &&
        (w > kMaxImageSide || h > kMaxImageSide || size_t(w) * size_t(h) * 4 > kMaxPixelBytes)) {
        logError("particle image data is too large", fileName + ": claims " + std::to_string(w) + " x " +
                                                         std::to_string(h) + " pixels (at most " +
                                                         std::to_string(kMaxImageSide) + " a side, 64 MB)");
        return nullptr;
    }
    // The 4 asks for RGBA whatever the file stores, so the buffer holds w * h * 4 bytes regardless
    // of `channels`.
    stbi_uc* pixels =
        ok ? stbi_load_from_memory(image.data(), int(image.size()), &w, &h, &channels, 4) : nullptr;
    if (!pixels) {
        logError("particle image data cannot be decoded", fileName);
        return nullptr;
    }
    std::vector<uint8_t> rgba(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return Texture2D::createWithPixels(fileName + "#textureImageData", w, h, std::move(rgba));
}

}  // namespace

// The file name alone is the key, so a repeat call ignores its base64 argument. A null result is
// stored too, which keeps a broken image from being decoded and logged again.
Texture2D* particleTextureFromEmbeddedData(const std::string& base64, const std::string& fileName) {
    static std::map<std::string, RefPtr<Texture2D>> decoded;
    auto it = decoded.find(fileName);
    if (it == decoded.end()) {
        it = decoded.emplace(fileName, RefPtr<Texture2D>(decode(base64, fileName))).first;
    }
    return it->second.get();
}

Texture2D* softDotTexture() {
    static RefPtr<Texture2D> dot = [] {
        constexpr int kSide = 32;
        std::vector<uint8_t> rgba(kSide * kSide * 4, 255);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Pixel centres map into -1 … 1, so column 0 is -0.96875 and column 16 is 0.03125.
                // The four middle pixels get alpha 244; corners lie more than 1 from the centre
                // and clamp to 0.
                float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
                float fade = 1 - std::sqrt(dx * dx + dy * dy);
                rgba[(y * kSide + x) * 4 + 3] =
                    static_cast<uint8_t>(std::lround(std::clamp(fade, 0.0f, 1.0f) * 255));
            }
        return RefPtr<Texture2D>(
            Texture2D::createWithPixels("particle soft dot", kSide, kSide, std::move(rgba)));
    }();
    return dot.get();
}

}  // namespace stage
