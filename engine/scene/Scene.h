#pragma once
#include "engine/scene/Node.h"

namespace stage {

// The root of what the director shows: window-sized, at (0, 0), scaling and
// rotating about the window centre (the game squashes a running scene this way).
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace stage
