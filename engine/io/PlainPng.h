#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace stage {

// Reads the kind of PNG almost all the game's art is — 8-bit RGBA, not
// interlaced — without libpng: the deflate stream is inflated a batch of rows
// at a time and each row is unfiltered with vector code, which takes a
// large picture in about half of libpng's time (its filters go byte by
// byte), and the largest picture's decode is what a scene's first frame
// waits for. Row `y` is written where `rowAt(y)` says; the row before must
// still be there (the filters read it); `rowRead(y, row)`, when given, is
// told of each row once it is whole and the row below is unfiltered, so it
// may change the row (premultiply it). The pixels are the ones libpng gives.
//
// False when the file is of another kind or anything in it is amiss (then
// rows may have been written already): the caller reads it with libpng,
// which reads every kind and says what is wrong. As with libpng here, the
// chunks' CRCs and the stream's checksum are not checked.
bool readPlainPng(const std::string& path, int width, int height, const std::function<uint8_t*(int y)>& rowAt,
                  const std::function<void(int y, uint8_t* rgba)>* rowRead);

}  // namespace stage
