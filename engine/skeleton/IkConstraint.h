#pragma once
#include <vector>

#include "engine/skeleton/ConstraintData.h"

namespace stage {

class Bone;

// An IK constraint of a posed skeleton: its bones, target and the values
// animations key (mix, softness, bend direction, compress, stretch).
class IkConstraint {
public:
    IkConstraint(const IkConstraintData& data, std::vector<Bone*> bones, Bone* target)
        : m_data(&data), m_bones(std::move(bones)), m_target(target) {
        setToSetupPose();
    }

    const IkConstraintData& getData() const { return *m_data; }
    const std::vector<Bone*>& getBones() const { return m_bones; }
    Bone* getTarget() const { return m_target; }

    float mix = 1, softness = 0;
    int bendDirection = 1;
    bool compress = false, stretch = false;
    bool active = true;

    void setToSetupPose();
    // Poses the bones' world transforms; their parents and the target must
    // be posed already.
    void update();

    // Points `bone`'s x axis at (x, y) in skeleton space, `alpha` of the way.
    static void apply(Bone& bone, float x, float y, bool compress, bool stretch, bool uniform, float alpha);
    // Bends parent and child so that the child's tip reaches (x, y).
    static void apply(Bone& parent, Bone& child, float x, float y, int bendDirection, bool stretch,
                      float softness, float alpha);

private:
    const IkConstraintData* m_data;
    std::vector<Bone*> m_bones;
    Bone* m_target;
};

}  // namespace stage
