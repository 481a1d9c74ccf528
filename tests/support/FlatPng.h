#pragma once
#include <string>

// The bytes of a PNG file of `width` × `height` RGBA pixels that all hold
// `value` in every channel. Every row of such a picture is the same, so its
// deflate stream is the first row and then copies of the row before, written
// here directly: the file comes out at the cost of its own few kilobytes
// instead of the cost of compressing every pixel, which was most of the time
// of a scene test's set-up.
std::string flatPng(int width, int height, unsigned char value);
