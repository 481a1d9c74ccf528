// Fonts: a file dropped in as real art, opened by FreeType and set as the
// game's labels set their text (plain, bold, outlined, wrapped), glyphs
// rendered into the shared atlas.

#include <cstddef>
#include <string>

#include "engine/io/FontLayout.h"
#include "engine/io/Texture2D.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshLog();
    const std::string path = fuzz::inputFile(data, size, "font", ".ttf");
    if (path.empty()) return 0;
    // The same path each run: what FreeType opened last time is closed first.
    stage::FontLayout::closeFonts();
    stage::TextStyle style;
    style.fontFile = path;
    style.fontSize = 40;
    (void)stage::FontLayout::layout("Wash My Hands 1234", style);
    style.bold = true;
    style.outlineWidth = 2;
    style.dimensions = {200, 0};
    style.hAlign = stage::TextHAlignment::Center;
    (void)stage::FontLayout::layout("Are You Sure You Want To Exit? \xE2\x9C\x93 \xC3\xBC", style);
    if (stage::Texture2D* atlas = stage::FontLayout::atlas()) (void)atlas->pixels();
    return 0;
}
