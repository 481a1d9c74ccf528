#pragma once
#include <string>

#include "engine/core/Geometry.h"

namespace stage {
class Node;
class Sprite;
}  // namespace stage
class ActivityScene;

// What the two dining-table scenes (set the table, clean the table) share;
// each keeps its own layout and rules.

// The table scenes draw their background at z −2 and the level button at
// z 0: the frame adds the button before the background, so at the same z
// the background would cover it.
void lowerTableBackground(ActivityScene& scene);

// The sprite that follows the finger: empty, anchor (0.5, 0) (bottom centre),
// z 100, parked off screen.
stage::Sprite* addCarriedSprite(stage::Node* parent);
// Carried things show a "WS_" picture named after what they were picked from.
std::string carriedPictureOf(const stage::Sprite* thing);

// Parked nodes wait here, far off screen.
inline const stage::Vec2 kTableParked(100000, 100000);
// The carried thing stands this far above the finger.
inline const stage::Vec2 kTableCarryOffset(0, 40);
// A thing's outline or trolley slot blinks while its thing is carried: fade out
// in 0.5 s, in again in 0.5 s, for ever. stopBlinking leaves it at `opacity`.
void startBlinking(stage::Sprite* sprite);
void stopBlinking(stage::Sprite* sprite, bool visible, unsigned char opacity);
// A point of `node`'s parent in the coordinates of `space`.
stage::Vec2 positionIn(stage::Node* space, stage::Node* node);
