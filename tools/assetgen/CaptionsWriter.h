#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/Manifest.h"

namespace assetgen {

// The captions table of the placeholder set: every spoken line of the
// manifests (sound file name → the text it speaks), as one JSON object.
std::string captionsJson(const std::vector<Manifest>& manifests);

}  // namespace assetgen
