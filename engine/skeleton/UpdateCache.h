#pragma once
#include <cstdint>
#include <vector>

namespace stage {

class Bone;
class IkConstraint;
class PathConstraint;
class Skeleton;
class TransformConstraint;

// The order in which a skeleton poses its bones and applies its constraints:
// each bone after its parent, each constraint after the bones it reads (its
// target, the parents of the bones it moves) and, among constraints, by
// their `order`; bones below a constrained bone are posed again after the
// constraint, so every constraint sees the results of those before it.
// Bones and constraints that the skin shown does not use are left out.
class UpdateCache {
public:
    // Sorts again (after the skin changed).
    void build(Skeleton& skeleton);
    // Poses the skeleton in that order.
    void update() const;

private:
    struct Item {
        enum class Kind : uint8_t { Bone, Ik, Transform, Path } kind;
        void* what;
    };
    friend class UpdateCacheBuilder;
    std::vector<Item> m_items;
    // Bones a constraint moves before anything poses them: their applied
    // values start as their keyed ones.
    std::vector<Bone*> m_reset;
};

}  // namespace stage
