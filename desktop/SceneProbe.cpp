/*
 * Answers a replay's questions about the running scene by walking its live nodes on each call,
 * keeping nothing but the scene pointer. The name and the popup come from the scene's children;
 * images and bones come from the collected draw order, filtered by node type. A null scene gives
 * an empty name, no popup, no nodes and no bone.
 */
#include "desktop/SceneProbe.h"

#include "engine/render/DrawOrder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace desktop {

namespace {

// The first child of the scene that carries a name: the scene class's layer.
stage::Node* mainLayer(stage::Scene* scene) {
    if (!scene) return nullptr;
    for (stage::Node* child : scene->getChildren())
        if (!child->getName().empty()) return child;
    // With no named child the first one stands in: hasPopup can still search it, while sceneName
    // falls back to the scene's own name.
    return scene->getChildren().empty() ? nullptr : scene->getChildren().front();
}

bool visibleChain(const stage::Node* n) {
    // One hidden ancestor hides a node whose own flag says visible.
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace

std::string SceneProbe::sceneName() const {
    stage::Node* layer = mainLayer(m_scene);
    if (layer && !layer->getName().empty()) return layer->getName();
    return m_scene ? m_scene->getName() : std::string();
}

bool SceneProbe::hasPopup() const {
    stage::Node* layer = mainLayer(m_scene);
    return layer && layer->getChildByTag(kAppreciationPopupTag) != nullptr;
}

std::vector<NodeView> SceneProbe::nodes() const {
    std::vector<NodeView> out;
    if (!m_scene) return out;
    for (const stage::DrawEntry& e : stage::collectDrawOrder(m_scene, true)) {
        auto* sprite = dynamic_cast<stage::Sprite*>(e.node);
        if (!sprite || sprite->getFileName().empty()) continue;
        const stage::Size& size = sprite->getContentSize();
        out.push_back({imageFileName(sprite->getFileName()), visibleChain(sprite),
                       e.toWorld.apply(stage::Rect(0, 0, size.width, size.height))});
    }
    return out;
}

std::optional<stage::Vec2> SceneProbe::findBone(const std::string& file, const std::string& bone) {
    if (!m_scene) return std::nullopt;
    for (const stage::DrawEntry& e : stage::collectDrawOrder(m_scene, true)) {
        auto* skeleton = dynamic_cast<stage::SkeletonAnimation*>(e.node);
        if (!skeleton || !visibleChain(skeleton) || skeleton->isEmpty()) continue;
        if (imageFileName(skeleton->getJsonFile()) != imageFileName(file)) continue;
        stage::Bone* b = skeleton->findBone(bone);
        // Another skeleton from the same file may have the bone, so the search goes on.
        if (!b) continue;
        // The bone's position is in its skeleton's space; toWorld takes it to the space nodes()
        // reports in.
        return e.toWorld.apply(stage::Vec2{b->getWorldX(), b->getWorldY()});
    }
    return std::nullopt;
}

}  // namespace desktop
