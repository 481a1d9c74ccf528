#pragma once
#include <memory>

namespace stage {
class Scene;
struct SkeletonData;
}  // namespace stage

namespace bench {

// A character built as real exports are: 40 bones (spine, arms, legs, hair,
// ears, skirt), 25 meshes of 60 vertices each weighted to their bone and its
// parent (1,500 vertices), a clipping mask over the face and the next
// slot, two two-bone leg IK constraints, and a looping
// walk that turns a dozen bones and moves the IK targets. Its pictures are
// regions of the placeholder Kiroan atlas.
struct CharacterCounts {
    int bones = 0, meshes = 0, vertices = 0, triangles = 0, ik = 0, clips = 0;
};

std::shared_ptr<const stage::SkeletonData> makeCharacterData(CharacterCounts* counts = nullptr);
// Three of them side by side, walking out of step, on a plain layer.
stage::Scene* createThreeCharacters();

}  // namespace bench
