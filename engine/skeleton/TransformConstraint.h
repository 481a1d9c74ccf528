#pragma once
#include <vector>

#include "engine/skeleton/ConstraintData.h"

namespace stage {

class Bone;

// A transform constraint of a posed skeleton: its bones follow the target
// bone by the mixes animations key. World constraints work on the world
// matrices, local ones on the local values; absolute ones move towards the
// target's values (plus the offsets), relative ones add them.
class TransformConstraint {
public:
    TransformConstraint(const TransformConstraintData& data, std::vector<Bone*> bones, Bone* target)
        : m_data(&data), m_bones(std::move(bones)), m_target(target) {
        setToSetupPose();
    }

    const TransformConstraintData& getData() const { return *m_data; }
    const std::vector<Bone*>& getBones() const { return m_bones; }
    Bone* getTarget() const { return m_target; }

    float mixRotate = 1, mixX = 1, mixY = 1, mixScaleX = 1, mixScaleY = 1, mixShearY = 1;
    bool active = true;

    void setToSetupPose();
    void update();

private:
    void absoluteWorld();
    void relativeWorld();
    void absoluteLocal();
    void relativeLocal();

    const TransformConstraintData* m_data;
    std::vector<Bone*> m_bones;
    Bone* m_target;
};

}  // namespace stage
