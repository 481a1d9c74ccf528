#pragma once
#include <string>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

// Finds a font file by its file name under the system font folders; empty when absent.
std::string findSystemFont(const std::string& fileName);

// Labels with FreeType (DejaVu Sans Bold) and emoji from the colour-emoji font.
// Not thread-safe: give each worker thread its own.
class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool hasText() const { return m_text != nullptr; }
    bool hasEmoji() const { return m_emoji != nullptr; }

    // Draws the text centred in the box (top-left coordinates), as large as fits, wrapped
    // onto up to three lines, in `color` with a `halo` edge so it reads on any fill.
    void drawLabel(Canvas& canvas, const std::string& utf8, float x0, float y0, float x1, float y1,
                   Rgba color, Rgba halo);
    // Draws the first emoji of the text, fitted into the box, keeping its proportions.
    bool drawEmoji(Canvas& canvas, const std::string& utf8, float x0, float y0, float x1, float y1);

private:
    void* m_library = nullptr;  // FT_Library
    void* m_text = nullptr;     // FT_Face
    void* m_emoji = nullptr;    // FT_Face
};

}  // namespace assetgen
