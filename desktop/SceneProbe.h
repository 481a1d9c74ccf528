#pragma once
#include <string>
#include <vector>

#include "desktop/NodeTargets.h"

namespace stage {
class Scene;
}

namespace desktop {

// Reads the running scene the way a replay asks about it: the main layer's
// name, the appreciation popup, the images drawn and skeleton bones.
class SceneProbe : public BoneLocator {
public:
    // The appreciation popup is added to a finished scene's main layer under this tag.
    static constexpr int kAppreciationPopupTag = 5689;

    explicit SceneProbe(stage::Scene* scene) : m_scene(scene) {}

    // Every scene class names its main layer after itself ("LevelScreen").
    std::string sceneName() const;
    bool hasPopup() const;
    // Sprites with their image file, in draw order, hidden ones included.
    std::vector<NodeView> nodes() const;
    std::optional<stage::Vec2> findBone(const std::string& file, const std::string& bone) override;

private:
    stage::Scene* m_scene;
};

}  // namespace desktop
