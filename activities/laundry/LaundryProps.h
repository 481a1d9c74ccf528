#pragma once
#include "engine/core/Geometry.h"

namespace stage {
class Node;
class Sprite;
}  // namespace stage

// The props the laundry scenes share: the basket, the pulsing drop marker,
// the bobbing hint arrow, the drag image that follows the finger, where
// parked things wait, and the cheer.

// Where parked sprites wait, far off screen.
inline constexpr float kParked = 100000;
stage::Vec2 parkedPlace();

// "Dryview_Basket_1.png" at `position` (z 0) with its front
// "Dryview_Basket_2.png" at z 5, drawn over the clothes put in it at z 1.
stage::Sprite* createBasket(stage::Node* scene, const stage::Vec2& position);

// "Indication.png", parked at z 10, pulsing for ever between 0.5 and 1.2.
stage::Sprite* createDropMarker(stage::Node* scene);

// "Arrow.png" at `position`, z 10, bobbing for ever: up by 10 in `rise`
// seconds, back down in `fall`.
stage::Sprite* createHintArrow(stage::Node* scene, const stage::Vec2& position, const stage::Vec2& anchor,
                               float rise, float fall);

// The empty sprite a picked piece is shown on while it is dragged: z 100,
// anchor (0.5, 0.1), first at (156, 25).
stage::Sprite* createDragImage(stage::Node* scene);

// The place of `node` (a piece in the basket, a bottle on the machine) in
// the coordinates of `space` (the layer the drag image lives in).
stage::Vec2 placeIn(stage::Node* space, stage::Node* node);

// The laundry scenes' cheer as the new spoken line: a random one of "Doing
// good", "Perfect" and "Fantastic".
void laundryCheer();
