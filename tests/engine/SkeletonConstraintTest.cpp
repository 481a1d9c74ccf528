/*
 * Builds small skeletons from JSON text, poses them and compares world positions, rotations and
 * constraint values with numbers worked out by hand. The helpers assemble the JSON, so a table
 * case adds just the fields it varies; readSkeleton turns the text into data, and a Skeleton is
 * made from that data. The constraints run inside updateWorldTransform, so world values are read
 * after it, and an animation has to be applied before it for its keyed mixes to count. Each table
 * case makes its own skeleton, so no pose carries over to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/engine/SkeletonReading.h"

using namespace stage;
using stage::test::readSkeleton;

namespace {

// The root is written first and followed by a comma, so the bones text must hold at least one
// bone. The rest is further top-level members without a leading comma; when it is empty the comma
// goes too, since JSON allows no trailing one.
std::string skeletonJson(const std::string& bones, const std::string& rest,
                         const std::string& version = "3.8.99") {
    return R"({ "skeleton": { "spine": ")" + version + R"(" }, "bones": [ { "name": "root" }, )" + bones +
           " ]" + (rest.empty() ? "" : ", " + rest) + " }";
}

// The tip is the point (length, 0) in the bone's own space, so world rotation and scale both
// count: a bone 50 long at the origin, stretched twofold and turned 90°, has its tip at (0, 100).
Vec2 tipOf(Bone& bone) {
    return bone.localToWorld({bone.getData().length, 0});
}

Vec2 originOf(const Bone& bone) {
    return {bone.getWorldX(), bone.getWorldY()};
}

// The default tolerance leaves room for expected values written with three or four decimals.
void expectPoint(Vec2 got, Vec2 want, const std::string& where, float tolerance = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << where;
    EXPECT_NEAR(got.y, want.y, tolerance) << where;
}

// An arm of two bones 100 long from the origin along x, and a target bone
// placed as given.
const char* kArm = R"({ "name": "upper", "parent": "root", "length": 100 },
    { "name": "lower", "parent": "upper", "x": 100, "length": 100 },
    { "name": "target", "parent": "root", "x": %X, "y": %Y })";

// Each marker is two characters long and occurs once, so replacing the first match is enough.
// std::to_string writes a plain decimal such as 100.000000, which JSON accepts.
std::string arm(float x, float y) {
    std::string s = kArm;
    s.replace(s.find("%X"), 2, std::to_string(x));
    s.replace(s.find("%Y"), 2, std::to_string(y));
    return s;
}

}  // namespace

// The joint is checked as well as the tip because both full bends end at (100, 100) and differ
// just in where the elbow is.
TEST(SkeletonIk, TwoBonesReachTheTargetBendingEitherWayOrSoftly) {
    struct Case {
        const char* name;
        Vec2 target;
        std::string ik;  // the constraint's extra fields
        Vec2 joint, tip;
    };
    // Two bones of 100 reaching (100, 100): the elbow makes a right angle,
    // at (100, 0) bending counter-clockwise, at (0, 100) the other way.
    // Reaching (200, 0) with softness 20 the target is pulled in to 195, so
    // the elbow sits at (97.5, -√(100² − 97.5²)) = (97.5, -22.220).
    const Case cases[] = {
        {"bend positive", {100, 100}, "", {100, 0}, {100, 100}},
        {"bend reversed", {100, 100}, R"(, "bendPositive": false)", {0, 100}, {100, 100}},
        {"softness", {200, 0}, R"(, "softness": 20)", {97.5f, -22.2205f}, {195, 0}},
        {"out of reach: straight towards it", {0, 300}, "", {0, 100}, {0, 200}},
        // Half mixed: the upper bone needs no turn, the elbow turns 45°.
        {"half mix", {100, 100}, R"(, "mix": 0.5)", {100, 0}, {170.711f, 70.7107f}},
    };
    // Half mixed, the lower bone runs from (100, 0) at 45°, so its tip is at (100 + 70.711,
    // 70.711). A target 300 away is beyond the 200 the bones span together, so the arm points
    // straight up and stops at (0, 200).
    for (const Case& c : cases) {
        Skeleton skeleton(readSkeleton(
            skeletonJson(arm(c.target.x, c.target.y),
                         R"("ik": [ { "name": "reach", "bones": ["upper", "lower"], "target": "target")" +
                             c.ik + " } ]")));
        skeleton.updateWorldTransform();
        expectPoint(originOf(*skeleton.findBone("lower")), c.joint, std::string(c.name) + ": joint");
        expectPoint(tipOf(*skeleton.findBone("lower")), c.tip, std::string(c.name) + ": tip");
    }
}

// Stretching scales the bone by distance over length, 100 / 50 = 2. Half mixed, turn and stretch
// are both halved: 45° and a scale of 1.5 put the tip 75 away, at (53.033, 53.033). Compressing
// needs a target nearer than the tip, so here it changes nothing.
TEST(SkeletonIk, OneBonePointsAtTheTargetByItsMixAndStretches) {
    struct Case {
        const char* name;
        std::string ik;
        Vec2 tip;
        float scaleY;
    };
    // A bone 50 long at the origin, the target at (0, 100): fully it turns
    // 90°; half mixed 45°; stretching doubles its length (uniform: its width too).
    const Case cases[] = {
        {"full", "", {0, 50}, 1},
        {"half mix", R"(, "mix": 0.5)", {35.3553f, 35.3553f}, 1},
        {"stretch", R"(, "stretch": true)", {0, 100}, 1},
        {"stretch, uniform", R"(, "stretch": true, "uniform": true)", {0, 100}, 2},
        {"half mixed stretch", R"(, "stretch": true, "mix": 0.5)", {53.033f, 53.033f}, 1},
        {"compress only: too short to compress", R"(, "compress": true)", {0, 50}, 1},
    };
    for (const Case& c : cases) {
        Skeleton skeleton(readSkeleton(skeletonJson(
            R"({ "name": "arm", "parent": "root", "length": 50 },
               { "name": "target", "parent": "root", "y": 100 })",
            R"("ik": [ { "name": "aim", "bones": ["arm"], "target": "target")" + c.ik + " } ]")));
        skeleton.updateWorldTransform();
        Bone& arm = *skeleton.findBone("arm");
        expectPoint(tipOf(arm), c.tip, c.name);
        // The constraint's result goes to the applied pose. If it went into the bone's own
        // rotation and scale, checked next, the following update would start from an already
        // constrained bone.
        EXPECT_NEAR(arm.getApplied().scaleY, c.scaleY, 1e-4) << c.name;
        // The keyed values stay as they were.
        EXPECT_FLOAT_EQ(arm.getRotation(), 0) << c.name;
        EXPECT_FLOAT_EQ(arm.getScaleX(), 1) << c.name;
    }
}

// The constraint's JSON leaves out mix and bend, so its setup values are mix 1 and a positive
// bend. One skeleton goes through all the steps, each starting from what the one before left.
TEST(SkeletonIk, TimelineKeysMixHalfwayAndFlagsStep) {
    auto data = readSkeleton(skeletonJson(
        arm(100, 100), R"("ik": [ { "name": "reach", "bones": ["upper", "lower"], "target": "target" } ],
        "animations": { "fade": { "ik": { "reach": [
            { "time": 0, "mix": 0 }, { "time": 1, "mix": 1, "bendPositive": false } ] } } })"));
    ASSERT_EQ(data->animations.size(), 1u);
    EXPECT_FLOAT_EQ(data->animations[0].duration, 1);
    Skeleton skeleton(data);
    // Halfway: mix 0.5, still bending the setup way (flags hold until their key).
    data->animations[0].apply(skeleton, 0.5f);
    // Applying writes the keyed values into the constraint; the bones follow at this update, so
    // the order matters.
    skeleton.updateWorldTransform();
    EXPECT_FLOAT_EQ(skeleton.findIkConstraint("reach")->mix, 0.5f);
    expectPoint(tipOf(*skeleton.findBone("lower")), {170.711f, 70.7107f}, "halfway tip");
    data->animations[0].apply(skeleton, 1);
    skeleton.updateWorldTransform();
    expectPoint(originOf(*skeleton.findBone("lower")), {0, 100}, "at the last key, bent the other way");
    // Back to the setup values when the animation stops.
    data->animations[0].resetKeyed(skeleton);
    EXPECT_FLOAT_EQ(skeleton.findIkConstraint("reach")->mix, 1);
    // The last key already left the mix at 1, so it is the bend direction that shows the reset
    // took place.
    EXPECT_EQ(skeleton.findIkConstraint("reach")->bendDirection, 1);
}

// Absolute modes move the follower towards the target's value: 10° + (60° − 10°) · 0.5 = 35°.
// Relative ones add it: 10° + 60° = 70°. A mix left out counts as 1. The offset turns with the
// target: (10, 0) at 60° is (5, 8.6603), which added to (0, 20) gives (5, 28.6603).
TEST(SkeletonTransform, BonesFollowTheTargetByTheirMixes) {
    struct Case {
        const char* name;
        std::string constraint;
        std::string version;
        float rotation;  // the follower's world rotation
        Vec2 origin;
    };
    // The follower sits at (50, 0) turned 10°; the target at (0, 20) turned 60°.
    const Case cases[] = {
        {"world rotation, half mix",
         R"("rotateMix": 0.5, "translateMix": 0, "scaleMix": 0, "shearMix": 0)",
         "3.8.99",
         35,
         {50, 0}},
        {"world rotation, half mix, 4.x spelling",
         R"("mixRotate": 0.5, "mixX": 0, "mixScaleX": 0, "mixShearY": 0)",
         "4.1.00",
         35,
         {50, 0}},
        {"world, everything: onto the target plus its offset",
         R"("x": 10, "rotation": 5)",
         "3.8.99",
         65,
         {5, 28.6603f}},
        {"world translation on x only (4.x)",
         R"("mixRotate": 0, "mixX": 1, "mixY": 0, "mixScaleX": 0,
         "mixShearY": 0)",
         "4.1.00",
         10,
         {0, 0}},
        {"local, absolute, half mix",
         R"("local": true, "rotateMix": 0.5, "translateMix": 0.5)",
         "3.8.99",
         35,
         {25, 10}},
        {"local, relative: adds the target's values",
         R"("local": true, "relative": true, "scaleMix": 0, "shearMix": 0)",
         "3.8.99",
         70,
         {50, 20}},
        {"world, relative rotation",
         R"("relative": true, "translateMix": 0, "scaleMix": 0, "shearMix": 0)",
         "3.8.99",
         70,
         {50, 0}},
    };
    // With mixX 0 and no mixY, y takes x's mix: the follower stays at y 0 though the target is at
    // y 20.
    for (const Case& c : cases) {
        // Both bones hang from a root in its default pose, so their unconstrained local and world
        // values agree and the same numbers serve both modes. The constraint text must not be
        // empty, as a comma stands before it.
        Skeleton skeleton(readSkeleton(skeletonJson(
            R"({ "name": "follower", "parent": "root", "x": 50, "rotation": 10 },
               { "name": "target", "parent": "root", "y": 20, "rotation": 60 })",
            R"("transform": [ { "name": "follow", "bones": ["follower"], "target": "target", )" +
                c.constraint + " } ]",
            c.version)));
        skeleton.updateWorldTransform();
        Bone& follower = *skeleton.findBone("follower");
        EXPECT_NEAR(follower.getWorldRotationX(), c.rotation, 0.01) << c.name;
        expectPoint(originOf(follower), c.origin, c.name);
    }
}

// A straight path from (0, 0) to (200, 0) on the root, its handles a third
// of the way in, so it is walked at an even pace.
const char* kRail = R"("skins": [ { "name": "default", "attachments": { "rail": { "rail": {
    "type": "path", "vertexCount": 6, "lengths": [200, 200],
    "vertices": [-20,0, 0,0, 66.6667,0, 133.3333,0, 200,0, 220,0] } } } } ])";

// Three bones 100 long in a chain, on a path constraint with the given modes.
std::string onRail(const std::string& modes, const std::string& animations = "{}",
                   const std::string& version = "3.8.99") {
    // b1 starts 30 off the path, so a y of 0 shows that the constraint moved it. The modes follow
    // a comma and must not be empty; the animations must be a whole JSON object. The rail hangs on
    // the unmoved root, so distance along it equals world x.
    return skeletonJson(
        R"({ "name": "b1", "parent": "root", "length": 100, "y": 30 },
               { "name": "b2", "parent": "b1", "x": 100, "length": 100 },
               { "name": "b3", "parent": "b2", "x": 100, "length": 100 })",
        R"("slots": [ { "name": "rail", "bone": "root", "attachment": "rail" } ], )" + std::string(kRail) +
            R"(, "path": [ { "name": "along", "bones": ["b1", "b2", "b3"], "target": "rail", )" + modes +
            R"( } ], "animations": )" + animations,
        version);
}

// The tip of b1 tells the rotate modes apart: an unscaled bone ends 100 after its start, while
// chain scale stretches b1 by 1.5 to meet the next point at 150.
TEST(SkeletonPath, BonesAreSpacedEvenlyAlongAStraightPath) {
    struct Case {
        const char* name;
        std::string modes;
        float x[3];
        float firstTip;  // x of b1's tip
    };
    // Fixed values are distances and percent ones fractions of the path's 200, so 0.25 is 50.
    // Length spacing steps by the bones' own 100.
    const Case cases[] = {
        {"length spacing", R"("spacingMode": "length")", {0, 100, 200}, 100},
        {"fixed spacing", R"("spacingMode": "fixed", "spacing": 60)", {0, 60, 120}, 100},
        {"percent spacing", R"("spacingMode": "percent", "spacing": 0.25)", {0, 50, 100}, 100},
        {"percent position",
         R"("spacingMode": "fixed", "spacing": 50, "position": 0.25)",
         {50, 100, 150},
         150},
        {"fixed position",
         R"("positionMode": "fixed", "position": 30, "spacingMode": "fixed", "spacing": 20)",
         {30, 50, 70},
         130},
        // Chain scale stretches each bone to the next point, past the end too
        // (straight on from the last handle).
        {"chain scale",
         R"("spacingMode": "fixed", "spacing": 150, "rotateMode": "chainScale")",
         {0, 150, 300},
         150},
        // Chain (unscaled) aims each bone at the next point and starts the next at its tip.
        {"chain", R"("spacingMode": "fixed", "spacing": 150, "rotateMode": "chain")", {0, 100, 200}, 100},
    };
    // Both chain cases ask for points 150 apart. Unscaled bones of 100 cannot reach that far, so
    // b2 and b3 start at 100 and 200 instead of 150 and 300.
    for (const Case& c : cases) {
        Skeleton skeleton(readSkeleton(onRail(c.modes)));
        skeleton.updateWorldTransform();
        const char* names[] = {"b1", "b2", "b3"};
        for (int i = 0; i < 3; ++i) {
            Bone& b = *skeleton.findBone(names[i]);
            expectPoint(originOf(b), {c.x[i], 0}, std::string(c.name) + ": " + names[i]);
            EXPECT_NEAR(b.getWorldRotationX(), 0, 0.01) << c.name;
        }
        expectPoint(tipOf(*skeleton.findBone("b1")), {c.firstTip, 0}, std::string(c.name) + ": tip");
        // A path attachment is never drawn nor boxed.
        Rect box;
        EXPECT_FALSE(skeleton.getBounds(box)) << c.name;
    }
}

TEST(SkeletonPath, AClosedPathWrapsAround) {
    // A closed square of side 100, corner (0, 0) first, counter-clockwise;
    // bones 100 apart from 350 along it: 350, 50, 150, 250 after wrapping.
    // (Bones of no length are given no spacing, so these have some.)
    const std::string square = R"("skins": [ { "name": "default", "attachments": { "loop": { "loop": {
        "type": "path", "closed": true, "vertexCount": 12, "lengths": [100, 200, 300, 400],
        "vertices": [0,33.3333, 0,0, 33.3333,0,  66.6667,0, 100,0, 100,33.3333,
                     100,66.6667, 100,100, 66.6667,100,  33.3333,100, 0,100, 0,66.6667] } } } } ])";
    // The sides add up to 400, so 350 + 100 = 450 wraps to 50. Handles a third of the way along
    // each side keep the pace even, which is why both speed settings must give the same points.
    for (bool constantSpeed : {true, false}) {
        std::string json = square;
        // The searched text is 8 characters with its quotes and is written back after the inserted
        // field, so the attachment is otherwise unchanged.
        if (!constantSpeed) json.replace(json.find(R"("closed")"), 8, R"("constantSpeed": false, "closed")");
        Skeleton skeleton(readSkeleton(skeletonJson(
            R"({ "name": "b1", "parent": "root", "length": 10 }, { "name": "b2", "parent": "root", "length": 10 },
               { "name": "b3", "parent": "root", "length": 10 }, { "name": "b4", "parent": "root", "length": 10 })",
            R"("slots": [ { "name": "loop", "bone": "root", "attachment": "loop" } ], )" + json +
                R"(, "path": [ { "name": "round", "bones": ["b1", "b2", "b3", "b4"], "target": "loop",
                   "positionMode": "fixed", "position": 350, "spacingMode": "fixed", "spacing": 100 } ])")));
        skeleton.updateWorldTransform();
        struct Want {
            const char* bone;
            Vec2 at, direction;
        };
        // 350 along is halfway down the last side, from (0, 100) to (0, 0), so b1 is at (0, 50)
        // facing down. The others are at the middles of the sides that follow.
        const Want wants[] = {
            {"b1", {0, 50}, {0, -1}},
            {"b2", {50, 0}, {1, 0}},
            {"b3", {100, 50}, {0, 1}},
            {"b4", {50, 100}, {-1, 0}},
        };
        for (const Want& w : wants) {
            Bone& b = *skeleton.findBone(w.bone);
            std::string where = std::string(w.bone) + (constantSpeed ? "" : ", measured lengths");
            expectPoint(originOf(b), w.at, where);
            // Comparing vectors instead of angles spares a choice between 180° and -180° for b4's
            // half turn.
            expectPoint({b.getA(), b.getC()}, w.direction, where + " direction", 0.001f);
        }
    }
}

// Values run linearly between keys, and a mix a key leaves out counts as 1: translateMix goes from
// 0.5 to 1, giving 0.75 for x and y. In the 4.x case mixY takes mixX's 0 at the first key and is 0
// at the second, so it stays 0 while x reaches 0.5.
TEST(SkeletonConstraintKeys, TransformAndPathKeysMixHalfway) {
    struct Case {
        const char* name;
        std::string json;
        float want[3];  // transform: rotate, x, y mixes; path: position, spacing, rotate mix
    };
    const std::string follow =
        R"({ "name": "follower", "parent": "root" }, { "name": "target", "parent": "root" })";
    const std::string transform =
        R"("transform": [ { "name": "follow", "bones": ["follower"], "target": "target" } ], "animations": )";
    // The path cases expect the same numbers from two spellings. Position runs from 0 to 0.5 and
    // spacing from 0 to 0.2, so halfway they are 0.25 and 0.1.
    const Case cases[] = {
        {"transform, 3.8",
         skeletonJson(follow, transform + R"({ "a": { "transform": { "follow": [
             { "time": 0, "rotateMix": 0, "translateMix": 0.5 }, { "time": 1, "rotateMix": 1 } ] } } })"),
         {0.5f, 0.75f, 0.75f}},
        {"transform, 4.x: y as x when absent",
         skeletonJson(follow, transform + R"({ "a": { "transform": { "follow": [
             { "time": 0, "mixRotate": 0, "mixX": 0 }, { "time": 1, "mixRotate": 1, "mixX": 1, "mixY": 0 } ] } } })",
                      "4.1.00"),
         {0.5f, 0.5f, 0}},
        {"path, 3.8",
         onRail(R"("spacingMode": "percent")", R"({ "a": { "paths": { "along": {
             "position": [ { "time": 0 }, { "time": 1, "position": 0.5 } ],
             "spacing": [ { "time": 0 }, { "time": 1, "spacing": 0.2 } ],
             "mix": [ { "time": 0, "rotateMix": 0 }, { "time": 1 } ] } } } })"),
         {0.25f, 0.1f, 0.5f}},
        {"path, 4.x",
         onRail(R"("spacingMode": "percent")", R"({ "a": { "path": { "along": {
             "position": [ { "time": 0 }, { "time": 1, "value": 0.5 } ],
             "spacing": [ { "time": 0 }, { "time": 1, "value": 0.2 } ],
             "mix": [ { "time": 0, "mixRotate": 0 }, { "time": 1 } ] } } } })",
                "4.1.00"),
         {0.25f, 0.1f, 0.5f}},
    };
    for (const Case& c : cases) {
        auto data = readSkeleton(c.json);
        ASSERT_EQ(data->animations.size(), 1u) << c.name;
        Skeleton skeleton(data);
        data->animations[0].apply(skeleton, 0.5f);
        skeleton.updateWorldTransform();
        // The table holds two kinds of constraint; the path cases have no "follow", so the lookup
        // gives null and they go on to the checks below.
        if (TransformConstraint* t = skeleton.findTransformConstraint("follow")) {
            EXPECT_NEAR(t->mixRotate, c.want[0], 1e-4) << c.name;
            EXPECT_NEAR(t->mixX, c.want[1], 1e-4) << c.name;
            EXPECT_NEAR(t->mixY, c.want[2], 1e-4) << c.name;
            continue;
        }
        PathConstraint* p = skeleton.findPathConstraint("along");
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_NEAR(p->position, c.want[0], 1e-4) << c.name;
        EXPECT_NEAR(p->spacing, c.want[1], 1e-4) << c.name;
        EXPECT_NEAR(p->mixRotate, c.want[2], 1e-4) << c.name;
        // A quarter of the 200 long path, then a tenth of it between bones.
        expectPoint(originOf(*skeleton.findBone("b1")), {50, 0}, c.name);
        // The keys leave out the translate mixes, which count as 1, so the bones sit right on
        // their points although the rotate mix is 0.5: b2 is 0.1 · 200 = 20 after b1.
        expectPoint(originOf(*skeleton.findBone("b2")), {70, 0}, c.name);
    }
}

// The order fields count across both kinds of constraint, not the place in the file: the IK list
// is written first in both cases, yet with orders 1 and 0 the transform constraint runs before it.
TEST(SkeletonUpdateOrder, ConstraintsSeeTheResultsOfThoseBefore) {
    struct Case {
        const char* name;
        int ikOrder, transformOrder;
        float followerRotation;
    };
    // The IK turns "arm" up (90°); the transform constraint copies the arm's
    // world rotation to "follower": after the IK it copies 90°, before it 0°.
    const Case cases[] = {
        {"IK first", 0, 1, 90},
        {"transform first", 1, 0, 0},
    };
    for (const Case& c : cases) {
        Skeleton skeleton(readSkeleton(skeletonJson(
            R"({ "name": "arm", "parent": "root", "length": 50 },
               { "name": "hand", "parent": "arm", "x": 50 },
               { "name": "follower", "parent": "root", "x": 80 },
               { "name": "target", "parent": "root", "y": 100 })",
            R"("ik": [ { "name": "aim", "order": )" + std::to_string(c.ikOrder) +
                R"(, "bones": ["arm"], "target": "target" } ],
               "transform": [ { "name": "copy", "order": )" +
                std::to_string(c.transformOrder) + R"(, "bones": ["follower"], "target": "arm",
                  "translateMix": 0, "scaleMix": 0, "shearMix": 0 } ])")));
        // The hand hangs at the arm's tip, at (50, 0) before the turn and (0, 50) after it,
        // whichever constraint runs first.
        skeleton.updateWorldTransform();
        EXPECT_NEAR(skeleton.findBone("follower")->getWorldRotationX(), c.followerRotation, 0.01) << c.name;
        // A bone below a constrained one is posed after the constraint.
        expectPoint(originOf(*skeleton.findBone("hand")), {0, 50}, std::string(c.name) + ": hand");
    }
}

// Each of the four has a reference that cannot be resolved: "lost" names an unknown bone,
// "aimless" an unknown target, "t" has no target and "p" names an unknown slot. Reading goes on
// without them, and the arm still poses.
TEST(SkeletonConstraints, ConstraintsNamingUnknownBonesAreLeftOutWithANote) {
    std::string notes;
    auto data = readSkeleton(skeletonJson(R"({ "name": "arm", "parent": "root", "length": 50 })",
                                          R"("ik": [ { "name": "lost", "bones": ["nobody"], "target": "arm" },
                               { "name": "aimless", "bones": ["arm"], "target": "nobody" } ],
                        "transform": [ { "name": "t", "bones": ["arm"] } ],
                        "path": [ { "name": "p", "bones": ["arm"], "target": "no slot" } ],
                        "animations": { "a": { "ik": { "ghost": [ { "time": 2 } ] } } })"),
                             {.notes = &notes});
    EXPECT_TRUE(data->ikConstraints.empty());
    EXPECT_TRUE(data->transformConstraints.empty());
    EXPECT_TRUE(data->pathConstraints.empty());
    EXPECT_NE(notes.find("'lost'"), std::string::npos) << notes;
    EXPECT_NE(notes.find("'aimless'"), std::string::npos) << notes;
    EXPECT_NE(notes.find("unknown constraint 'ghost'"), std::string::npos) << notes;
    // The unknown constraint's keys still count towards the duration.
    EXPECT_FLOAT_EQ(data->animations[0].duration, 2);
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    expectPoint(tipOf(*skeleton.findBone("arm")), {50, 0}, "untouched");
}
