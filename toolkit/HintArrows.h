#pragma once
#include <array>

#include "engine/core/Geometry.h"

namespace stage {
class Node;
class Sprite;
}  // namespace stage

// The row of ten "Arrow.png" hint arrows of the table and bedroom scenes. Each
// arrow stands above its point (anchor (0.5, −0.2)), at z 10 in the scene's
// layer, and bobs for ever: 10 up in 0.5 s, 10 down in 0.5 s. An arrow not in
// use is parked off screen, where it keeps bobbing unseen.
class HintArrows {
public:
    static constexpr int kCount = 10;
    static constexpr int kZ = 10;

    // Makes the ten arrows under `parent`, parked. Call once.
    void addTo(stage::Node* parent);

    // Arrow k (0 to 9) points at `point`, in the parent's coordinates.
    // Numbers outside 0 to 9 are ignored.
    void place(int k, const stage::Vec2& point);
    void park(int k);
    // HideAllHint: every arrow parked.
    void parkAll();

    bool isParked(int k) const;
    stage::Sprite* arrow(int k) const;

private:
    std::array<stage::Sprite*, kCount> m_arrows{};
};
