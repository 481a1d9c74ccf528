#pragma once
#include <string>

namespace stage {

// Reads only the header of an image file (PNG, JPEG …) for its size; false
// with a reason when the file is not an image stb_image can read.
bool readImageHeader(const std::string& path, int& w, int& h, std::string& why);

}  // namespace stage
