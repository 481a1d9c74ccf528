#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stage {

// Reads the kind of PNG almost all the game's art is — 8-bit RGBA, not
// interlaced — without libpng, with the rows unfiltered by vector code
// (libpng's filters go byte by byte): the largest picture's decode is what
// a scene's first frame waits for. The pixels are the ones libpng gives.
// `rowRead(y, row)`, when given, is told of each row once it is whole, top
// to bottom, and may change it (the rows are unfiltered from a copy of the
// row above as it was read).
//
// False when the file is of another kind or anything in it is amiss (then
// rows may have been written already): the caller reads it with libpng,
// which reads every kind and says what is wrong. As with libpng here, the
// chunks' CRCs and the stream's checksum are not checked.

// A batch of rows at a time (zlib), so that a reader keeping a smaller form
// of the picture never holds it whole: row `y` is written where `rowAt(y)`
// says, and the row before must still be there (the filters read it).
bool readPlainPng(const std::string& path, int width, int height, const std::function<uint8_t*(int y)>& rowAt,
                  const std::function<void(int y, uint8_t* rgba)>* rowRead);

// The whole picture into `rgba` (width × height × 4 bytes once read): the
// stream is inflated at once (libdeflate, about three times zlib's speed)
// into `rgba` itself, a byte a row longer than the pixels, and unfiltered
// there, so no second copy of the picture is held.
bool readPlainPngWhole(const std::string& path, int width, int height, std::vector<uint8_t>& rgba,
                       const std::function<void(int y, uint8_t* rgba)>* rowRead);
// The bytes readPlainPngWhole holds in `rgba` while it reads (memory reserved
// that large is used as it is).
size_t plainPngWholeBytes(int width, int height);

}  // namespace stage
