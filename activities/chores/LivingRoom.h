#pragma once

namespace stage {
class Node;
class SkeletonAnimation;
class Sprite;
}  // namespace stage

// The living room of the floor and shelf chores (activities 40 to 42): the
// sofa, a leaf swaying in its pot, the port, two "Curtain1" skeletons (the
// right one mirrored) and the light through the window — one beam that fades
// in and out, one that stays. Built over the scene's background, at z 9 and 10.
struct LivingRoom {
    stage::Sprite* sofa = nullptr;
    stage::Sprite* leaf = nullptr;
    stage::Sprite* port = nullptr;
    stage::SkeletonAnimation* leftCurtain = nullptr;
    stage::SkeletonAnimation* rightCurtain = nullptr;
    stage::Sprite* fadingRay = nullptr;  // "RCVV_ray.png"
    stage::Sprite* stillRay = nullptr;   // "RCV_ray.png"

    static LivingRoom build(stage::Node* scene);
};
