#pragma once
#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace stage {
class Sprite;
}
class ArtAhead;

// A transparent layer over the play area that shows the child what to do: a
// pointing hand that blinks on a spot or glides along a path, and a round
// marker that pulses on a spot. The activity decides when a hint shows and
// hides; each call replaces the hint running on its sprite. Positions are in
// the layer's coordinates (the callers pass design coordinates).
class HintAnimation : public stage::Layer {
public:
    static HintAnimation* create();
    // Asks for the hint's pictures, so that a layer made later finds them ready.
    static void askForArtAhead(ArtAhead& art);
    bool init() override;

    // The hand blinks on p (visible at once, or only after `delay`).
    void BlinkHint(const stage::Vec2& p);
    void BlinkHint(const stage::Vec2& p, float delay);
    // After `delay`, the hand glides `count` times from (x1, y1) to (x2, y2),
    // its fingertip on the path.
    void OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int count, float duration);
    // After `delay`, the hand glides `count` times to (x2, y2) and back.
    void TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int count, float duration);
    // The marker pulses on p; the small one pulses smaller.
    void RoundHint(const stage::Vec2& p, float delay);
    void RoundHint_small(const stage::Vec2& p, float delay);
    // Stops and hides both sprites / the marker alone.
    void HideHint();
    void HideRoundHint();

    stage::Sprite* getHand() const { return m_hand; }
    stage::Sprite* getMarker() const { return m_marker; }

protected:
    HintAnimation() = default;

private:
    void prepareHand();
    void startBlink();
    void pulseMarker(const stage::Vec2& p, float delay, float large, float small);

    stage::Sprite* m_hand = nullptr;    // "Indication_Hand.png", a child of this layer
    stage::Sprite* m_marker = nullptr;  // "Indication.png", a child of this layer
};
