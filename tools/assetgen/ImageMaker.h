#pragma once
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Drawings.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

// Draws a placeholder: the shape in its fill and outline (or the emoji's drawing alone), the
// emoji, the label where its words are what it shows, and for a frame of a frame set the
// change that makes the frames differ plus its number.
Canvas renderImage(const ImageSpec& spec, TextRenderer& text, const ArtStyle& style = {});

// Draws a look into a box of an existing canvas (top-left coordinates); used for atlas regions.
// A mirrored look (a part on the figure's other side) draws its subject left for right.
void renderLook(Canvas& canvas, const Look& look, float x0, float y0, float x1, float y1, TextRenderer& text,
                const ArtStyle& style = {}, bool mirrored = false);

}  // namespace assetgen
