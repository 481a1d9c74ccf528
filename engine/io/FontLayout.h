#pragma once
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace stage {

class Texture2D;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// How a label wants its text set. Sizes are design units; one point of font
// size is one design unit, as the game's positions assume.
struct TextStyle {
    std::string fontFile;  // asset name ("Marker Felt.ttf") or absolute path
    float fontSize = 12;
    // Fixed box of the label; 0 on an axis means "as large as the text".
    // A fixed width wraps the text at word boundaries.
    Size dimensions;
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
    bool bold = false;
    float outlineWidth = 0;  // 0: no outline
};

// One glyph image placed in the label. The atlas grows as new glyphs come,
// so its rectangle is kept in atlas pixels and turned into texture
// coordinates at draw time (uvFor).
struct GlyphQuad {
    Rect dest;       // label's local space, origin bottom-left
    Rect atlasRect;  // atlas pixels, origin top-left (first row at the top)
    bool outline = false;
};

struct TextLayout {
    Size contentSize;
    // Outline quads first (drawn under), then the glyphs themselves.
    std::vector<GlyphQuad> quads;
    int lineCount = 0;
    bool usedFallbackFont = false;
};

// Sets text with FreeType: line breaks at '\n', word wrap inside a fixed
// width, alignment in the label's box, bold, outline. Glyph images go into
// one shared atlas (white, alpha = coverage) so a renderer tints them with
// the label's colour. Works without a renderer: sizes never depend on one.
//
// A font that cannot be found is replaced by DejaVu Sans (DejaVu Sans Bold
// for bold text), with one log line per font name.
class FontLayout {
public:
    static TextLayout layout(const std::string& utf8Text, const TextStyle& style);

    // The shared glyph atlas (RGBA8); its version changes whenever glyphs are
    // added. Never nullptr.
    static Texture2D* atlas();
    // Texture coordinates of a quad in the atlas's current size, in the
    // corner order of DrawQuad: bottom-left, bottom-right, top-left, top-right.
    static void uvFor(const GlyphQuad& quad, Vec2 uv[4]);

    // Forgets cached glyphs and starts a new atlas (fonts stay open).
    static void resetForTests();
    // resetForTests, and the open font files are closed too (a file that
    // changed is read again at its next use).
    static void closeFonts();

    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kFallbackBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

}  // namespace stage
