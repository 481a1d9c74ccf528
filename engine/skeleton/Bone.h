#pragma once
#include <string>

#include "engine/core/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace stage {

// Local values of a bone: position in the parent's space, rotation and shear
// in degrees, scale.
struct BoneLocal {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

// A bone of a posed skeleton: its local values (setup pose plus what the
// animations key) and the world transform they give, in the skeleton's own
// space, which is the space of the skeleton node (y up, rotation in degrees
// counter-clockwise).
class Bone {
public:
    Bone(const BoneData& data, Bone* parent) : m_data(&data), m_parent(parent) { setToSetupPose(); }

    const BoneData& getData() const { return *m_data; }
    const std::string& getName() const { return m_data->name; }
    Bone* getParent() const { return m_parent; }

    float getX() const { return m_x; }
    float getY() const { return m_y; }
    float getRotation() const { return m_rotation; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    float getShearX() const { return m_shearX; }
    float getShearY() const { return m_shearY; }
    void setX(float v) { m_x = v; }
    void setY(float v) { m_y = v; }
    void setRotation(float v) { m_rotation = v; }
    void setScaleX(float v) { m_scaleX = v; }
    void setScaleY(float v) { m_scaleY = v; }
    void setShearX(float v) { m_shearX = v; }
    void setShearY(float v) { m_shearY = v; }

    // Valid after the skeleton's updateWorldTransform().
    float getWorldX() const { return m_worldX; }
    float getWorldY() const { return m_worldY; }
    // The world matrix: world = (a·x + b·y + worldX, c·x + d·y + worldY).
    float getA() const { return m_a; }
    float getB() const { return m_b; }
    float getC() const { return m_c; }
    float getD() const { return m_d; }
    float getWorldRotationX() const;  // degrees of the bone's x axis in the skeleton
    Vec2 localToWorld(Vec2 local) const {
        return {m_a * local.x + m_b * local.y + m_worldX, m_c * local.x + m_d * local.y + m_worldY};
    }

    void setToSetupPose();
    // Parents must be updated first (the skeleton keeps bones parent-first).
    void updateWorldTransform();
    // The world transform from the given local values instead of the bone's
    // own; constraints pose bones this way, the keyed values stay as they are.
    void updateWorldTransform(const BoneLocal& local);

    // The local values the world transform was last computed from; after a
    // constraint changed the world matrix directly they are worked back from
    // it (relative to the parent's world matrix).
    const BoneLocal& getApplied();
    void resetApplied();  // the applied values are the keyed ones again
    // Constraints that move the world transform directly.
    void setWorldMatrix(float a, float b, float c, float d);
    void setWorldPosition(float x, float y);
    Vec2 worldToLocal(Vec2 world) const;

    // A bone that only some skins use is inactive (not posed, its slots not
    // drawn) while the skin shown does not list it.
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }

private:
    void updateAppliedTransform();

    const BoneData* m_data;
    Bone* m_parent;
    float m_x = 0, m_y = 0, m_rotation = 0, m_scaleX = 1, m_scaleY = 1, m_shearX = 0, m_shearY = 0;
    BoneLocal m_applied;
    bool m_appliedValid = false;
    bool m_active = true;
    float m_a = 1, m_b = 0, m_c = 0, m_d = 1, m_worldX = 0, m_worldY = 0;
};

}  // namespace stage
