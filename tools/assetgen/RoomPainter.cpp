/*
 * Paints a room's wall and floor and adds soft shading to shapes. roomWallFor picks the kind of
 * wall, and paintRoom then works from back to front: wall gradient, tiles or window, floor,
 * boards, skirting. Each layer is drawn over the one before, so the order matters. Heights are
 * fractions of the canvas without its bleed, and the bleed only extends the wall upwards and the
 * floor downwards. shadeShape is a separate step for a shape that is already on the canvas.
 */
#include "tools/assetgen/RoomPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {

namespace {

// The weights add up to 1, so the result stays within 0..255; pure green gives about 150, pure
// blue about 29.
float luminance(Rgba c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

void fillRect(Canvas& canvas, float x0, float y0, float x1, float y1, Rgba c) {
    canvas.drawShape(Shape::Rect, x0, y0, x1, y1, c, c, 0);
}

// Rows from y0 to y1 in a gradient from `top` to `bottom`.
void gradient(Canvas& canvas, float y0, float y1, Rgba top, Rgba bottom) {
    int r0 = std::max(0, static_cast<int>(y0)),
        r1 = std::min(canvas.height(), static_cast<int>(std::ceil(y1)));
    for (int y = r0; y < r1; ++y) {
        // Measured from y0 rather than from the first visible row, so a gradient that starts above
        // the canvas keeps its slope. The divisor is at least 1 for very thin bands.
        Rgba c = mix(top, bottom, (y - y0) / std::max(1.0f, y1 - y0));
        for (int x = 0; x < canvas.width(); ++x) canvas.blend(x, y, c, 1.0f);
    }
}

// The coordinates are those of the glass; the frame reaches 14 pixels further on each side and is
// drawn first, so the sky covers its middle.
void drawWindow(Canvas& canvas, float x0, float y0, float x1, float y1, bool night) {
    Rgba frame{250, 246, 236, 255}, edge{150, 130, 110, 255};
    canvas.drawShape(Shape::Round, x0 - 14, y0 - 14, x1 + 14, y1 + 14, frame, edge, 3);
    Rgba skyTop = night ? Rgba{16, 22, 58, 255} : Rgba{110, 180, 245, 255};
    Rgba skyLow = night ? Rgba{44, 52, 110, 255} : Rgba{200, 232, 255, 255};
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
        Rgba c = mix(skyTop, skyLow, (y - y0) / (y1 - y0));
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) canvas.blend(x, y, c, 1.0f);
    }
    float w = x1 - x0, h = y1 - y0;
    if (night) {
        // The height is taken from w as well, 0.24 of it both ways, so the moon is round in a
        // window of any proportions.
        canvas.drawShape(Shape::Ellipse, x0 + w * 0.62f, y0 + h * 0.12f, x0 + w * 0.86f,
                         y0 + h * 0.12f + w * 0.24f, Rgba{255, 244, 190, 255}, Rgba{230, 210, 140, 255},
                         1.5f);
        // Stars at fixed places, so that every build draws the same sky.
        const float stars[][2] = {{0.12f, 0.15f}, {0.3f, 0.32f}, {0.46f, 0.12f}, {0.2f, 0.6f},
                                  {0.55f, 0.48f}, {0.78f, 0.7f}, {0.38f, 0.8f},  {0.9f, 0.42f},
                                  {0.1f, 0.86f},  {0.66f, 0.9f}};
        for (const auto& s : stars) {
            float cx = x0 + w * s[0], cy = y0 + h * s[1], r = 3.5f;
            canvas.drawShape(Shape::Ellipse, cx - r, cy - r, cx + r, cy + r, Rgba{255, 250, 210, 255},
                             Rgba{255, 250, 210, 120}, 1.0f);
        }
    } else {
        // Two clouds, each with its centre as fractions of the glass and a size factor. In a
        // window 200 wide the first has r 24 and measures 76.8 by 33.6.
        for (const auto& c :
             {std::array<float, 3>{0.25f, 0.3f, 1.0f}, std::array<float, 3>{0.7f, 0.55f, 0.8f}}) {
            float cx = x0 + w * c[0], cy = y0 + h * c[1], r = w * 0.12f * c[2];
            canvas.drawShape(Shape::Ellipse, cx - r * 1.6f, cy - r * 0.7f, cx + r * 1.6f, cy + r * 0.7f,
                             Rgba{255, 255, 255, 235}, Rgba{255, 255, 255, 0}, 0);
        }
    }
    // The cross bars.
    fillRect(canvas, (x0 + x1) / 2 - 5, y0, (x0 + x1) / 2 + 5, y1, frame);
    // The bars come after the sky so that they pass in front of the moon, stars and clouds.
    fillRect(canvas, x0, (y0 + y1) / 2 - 5, x1, (y0 + y1) / 2 + 5, frame);
}

void drawTiles(Canvas& canvas, float y0, float y1, Rgba wall) {
    Rgba tile = mix(wall, Rgba{255, 255, 255, 255}, 0.2f);
    const float side = 64;
    // Rows are laid from the floor upwards, so whole tiles stand on it and a cut row falls at the
    // top.
    for (float y = y1; y > y0; y -= side) {
        for (float x = 0; x < canvas.width(); x += side) {
            // The 2 pixels left free on each side show the wall between tiles as joints 4 wide.
            canvas.drawShape(Shape::Rect, x + 2, std::max(y0, y - side + 2), x + side - 2, y - 2, tile,
                             mix(tile, Rgba{0, 0, 0, 255}, 0.08f), 1.0f);
        }
    }
}

}  // namespace

RoomWall roomWallFor(const std::string& area, Rgba wall) {
    // Tested before the area, so a dark hygiene room gets the night window, not tiles. A wall of
    // 60, 60, 80 has a luminance of about 62.
    if (luminance(wall) < 90) return RoomWall::NightWindow;
    return area == "hygiene" ? RoomWall::Tiles : RoomWall::DayWindow;
}

void paintRoom(Canvas& canvas, Rgba wall, Rgba floor, float bleed, RoomWall kind) {
    float h = static_cast<float>(canvas.height()), w = static_cast<float>(canvas.width());
    float design = h - 2 * bleed;
    // The floor takes the lowest quarter of the design plus the bleed below it. At height 1280
    // with bleed 128, design is 1024 and floorTop is 896.
    float floorTop = h - bleed - design * 0.25f;
    gradient(canvas, 0, floorTop, mix(wall, Rgba{255, 255, 255, 255}, 0.18f),
             mix(wall, Rgba{0, 0, 0, 255}, 0.06f));
    if (kind == RoomWall::Tiles) {
        // Tiles up to a little above the middle of the wall, and a border above them.
        float tileTop = bleed + design * 0.42f;
        drawTiles(canvas, tileTop, floorTop, wall);
        fillRect(canvas, 0, tileTop - 10, w, tileTop, mix(wall, Rgba{0, 0, 0, 255}, 0.25f));
    } else {
        // The window sits right of the middle, high on the wall. In the same example it runs from
        // about 230 to 476, well clear of the floor.
        drawWindow(canvas, w * 0.58f, bleed + design * 0.1f, w * 0.9f, bleed + design * 0.34f,
                   kind == RoomWall::NightWindow);
    }
    gradient(canvas, floorTop, h, mix(floor, Rgba{255, 255, 255, 255}, 0.08f),
             mix(floor, Rgba{0, 0, 0, 255}, 0.18f));
    // Boards: thin lines across the floor, closer together towards the back.
    Rgba line = mix(floor, Rgba{0, 0, 0, 255}, 0.2f);
    // The gaps grow by a quarter each time: lines fall 18, 38, 63 and 94.25 below floorTop.
    for (float y = floorTop + 18, step = 20; y < h; y += step, step *= 1.25f)
        fillRect(canvas, 0, y, w, y + 2, line);
    // The skirting: a light board with a dark edge where the wall meets the floor.
    fillRect(canvas, 0, floorTop - 14, w, floorTop, mix(wall, Rgba{255, 255, 255, 255}, 0.6f));
    // Drawn last, because it lies half on the skirting and half on the floor.
    fillRect(canvas, 0, floorTop - 2, w, floorTop + 2, mix(floor, Rgba{0, 0, 0, 255}, 0.45f));
}

// Call it after the shape is drawn, with the same shape and box. inset keeps the tint away from
// the edge, for instance to spare an outline of that width.
void shadeShape(Canvas& canvas, Shape shape, float x0, float y0, float x1, float y1, float inset) {
    float h = y1 - y0;
    // A flat box has nothing to shade, and h is a divisor below.
    if (h <= 0) return;
    int r0 = std::max(0, static_cast<int>(y0)),
        r1 = std::min(canvas.height(), static_cast<int>(std::ceil(y1)));
    int c0 = std::max(0, static_cast<int>(x0)),
        c1 = std::min(canvas.width(), static_cast<int>(std::ceil(x1)));
    for (int y = r0; y < r1; ++y) {
        float t = (y + 0.5f - y0) / h - 0.5f;  // -0.5 at the top, 0.5 at the bottom
        Rgba tint = t < 0 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
        // White reaches 0.18 at the top and black 0.14 at the bottom; both fade to nothing at the
        // middle.
        float amount = std::abs(t) * (t < 0 ? 0.36f : 0.28f);
        // Below about one step in 255 the tint would not show, so the row is skipped.
        if (amount < 0.004f) continue;
        for (int x = c0; x < c1; ++x) {
            float d = shapeDistance(shape, x0, y0, x1, y1, x + 0.5f, y + 0.5f);
            // The soft edge lies inset pixels inside: with inset 3, coverage is 0.5 at depth 3 and
            // full from 3.5.
            float coverage = std::clamp(-(d + inset) + 0.5f, 0.0f, 1.0f);
            if (coverage > 0) canvas.blend(x, y, tint, coverage * amount);
        }
    }
}

}  // namespace assetgen
