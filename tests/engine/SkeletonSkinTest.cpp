#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

using namespace stage;

namespace {

// "look" shows a 10-wide picture in the default skin and a 40-wide one in
// "big"; the tail bone, its slot and the IK that lifts it belong to "big".
const char* kSkins = R"({ "skeleton": { "spine": "3.8.99" },
  "bones": [ { "name": "root" },
             { "name": "tail", "parent": "root", "x": 100, "length": 10, "skin": true },
             { "name": "up", "parent": "root", "x": 100, "y": 50 } ],
  "slots": [ { "name": "look", "bone": "root", "attachment": "look" },
             { "name": "tail", "bone": "tail", "attachment": "tail" } ],
  "ik": [ { "name": "wag", "bones": ["tail"], "target": "up", "skin": true } ],
  "skins": [
    { "name": "default", "attachments": {
        "look": { "look": { "width": 10, "height": 10 } },
        "tail": { "tail": { "x": 5, "width": 10, "height": 2 } } } },
    { "name": "big", "bones": ["tail"], "ik": ["wag"], "attachments": {
        "look": { "look": { "width": 40, "height": 40 } } } } ],
  "animations": { "blink": { "slots": { "look": { "attachment": [
      { "time": 0, "name": null }, { "time": 1, "name": "look" } ] } } } } })";

std::shared_ptr<const SkeletonData> readSkins() {
    auto data = std::make_shared<SkeletonData>();
    std::string error;
    EXPECT_TRUE(SkeletonJson::read(kSkins, nullptr, 1, *data, &error)) << error;
    return data;
}

float widthShown(Skeleton& skeleton) {
    const RegionAttachment* a = skeleton.findSlot("look")->getAttachment();
    return a ? a->width : 0;
}

}  // namespace

TEST(SkeletonSkin, SetSkinSwapsAttachmentsAndPosesTheSkinsBones) {
    auto data = readSkins();
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    // No skin: the default attachments; the skin-only bone and IK are idle
    // and the tail's slot neither draws nor counts in the box.
    EXPECT_EQ(skeleton.getSkin(), nullptr);
    EXPECT_FLOAT_EQ(widthShown(skeleton), 10);
    EXPECT_FALSE(skeleton.findBone("tail")->isActive());
    EXPECT_FALSE(skeleton.findIkConstraint("wag")->active);
    Rect box;
    ASSERT_TRUE(skeleton.getBounds(box));
    EXPECT_FLOAT_EQ(box.getMaxX(), 5);

    ASSERT_TRUE(skeleton.setSkin("big"));
    skeleton.updateWorldTransform();
    EXPECT_FLOAT_EQ(widthShown(skeleton), 40);
    EXPECT_TRUE(skeleton.findBone("tail")->isActive());
    ASSERT_TRUE(skeleton.findIkConstraint("wag")->active);
    // The IK lifts the tail towards (100, 50); its picture (from the default
    // skin) now counts: 2 wide, up to x = 101.
    EXPECT_NEAR(skeleton.findBone("tail")->getWorldRotationX(), 90, 0.01);
    ASSERT_TRUE(skeleton.getBounds(box));
    EXPECT_NEAR(box.getMaxX(), 101, 0.01);
    EXPECT_NEAR(box.getMaxY(), 20, 0.01);

    // An unknown skin changes nothing.
    EXPECT_FALSE(skeleton.setSkin("nothing"));
    EXPECT_EQ(skeleton.getSkin(), data->findSkin("big"));

    // Keys and the setup pose find attachments in the skin shown.
    const AnimationClip& blink = *data->findAnimation("blink");
    blink.apply(skeleton, 0);
    EXPECT_FLOAT_EQ(widthShown(skeleton), 0);
    blink.apply(skeleton, 1);
    EXPECT_FLOAT_EQ(widthShown(skeleton), 40);
    skeleton.setAttachment(0, std::nullopt);
    skeleton.setSlotsToSetupPose();
    EXPECT_FLOAT_EQ(widthShown(skeleton), 40);
    skeleton.setAttachment(0, std::string("look"));
    EXPECT_FLOAT_EQ(widthShown(skeleton), 40);
}
