#pragma once
#include <optional>
#include <string>

#include "engine/scene/Sprite.h"

namespace stage {
class Bone;
class SkeletonAnimation;
}  // namespace stage

// A picture stuck to a bone of a skeleton: a child of the skeleton that, each
// frame, takes the bone's position, scale and rotation (each can be switched
// off) plus its own offsets. Until a bone is attached it stays where it is.
class SkeletonSprite : public stage::Sprite {
public:
    // The image through the texture cache, full size, added to `skeleton`.
    // An image that cannot be loaded still gives a sprite — empty, but it
    // follows its bone like any other, so whatever hangs on it keeps working.
    static SkeletonSprite* create(const char* file, stage::SkeletonAnimation* skeleton);

    // Follows the bone called `name`; a name the skeleton lacks leaves the
    // sprite where it is.
    void AttachBone(const std::string& name, float offsetX, float offsetY);
    void SetOffsetPosition(float x, float y);
    void SetOffsetScaleX(float x) { m_offsetScaleX = x; }
    void SetOffsetScaleY(float y) { m_offsetScaleY = y; }
    void SetOffsetRotation(float degrees) { m_offsetRotation = degrees; }
    void CanUpdateScaling(bool on) { m_updateScaling = on; }
    void CanUpdateRotation(bool on) { m_updateRotation = on; }
    void CanUpdatePosition(bool on) { m_updatePosition = on; }

    void update(float dt) override;

    stage::SkeletonAnimation* getSkeleton() const { return m_skeleton; }
    stage::Bone* getBone() const { return m_bone; }

protected:
    explicit SkeletonSprite(stage::SkeletonAnimation* skeleton) : m_skeleton(skeleton) {}

private:
    stage::SkeletonAnimation* m_skeleton;  // the parent; observed, not owned
    std::optional<std::string> m_boneName;
    float m_offsetX = 0, m_offsetY = 0;
    float m_offsetScaleX = 0, m_offsetScaleY = 0;
    float m_offsetRotation = 0;
    bool m_updateScaling = true, m_updateRotation = true, m_updatePosition = true;
    stage::Bone* m_bone = nullptr;
};
