#pragma once
#include <filesystem>
#include <string>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

// How pictures are drawn: whether every label is written on them (for debugging), and where
// the open-licensed vector drawings of emoji are (Twemoji's SVG files, fetched by npm into the
// build tree). Without the drawings or rsvg-convert, the colour emoji font draws the emoji.
struct ArtStyle {
    bool labels = false;
    std::filesystem::path drawings;
    std::string rsvg;
    std::filesystem::path tmpDir;

    bool hasDrawings() const { return !drawings.empty() && !rsvg.empty(); }
    // Changes whenever the pictures would: part of every picture's fingerprint.
    std::string fingerprint() const;
};

// A style with the drawings in `drawingsDir` when that folder and rsvg-convert are there.
ArtStyle findArtStyle(const std::filesystem::path& drawingsDir, const std::filesystem::path& tmpDir,
                      bool labels);

// Twemoji's file name of an emoji: its code points in lower-case hex joined by "-", without the
// variation selector U+FE0F unless the emoji is a joined sequence ("🕰️" → "1f570.svg").
std::string drawingFileName(const std::string& utf8);

// Whether the style has a vector drawing of the emoji.
bool hasDrawing(const std::string& emoji, const ArtStyle& style);
// Draws the emoji's vector drawing fitted into the box (top-left coordinates), keeping its
// proportions. False when there is no drawing for it (the caller then uses the font).
bool drawDrawing(Canvas& canvas, const std::string& emoji, float x0, float y0, float x1, float y1,
                 const ArtStyle& style);

}  // namespace assetgen
