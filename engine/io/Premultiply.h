#pragma once
#include <cstddef>
#include <cstdint>

namespace stage {

// Multiplies the colour of `count` RGBA8 pixels by their alpha, in place,
// rounded to the nearest value (c × a / 255). Four pixels at a time in
// vector code where the machine has SSE2 (every x86-64): it runs on the
// largest picture's decode, which a scene's first frame waits for.
void premultiplyAlpha(uint8_t* rgba, size_t count);

}  // namespace stage
