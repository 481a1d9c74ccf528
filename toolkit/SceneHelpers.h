#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace stage {
class Label;
class Node;
class Sprite;
}  // namespace stage

// The building blocks every scene uses to place sprites and labels, give
// short sound and scale feedback, and hit-test a touch against an object in
// another coordinate space. They hold no state. A null parent or node is
// logged and skipped; a missing image still gives an (empty) sprite.

// Sprite from an image at `position` (design units, not scaled). Under a
// layer it takes the scale rule (sx, sy); under anything else it keeps scale 1.
stage::Sprite* createSprite(stage::Node* parent, const std::string& file, const stage::Vec2& position);
stage::Sprite* createSprite(stage::Node* parent, const std::string& file, const stage::Vec2& position, int z);
stage::Sprite* createSprite(stage::Node* parent, const std::string& file, float x, float y);

// TrueType label, anchor (0.5, 0.7), scale (sx, sy), added at z 1.
stage::Label* createLabel(stage::Node* parent, const std::string& text, const std::string& fontFile, float x,
                          float y, float fontSize, const stage::Color4B& color, int tag);

// The sparkle of a finished step: "ToolCompleteParticle.plist" at `position`
// (in the parent's coordinates), z 100, with one of the four "tap sparkle N.mp3".
void addSparkle(stage::Node* parent, const stage::Vec2& position);

void TapSound();        // "Other button.mp3"
void TapButtonSound();  // "common pick.mp3": an object is picked up
void PutSound();        // "common put.mp3": an object is put down

// Squash-and-stretch wobble of 0.6 s around the mean scale.
void TapEffect(stage::Node* node);
// Endless pulse between 1.1 s and s; stop it with stopActionByTag(kScaleInOutTag).
void ScaleInOutEffect(stage::Node* node);
inline constexpr int kScaleInOutTag = 5556;

// Whether `point`, in the coordinates of `space`, lies on `object`. When
// `space` is the object's parent this is its bounding box (scale and rotation
// included). Otherwise the object's position is carried into `space` and the
// test uses a box of its unscaled content size centred there, ignoring its
// anchor, scale and rotation.
bool isObjectIntersect(const stage::Vec2& point, stage::Node* object, stage::Node* space);

// A random index into a list of `count` entries, none for an empty list (a
// random number modulo 0 would be undefined).
std::optional<size_t> randomIndex(size_t count);
