#pragma once
#include "engine/core/Geometry.h"

namespace stage {
class Node;
}

// The scale rule of every scene. Layouts are made for 768 × 1024 design units;
// with the window size (winW, winH) in design units:
//   sx = winW / (winW < winH ? 768 : 1024),  sy = winH / (winW > winH ? 768 : 1024),
// and the mean scale s = (sx + sy) / 2. At the design resolutions chosen at
// launch all three are 1.
float designScaleX();
float designScaleY();
float designScaleMean();

// A design position scaled by the rule: (sx × x, sy × y).
stage::Vec2 designPosition(float x, float y);
// A design size (sx × w, sy × h), and a design rectangle (origin and size) scaled by the rule.
stage::Size designSize(float w, float h);
stage::Rect designRect(float x, float y, float w, float h);

// The background rule: a full-window image (background, overlay) takes the
// scale (sx, sy). Does nothing to a null node.
void applyBackgroundRule(stage::Node* node);

// The window size in design units and its centre.
stage::Size winSize();
stage::Vec2 winCenter();
