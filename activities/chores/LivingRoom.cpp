/*
 * Builds a room on a given scene and hands back pointers to its parts, so that a caller can go on
 * working with them. The parts become children of the scene, and the returned struct is a plain
 * set of pointers to them. The looping movements are started here and need no further calls.
 */
#include "activities/chores/LivingRoom.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

using namespace stage;

namespace {

SkeletonAnimation* curtain(Node* scene, float x, int z, float scaleX) {
    SkeletonAnimation* skeleton =
        SkeletonAnimation::createWithJsonFile("Curtain1.json", "Curtain1.atlas", 1.0f);
    skeleton->setPosition(designPosition(x, 403));
    skeleton->setScaleX(scaleX);
    scene->addChild(skeleton, z);
    skeleton->setAnimation(1, "Idle", true);
    return skeleton;
}

}  // namespace

LivingRoom LivingRoom::build(Node* scene) {
    LivingRoom room;
    room.sofa = createSprite(scene, "RCV_sofa.png", {573, 445}, 10);
    room.leaf = createSprite(scene, "RCV_leaf.png", {787, 368}, 10);
    room.leaf->setAnchorPoint({0.5f, 0});
    // Swings between 3 and -3 degrees, two seconds each way, about the foot of the picture set as
    // its anchor.
    room.leaf->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(2, 3), RotateTo::create(2, -3))));
    room.port = createSprite(scene, "RCV_port.png", {753, 299}, 10);
    room.leftCurtain = curtain(scene, 109, 10, 1);
    room.rightCurtain = curtain(scene, 606, 9, -1);
    room.fadingRay = createSprite(scene, "RCVV_ray.png", {305, 818}, 10);
    // A round of three seconds: down to 150, back to 255, then one second of rest.
    room.fadingRay->runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(1, 150), FadeTo::create(1, 255), DelayTime::create(1))));
    room.stillRay = createSprite(scene, "RCV_ray.png", {387, 925}, 10);
    room.stillRay->setAnchorPoint({0.08f, 0.92f});
    room.stillRay->setFlippedX(true);
    return room;
}
