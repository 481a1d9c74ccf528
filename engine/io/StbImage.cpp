// The one place stb_image's implementation is compiled. It is third-party
// code, so its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
// The game's pictures are PNGs. Leaving the other decoders out keeps a file
// dropped in by hand under a .png name from reaching them (the JPEG decoder
// of this stb version reads past a table on a damaged file).
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop
