#include "tools/assetgen/ImageMaker.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/RoomPainter.h"
#include "tools/assetgen/Subjects.h"

namespace assetgen {

namespace {

float luminance(Rgba c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

void labelColors(Rgba fill, Rgba& text, Rgba& halo) {
    bool light = fill.a < 100 || luminance(fill) > 140;
    text = light ? Rgba{25, 25, 35, 255} : Rgba{255, 255, 255, 255};
    halo = light ? Rgba{255, 255, 255, 200} : Rgba{20, 20, 30, 200};
}

// The shape, then the emoji (its drawing, else the font) above the label when there is room,
// else the label alone. The label is written only where the picture's words are what it shows,
// or when the style asks for every label. A picture with a drawing and no words is the drawing
// alone unless `keepShape`. `bleed` rows at the top and bottom belong to the shape only.
void drawContent(Canvas& canvas, const Look& look, Rgba fill, float x0, float y0, float x1, float y1,
                 TextRenderer& text, const ArtStyle& style, bool keepShape, float bleed = 0,
                 bool mirrored = false) {
    const std::string label = look.words || style.labels ? look.label : std::string();
    if (!look.subject.empty()) {
        // Drawn as what it shows; the label only on top, as anywhere else.
        Painter paint(canvas, Box{x0, y0, x1, y1});
        float line = std::min(static_cast<float>(look.outlineWidth), std::min(x1 - x0, y1 - y0) / 8);
        drawSubject(look.subject,
                    Part{paint, Box{x0, y0, x1, y1}, fill, look.outline, line, look.hair, mirrored});
        if (!label.empty()) {
            Rgba tc, hc;
            labelColors(fill, tc, hc);
            text.drawLabel(canvas, label, x0, y0, x1, y1, tc, hc);
        }
        return;
    }
    const bool drawing = hasDrawing(look.emoji, style);
    const bool alone = drawing && label.empty() && !keepShape;
    float w = x1 - x0;
    float ow = std::min(static_cast<float>(look.outlineWidth), std::min(w, y1 - y0) / 8);
    if (!alone) canvas.drawShape(look.shape, x0, y0, x1, y1, fill, look.outline, ow);
    // Big furniture (a bed, a basin, a table, a washing machine) gets light from above.
    if (!alone && bleed == 0 && look.shape != Shape::None && fill.a == 255 && std::min(w, y1 - y0) >= 150)
        shadeShape(canvas, look.shape, x0, y0, x1, y1, ow);
    y0 += bleed;
    float h = y1 - bleed - y0;
    if (look.floor)
        canvas.drawShape(Shape::Rect, x0, y1 - bleed - h * 0.25f, x1, y1, *look.floor, *look.floor, 0);
    y1 -= bleed;
    if (look.leftBand)
        canvas.fillShapeLeftOf(look.shape, x0, y0, x1, y1, x0 + static_cast<float>(look.leftBandWidth), ow,
                               *look.leftBand);
    // Keep text inside a shape's rounded corners.
    float inset = alone ? 0.02f : 0.1f;
    float ix0 = x0 + w * inset, ix1 = x1 - w * inset, iy0 = y0 + h * inset * 0.8f,
          iy1 = y1 - h * inset * 0.8f;
    Rgba tc, hc;
    labelColors(look.shape == Shape::None ? Rgba{0, 0, 0, 0} : fill, tc, hc);
    bool emojiRoom = !look.emoji.empty() && std::min(w, h) >= 20;
    if (emojiRoom) {
        float labelH = label.empty() ? 0 : std::clamp((iy1 - iy0) * 0.3f, 0.0f, 60.0f);
        if (iy1 - iy0 < 44) labelH = 0;
        float ey1 = iy1 - labelH;
        float side = std::min(ix1 - ix0, ey1 - iy0);
        // The font's bitmaps blur when scaled up; a drawing is crisp at any size.
        if (!drawing) side = std::min(side, 256.0f);
        float cx = (ix0 + ix1) / 2, cy = (iy0 + ey1) / 2;
        bool drawn =
            drawDrawing(canvas, look.emoji, cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2,
                        style) ||
            text.drawEmoji(canvas, look.emoji, cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2);
        if (labelH > 0)
            text.drawLabel(canvas, label, ix0, ey1, ix1, iy1, tc, hc);
        else if (!drawn)
            text.drawLabel(canvas, label, ix0, iy0, ix1, iy1, tc, hc);
    } else {
        text.drawLabel(canvas, label, ix0, iy0, ix1, iy1, tc, hc);
    }
}

// Words the picture carries at fixed places, drawn over everything else.
void drawCaptions(Canvas& canvas, const Look& look, TextRenderer& text) {
    float h = static_cast<float>(canvas.height());
    for (const Caption& cap : look.captions) {
        float x0 = static_cast<float>(cap.rect[0]), x1 = static_cast<float>(cap.rect[2]);
        float y0 = h - static_cast<float>(cap.rect[3]), y1 = h - static_cast<float>(cap.rect[1]);
        Rgba halo{0, 0, 0, 0};
        if (cap.chip) {
            canvas.drawShape(Shape::Round, x0, y0, x1, y1, *cap.chip,
                             mix(*cap.chip, Rgba{0, 0, 0, 255}, 0.3f), 1.5f);
        } else {
            Rgba tc;
            labelColors(cap.color, halo, tc);
        }
        float pad = std::min(x1 - x0, y1 - y0) * 0.12f;
        text.drawLabel(canvas, cap.text, x0 + pad, y0 + pad, x1 - pad, y1 - pad, cap.color, halo);
    }
}

}  // namespace

void renderLook(Canvas& canvas, const Look& look, float x0, float y0, float x1, float y1, TextRenderer& text,
                const ArtStyle& style, bool mirrored) {
    drawContent(canvas, look, look.fill, x0, y0, x1, y1, text, style, false, 0, mirrored);
}

Canvas renderImage(const ImageSpec& spec, TextRenderer& text, const ArtStyle& style) {
    Canvas canvas(spec.width, spec.height);
    const Look& look = spec.look;
    float x0 = 0, y0 = 0, x1 = static_cast<float>(spec.width), y1 = static_cast<float>(spec.height);
    if (look.drawRect) {
        // Manifest rectangles count from the bottom-left, like the game's coordinates.
        const auto& r = *look.drawRect;
        x0 = static_cast<float>(r[0]);
        x1 = static_cast<float>(r[2]);
        y0 = static_cast<float>(spec.height - r[3]);
        y1 = static_cast<float>(spec.height - r[1]);
    }
    Rgba fill = look.fill;
    float t = spec.frameCount > 1 ? (spec.frameIndex - 1) / static_cast<float>(spec.frameCount - 1) : 0.0f;
    float w = x1 - x0, h = y1 - y0;
    switch (spec.vary) {
        case FrameVary::Grow:
        case FrameVary::Shrink: {
            // A fold gets smaller frame by frame; a squeeze or a splash grows.
            float s = spec.vary == FrameVary::Grow ? 0.55f + 0.45f * t : 1.0f - 0.45f * t;
            float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
            x0 = cx - w * s / 2;
            x1 = cx + w * s / 2;
            y0 = cy - h * s / 2;
            y1 = cy + h * s / 2;
            break;
        }
        case FrameVary::Shift: {
            // Three quarters of the width, sliding from the left edge to the right edge.
            x0 += w * 0.25f * t;
            x1 = x0 + w * 0.75f;
            break;
        }
        case FrameVary::Hue:
            fill = shiftHue(fill, 300.0f * t);
            break;
        default:
            break;
    }
    float bleed = look.drawRect ? 0.0f : static_cast<float>(spec.bleed);
    if (bleed > 0 && look.floor && look.shape == Shape::Rect && look.captions.empty()) {
        // A room: wall, window or tiles, skirting and floor; its emoji and label lie on top.
        paintRoom(canvas, fill, *look.floor, bleed, roomWallFor(spec.area, fill));
        Look onTop = look;
        onTop.shape = Shape::None;
        onTop.floor.reset();
        drawContent(canvas, onTop, fill, x0, y0, x1, y1, text, style, true, bleed);
    } else {
        // Frames keep their shape: the change from frame to frame is drawn on it.
        drawContent(canvas, look, fill, x0, y0, x1, y1, text, style, spec.vary != FrameVary::None, bleed);
    }
    drawCaptions(canvas, look, text);
    if (spec.vary == FrameVary::Fill) {
        Rgba water = mix(fill, Rgba{60, 140, 255, 160}, 0.6f);
        water.a = 150;
        canvas.fillShapeBelow(look.shape, x0, y0, x1, y1, 0.15f + 0.75f * t, water);
    }
    if (spec.vary == FrameVary::Rotate) {
        // A dot that goes round the picture, one step a frame.
        float a = 6.2831853f * (spec.frameIndex - 1) / std::max(1, spec.frameCount);
        float cx = (x0 + x1) / 2 + std::sin(a) * w * 0.32f, cy = (y0 + y1) / 2 - std::cos(a) * h * 0.32f;
        float r = std::max(3.0f, std::min(w, h) * 0.08f);
        canvas.drawShape(Shape::Ellipse, cx - r, cy - r, cx + r, cy + r, Rgba{255, 80, 40, 255}, look.outline,
                         1.5f);
    }
    // The frame's number, for debugging only: numbers are words to a child.
    if (style.labels && spec.frameCount > 1 && std::min(spec.width, spec.height) >= 36) {
        float side = std::clamp(std::min(spec.width, spec.height) * 0.22f, 14.0f, 40.0f);
        float bx1 = static_cast<float>(spec.width), by0 = 0;
        canvas.drawShape(Shape::Ellipse, bx1 - side, by0, bx1, by0 + side, Rgba{255, 255, 255, 230},
                         Rgba{40, 40, 40, 255}, 1.5f);
        text.drawLabel(canvas, std::to_string(spec.frameIndex), bx1 - side * 0.85f, by0 + side * 0.15f,
                       bx1 - side * 0.15f, by0 + side * 0.85f, Rgba{20, 20, 20, 255}, Rgba{255, 255, 255, 0});
    }
    return canvas;
}

}  // namespace assetgen
