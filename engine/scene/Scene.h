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

// The usual createScene(): a new scene holding one layer made by T::create()
// (an empty scene when that fails).
template <class T>
Scene* sceneWith() {
    Scene* scene = Scene::create();
    if (T* layer = T::create()) scene->addChild(layer);
    return scene;
}

}  // namespace stage
