#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stage {

// Reads a PNG file's pixels as RGBA8, first row at the top, whatever the
// file holds (grey, palette, 16-bit, interlaced, transparency chunks):
// fewer bits are widened, 16-bit samples keep their high byte, grey is
// repeated into red, green and blue, and a missing alpha is opaque. No
// gamma or colour profile is applied. The file must be `width` × `height`
// (the size its header gave when the texture was made); false with the
// reason otherwise, or when the file is broken or cut short. Safe on any
// thread: it touches nothing but the file.
// `rowRead(y, row)`, when given, is called on each row once it is in place
// (top to bottom), so that work on the pixels is done while they are fresh
// in the cache.
bool readPngPixels(const std::string& path, int width, int height, std::vector<uint8_t>& rgba,
                   std::string& why, const std::function<void(int y, uint8_t* rgba)>& rowRead = {});

// The same pixels handed over a row at a time, top to bottom, to `row(y,
// rgba)` (the row's `width` pixels, to be used before the call returns), so
// that a reader keeping a smaller form of the picture never holds it whole
// (an interlaced file is read whole first: its rows come in several passes).
bool readPngRows(const std::string& path, int width, int height,
                 const std::function<void(int y, uint8_t* rgba)>& row, std::string& why);

}  // namespace stage
