/*
 * Checks how a skeleton's pose comes about, first from the setup values alone and then with
 * animation clips applied at chosen times. Each test writes a minimal skeleton as JSON, reads it
 * and compares bones, slots or bounds with numbers worked out by hand. Clips write local values,
 * which can be read back straight after apply, while world values are read after
 * updateWorldTransform has run down the parent chain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/engine/SkeletonReading.h"

using namespace stage;
using stage::test::readSkeleton;

namespace {

// A parent chain: a turns and stretches, b stretches, c sits on b.
std::string chain(float aScaleX) {
    // The scale is spliced in as a decimal number, so negative values work too. b lies along a's
    // stretched x axis and c along b's stretched y axis, so each position depends on a different
    // scale.
    return R"({ "bones": [ { "name": "root" },
      { "name": "a", "parent": "root", "x": 10, "rotation": 90, "scaleX": )" +
           std::to_string(aScaleX) + R"( },
      { "name": "b", "parent": "a", "x": 5, "scaleY": 3 },
      { "name": "c", "parent": "b", "y": 2 } ] })";
}

TEST(SkeletonPose, BoneWorldPositionsFollowTheParentChain) {
    // First case: a is at (10, 0), and b's x of 5 doubles to 10 and turns upwards, giving (10,
    // 10). c's y of 2 triples to 6 and turns to the left, giving (4, 10). With a load scale of 2
    // the offsets become 20, 10 and 4, so b is at (20, 20) and c at x 20 - 12 = 8.
    struct Case {
        float aScaleX, loadScale;
        Vec2 b, c;
    } cases[] = {
        {2, 1, {10, 10}, {4, 10}},
        {-2, 1, {10, -10}, {4, -10}},  // a mirrored bone mirrors its children
        {2, 2, {20, 20}, {8, 20}},     // the load scale moves bones, not their scale
    };
    for (const Case& k : cases) {
        Skeleton skeleton(readSkeleton(chain(k.aScaleX), {.scale = k.loadScale}));
        skeleton.updateWorldTransform();
        Bone* b = skeleton.findBone("b");
        Bone* c = skeleton.findBone("c");
        // Stops here when a bone is missing, before either pointer is used.
        ASSERT_TRUE(b && c);
        EXPECT_NEAR(b->getWorldX(), k.b.x, 1e-4) << k.aScaleX << " " << k.loadScale;
        EXPECT_NEAR(b->getWorldY(), k.b.y, 1e-4) << k.aScaleX << " " << k.loadScale;
        EXPECT_NEAR(c->getWorldX(), k.c.x, 1e-4) << k.aScaleX << " " << k.loadScale;
        EXPECT_NEAR(c->getWorldY(), k.c.y, 1e-4) << k.aScaleX << " " << k.loadScale;
        Bone* a = skeleton.findBone("a");
        // The local values must come back as written: neither mirroring nor the load scale may
        // leak into a bone's own rotation or scale.
        EXPECT_FLOAT_EQ(a->getRotation(), 90);
        EXPECT_FLOAT_EQ(a->getScaleX(), k.aScaleX);
        EXPECT_FLOAT_EQ(b->getScaleY(), 3);
    }
}

// The root turns by 90° and doubles, so each mode shows by what is left: "normal" takes both,
// "noRotation" keeps the doubling without the turn, and "noScale" keeps the turn at unit length.
// "translation" has its x of 1 doubled and turned to a world y of 2, yet its own axes stay as they
// were.
TEST(SkeletonPose, InheritModesDropWhatTheyExclude) {
    const char* json = R"({ "bones": [ { "name": "root", "rotation": 90, "scaleX": 2, "scaleY": 2 },
      { "name": "normal", "parent": "root" },
      { "name": "translation", "parent": "root", "x": 1, "transform": "onlyTranslation" },
      { "name": "noRotation", "parent": "root", "transform": "noRotationOrReflection" },
      { "name": "noScale", "parent": "root", "transform": "noScale" } ] })";
    Skeleton skeleton(readSkeleton(json));
    skeleton.updateWorldTransform();
    Bone* normal = skeleton.findBone("normal");
    EXPECT_NEAR(normal->getWorldRotationX(), 90, 1e-4);
    EXPECT_NEAR(normal->getC(), 2, 1e-5);
    Bone* translation = skeleton.findBone("translation");
    EXPECT_NEAR(translation->getWorldY(), 2, 1e-5);  // placed by the parent...
    EXPECT_NEAR(translation->getA(), 1, 1e-5);       // ...but neither turned nor stretched
    Bone* noRotation = skeleton.findBone("noRotation");
    EXPECT_NEAR(noRotation->getA(), 2, 1e-5);
    EXPECT_NEAR(noRotation->getC(), 0, 1e-5);
    Bone* noScale = skeleton.findBone("noScale");
    EXPECT_NEAR(noScale->getWorldRotationX(), 90, 1e-4);
    EXPECT_NEAR(noScale->getC(), 1, 1e-5);
}

// x(s), y(s) of a unit bezier with control points (x1, y1), (x2, y2).
Vec2 bezierPoint(float x1, float y1, float x2, float y2, float s) {
    // The ends are fixed at (0, 0) and (1, 1), so the start's term vanishes and the end's is just
    // s³. With the controls used below, s = 0.5 gives 0.09375 + 0.28125 + 0.125 = 0.5 for x.
    float u = 1 - s;
    return {3 * u * u * s * x1 + 3 * u * s * s * x2 + s * s * s,
            3 * u * u * s * y1 + 3 * u * s * s * y2 + s * s * s};
}

// One bone translated from x 0 at time 0 to x 10 at time `end`, the first key's curve given.
float translatedXAt(const std::string& version, float end, const std::string& curve, float time) {
    // The curve text goes straight after the first key's x, so it must be empty or begin with a
    // comma. The first key has no time and stands at 0.
    std::string json = R"({ "skeleton": { "spine": ")" + version + R"(" }, "bones": [ { "name": "root" } ],
      "animations": { "go": { "bones": { "root": { "translate": [
        { "x": 0 )" + curve +
                       R"( }, { "time": )" + std::to_string(end) + R"(, "x": 10 } ] } } } } })";
    Skeleton skeleton(readSkeleton(json));
    skeleton.getData().findAnimation("go")->apply(skeleton, time);
    // The setup x is 0, so the local x is the key's value itself, and no world transform is needed
    // to read it.
    return skeleton.findBone("root")->getX();
}

TEST(SkeletonPose, CurvesShapeTheValueBetweenKeys) {
    EXPECT_FLOAT_EQ(translatedXAt("3.8.99", 1, "", 0.25f), 2.5f);
    // A stepped curve gives no hint of the next key even at 0.99 s; the value jumps exactly at the
    // key's time.
    EXPECT_FLOAT_EQ(translatedXAt("3.8.99", 1, R"(, "curve": "stepped")", 0.99f), 0);
    EXPECT_FLOAT_EQ(translatedXAt("3.8.99", 1, R"(, "curve": "stepped")", 1), 10);
    EXPECT_FLOAT_EQ(translatedXAt("3.8.99", 1, "", 5), 10);  // held after the last key

    // An ease-in-out bezier, in its three spellings, checked at points of the curve itself.
    for (float s : {0.2f, 0.5f, 0.85f}) {
        // Picking the curve parameter first gives both the time p.x and the exact value p.y, so
        // the test need not solve the curve for a time as the reader's side must.
        Vec2 p = bezierPoint(0.25f, 0, 0.75f, 1, s);
        // The 3.8 spelling puts the first control's x in "curve" and leaves out values at their
        // defaults: c2 is 0 and c4 is 1. The result is the same four numbers as in the array
        // below.
        EXPECT_NEAR(translatedXAt("3.8.99", 1, R"(, "curve": 0.25, "c3": 0.75)", p.x), 10 * p.y, 1e-3) << s;
        EXPECT_NEAR(translatedXAt("3.7.94", 1, R"(, "curve": [0.25, 0, 0.75, 1])", p.x), 10 * p.y, 1e-3) << s;
        // 4.x: control points in absolute time and value over a 2 s segment.
        EXPECT_NEAR(translatedXAt("4.0.64", 2, R"(, "curve": [0.5, 0, 1.5, 10])", 2 * p.x), 10 * p.y, 1e-3)
            << s;
    }
    // Bezier values are not the linear ones.
    Vec2 early = bezierPoint(0.25f, 0, 0.75f, 1, 0.2f);
    // Guards the loop above against passing with plain linear mixing: at s = 0.2 the curve has x
    // 0.176 and y 0.104, so the value is about 1.04 where a straight line would give 1.76.
    EXPECT_LT(10 * early.y, 10 * early.x - 0.5f);
}

// From 350 to 10 the short way is 20 degrees forward, so halfway is 360; mixing the plain numbers
// gives 180. Both then add the setup rotation of 5.
TEST(SkeletonPose, OlderExportsTurnTheShortWayBetweenRotationKeys) {
    struct Case {
        const char* version;
        float expected;
    } cases[] = {{"3.8.99", 360}, {"4.1.20", 180}};
    for (const Case& k : cases) {
        // Each key carries its angle under both names, "angle" for 3.x and "value" for 4.x, so one
        // text serves both versions and only the version decides the outcome.
        std::string json = R"({ "skeleton": { "spine": ")" + std::string(k.version) +
                           R"(" }, "bones": [ { "name": "root", "rotation": 5 } ],
          "animations": { "spin": { "bones": { "root": { "rotate": [
            { "angle": 350, "value": 350 }, { "time": 1, "angle": 10, "value": 10 } ] } } } } })";
        Skeleton skeleton(readSkeleton(json));
        skeleton.getData().findAnimation("spin")->apply(skeleton, 0.5f);
        // The rotation is compared unwrapped: the older export must give 365, not 5.
        EXPECT_NEAR(skeleton.findBone("root")->getRotation(), 5 + k.expected, 1e-3) << k.version;
    }
}

// Scale is 2 × 1.5 = 3 and shear 10 + 5 = 15. The scale key leaves out y, which counts as 1 and so
// leaves scaleY unchanged; a default of 0 would flatten the bone.
TEST(SkeletonPose, ScaleKeysMultiplyAndShearKeysAddToTheSetupPose) {
    const char* json = R"({ "bones": [ { "name": "root", "scaleX": 2, "shearY": 10 } ],
      "animations": { "a": { "bones": { "root": {
        "scale": [ { "x": 1.5 } ], "shear": [ { "y": 5 } ] } } } } })";
    Skeleton skeleton(readSkeleton(json));
    skeleton.getData().findAnimation("a")->apply(skeleton, 0);
    Bone* root = skeleton.findBone("root");
    EXPECT_FLOAT_EQ(root->getScaleX(), 3);
    EXPECT_FLOAT_EQ(root->getScaleY(), 1);
    EXPECT_FLOAT_EQ(root->getShearY(), 15);
}

TEST(SkeletonPose, AttachmentAndDrawOrderKeysSwitchWhatIsShown) {
    // The clip is applied at rising times to one skeleton, so each step also shows that a later
    // pose replaces the earlier one. An attachment key with a null name hides the slot rather than
    // keeping what was there.
    const char* json = R"({ "bones": [ { "name": "root" } ],
      "slots": [ { "name": "back", "bone": "root", "attachment": "one" }, { "name": "front", "bone": "root" } ],
      "skins": [ { "name": "default", "attachments": { "back": {
        "one": { "width": 2, "height": 2 }, "two": { "width": 8, "height": 8 } } } } ],
      "animations": { "a": {
        "slots": { "back": { "attachment": [ { "time": 0.5, "name": "two" }, { "time": 1, "name": null } ] } },
        "drawOrder": [ { "time": 0.5, "offsets": [ { "slot": "back", "offset": 1 } ] } ] } } })";
    Skeleton skeleton(readSkeleton(json));
    const AnimationClip* a = skeleton.getData().findAnimation("a");
    // The draw order holds pointers to the slots and reordering moves those, not the slots, so
    // this pointer stays good for comparing after every apply.
    Slot* back = skeleton.findSlot("back");
    a->apply(skeleton, 0.25f);
    ASSERT_NE(back->getAttachment(), nullptr);
    EXPECT_EQ(back->getAttachment()->name, "one");  // before the first key: the setup attachment
    EXPECT_EQ(skeleton.getDrawOrder()[0], back);
    a->apply(skeleton, 0.5f);
    ASSERT_NE(back->getAttachment(), nullptr);
    EXPECT_EQ(back->getAttachment()->name, "two");
    // The offset of 1 moves "back" from place 0 to place 1, behind which "front" drops to 0.
    EXPECT_EQ(skeleton.getDrawOrder()[1], back);
    a->apply(skeleton, 1);
    EXPECT_EQ(back->getAttachment(), nullptr);
}

TEST(SkeletonPose, BoundsSpanTheAttachmentsShownWhateverTheirAlpha) {
    const char* json =
        R"({ "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 100, "rotation": 90 } ],
      "slots": [ { "name": "body", "bone": "root", "attachment": "body" },
                 { "name": "hand", "bone": "arm", "attachment": "hand" } ],
      "skins": [ { "name": "default", "attachments": {
        "body": { "body": { "width": 40, "height": 60, "y": 30 } },
        "hand": { "hand": { "width": 20, "height": 10, "x": 10 } } } } ] })";
    Skeleton skeleton(readSkeleton(json));
    skeleton.findSlot("hand")->setAlpha(0);
    Rect box;
    // Only the hand reaches beyond x 20, so the right edge of 105 would be lost if a slot with
    // alpha 0 were left out.
    ASSERT_TRUE(skeleton.getBounds(box));
    // body: x -20..20, y 0..60; hand turned up on the arm: x 95..105, y 0..20.
    EXPECT_NEAR(box.getMinX(), -20, 1e-4);
    EXPECT_NEAR(box.getMaxX(), 105, 1e-4);
    EXPECT_NEAR(box.getMinY(), 0, 1e-4);
    EXPECT_NEAR(box.getMaxY(), 60, 1e-4);

    skeleton.findSlot("body")->setAttachment(nullptr);
    skeleton.findSlot("hand")->setAttachment(nullptr);
    // With no attachment shown there is no box to give, which is reported by the return value
    // rather than as an empty rectangle.
    EXPECT_FALSE(skeleton.getBounds(box));
}

}  // namespace
