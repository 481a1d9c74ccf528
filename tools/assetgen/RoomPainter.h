#pragma once
#include <string>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Manifest.h"

namespace assetgen {

// What a full-window room picture shows on its wall: a washroom's tiles, a window with the
// day's sky, or a window with the night's stars.
enum class RoomWall { Tiles, DayWindow, NightWindow };

// The wall a room of this area and wall colour gets.
RoomWall roomWallFor(const std::string& area, Rgba wall);

// Paints a room over the whole canvas: the wall in a soft gradient of its colour with its
// decoration, a skirting line, and the floor (the bottom quarter of the design's part, which
// the `bleed` rows above and below extend) in a gradient of the floor colour with boards.
void paintRoom(Canvas& canvas, Rgba wall, Rgba floor, float bleed, RoomWall kind);

// Light from above: the shape's inside gets lighter towards its top and darker towards its
// bottom (its middle row keeps the fill), so that big furniture has volume.
void shadeShape(Canvas& canvas, Shape shape, float x0, float y0, float x1, float y1, float inset);

}  // namespace assetgen
