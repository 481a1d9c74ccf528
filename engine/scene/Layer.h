#pragma once
#include "engine/scene/Node.h"

namespace stage {

// A window-sized container at (0, 0) whose scale and rotation pivot is its
// centre: anchor (0.5, 0.5) that does not move the position. Changing the
// anchor later moves the pivot, not the layer. Every scene class of the game
// derives from it.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace stage
