#pragma once
#include <vector>

#include "engine/skeleton/ConstraintData.h"

namespace stage {

class Bone;
class Slot;

// A path constraint of a posed skeleton: puts its bones one after another
// along the path attachment its target slot shows (nothing while it shows
// another), turning them along the path or towards the next bone.
class PathConstraint {
public:
    PathConstraint(const PathConstraintData& data, std::vector<Bone*> bones, Slot* target,
                   std::vector<Bone>& skeletonBones)
        : m_data(&data), m_bones(std::move(bones)), m_target(target), m_skeletonBones(&skeletonBones) {
        setToSetupPose();
    }

    const PathConstraintData& getData() const { return *m_data; }
    const std::vector<Bone*>& getBones() const { return m_bones; }
    Slot* getTarget() const { return m_target; }

    float position = 0, spacing = 0, mixRotate = 1, mixX = 1, mixY = 1;
    bool active = true;

    void setToSetupPose();
    void update();

    // The path's vertices [start, start + count) (counted in numbers, two a
    // vertex) in skeleton space, into out[offset...].
    void worldVertices(const PathAttachment& path, size_t start, size_t count, std::vector<float>& out,
                       size_t offset) const;

private:
    // x, y and angle (radians) of each space's point, three numbers a point.
    const std::vector<float>& computePositions(const PathAttachment& path, size_t spacesCount, bool tangents,
                                               bool percentPosition, bool percentSpacing);

    const PathConstraintData* m_data;
    std::vector<Bone*> m_bones;
    Slot* m_target;
    std::vector<Bone>* m_skeletonBones;
    // Reused every frame.
    std::vector<float> m_spaces, m_lengths, m_positions, m_world, m_curves;
};

}  // namespace stage
