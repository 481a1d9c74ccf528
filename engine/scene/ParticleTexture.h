#pragma once
#include <string>

namespace stage {

class Texture2D;

// The looks a particle system falls back on. Both are shared and stay alive
// for the whole run.

// The image embedded in an emitter file (base64 of a gzipped, zlib or plain
// PNG), decoded once per file name; nullptr, with one log line, when it
// cannot be decoded.
Texture2D* particleTextureFromEmbeddedData(const std::string& base64, const std::string& fileName);

// A round white dot that fades towards its rim, for emitters whose image is
// missing. Never null.
Texture2D* softDotTexture();

}  // namespace stage
