#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/skeleton/ShapeAttachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/engine/SkeletonReading.h"

using namespace stage;
using stage::test::readSkeleton;

namespace {

// The bone "arm" at (100, 0) turned 90°: its (x, y) is the skeleton's
// (100 - y, x). Its slot shows the box "hand", an L in the arm's space (the
// 20-square without its top-right quarter); the point "tip" is 10 along it.
const char* kBoxes =
    R"({ "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 100, "rotation": 90 } ],
  "slots": [ { "name": "hit", "bone": "arm", "attachment": "hand" },
             { "name": "gun", "bone": "arm", "attachment": "tip" },
             { "name": "spare", "bone": "root" } ],
  "skins": [ { "name": "default", "attachments": {
    "hit": { "hand": { "type": "boundingbox", "vertexCount": 6, "vertices": [0,0, 20,0, 20,10, 10,10, 10,20, 0,20] } },
    "gun": { "tip": { "type": "point", "x": 10, "y": 0, "rotation": 0 } },
    "spare": { "aim": { "type": "point", "x": 5, "y": 5, "rotation": 45 } } } } ],
  "animations": { "reach": { "deform": { "default": { "hit": { "hand": [
    { "time": 1, "vertices": [30,0, 30,0, 30,0, 30,0, 30,0, 30,0] } ] } } } } } })";

}  // namespace

TEST(SkeletonShapes, ABoundingBoxAnswersWhetherAPointHitsIt) {
    auto data = readSkeleton(kBoxes);
    Skeleton skeleton(data);
    struct Case {
        Vec2 armPoint;  // in the arm's space
        bool hit;
    };
    const Case cases[] = {
        {{5, 5}, true},   {{15, 5}, true},  {{5, 15}, true}, {{15, 15}, false},  // the missing quarter
        {{25, 5}, false}, {{-1, 5}, false},
    };
    for (const Case& c : cases) {
        Vec2 p = {100 - c.armPoint.y, c.armPoint.x};
        EXPECT_EQ(skeleton.boxContains("hand", p), c.hit) << c.armPoint.x << ", " << c.armPoint.y;
    }
    EXPECT_FALSE(skeleton.boxContains("foot", {95, 5}));  // no box of that name
    // A box counts for the bounds of nothing: the node's box is its pictures'.
    Rect bounds;
    EXPECT_FALSE(skeleton.getBounds(bounds));
    // Deform keys move a box as they move a mesh: 30 further along the arm.
    data->findAnimation("reach")->apply(skeleton, 1);
    EXPECT_TRUE(skeleton.boxContains("hand", {95, 35}));
    EXPECT_FALSE(skeleton.boxContains("hand", {95, 5}));
    // A box the slot no longer shows is not hit.
    skeleton.setAttachment(0, std::nullopt);
    EXPECT_FALSE(skeleton.boxContains("hand", {95, 5}));
}

TEST(SkeletonShapes, TheNodeAnswersInItsOwnSpaceAndInTheWorlds) {
    SkeletonAnimation* node = SkeletonAnimation::createWithData(readSkeleton(kBoxes));
    node->setPosition(10, 20);
    node->setScale(2);
    EXPECT_TRUE(node->boxContainsPoint("hand", {95, 5}));
    EXPECT_TRUE(node->boxContainsWorldPoint("hand", {200, 30}));   // 2 × (95, 5) + (10, 20)
    EXPECT_FALSE(node->boxContainsWorldPoint("hand", {180, 50}));  // the missing quarter
    EXPECT_FALSE(node->boxContainsWorldPoint("hand", {95, 5}));

    // The point: the arm's (10, 0) is the skeleton's (100, 10), pointing up.
    Vec2 world;
    float rotation = 0;
    ASSERT_TRUE(node->pointAttachmentWorldPosition("tip", world, &rotation));
    EXPECT_NEAR(world.x, 210, 1e-3f);
    EXPECT_NEAR(world.y, 40, 1e-3f);
    EXPECT_NEAR(rotation, 90, 1e-3f);
    // Mirrored, it points the other way along x: still up.
    node->setScaleX(-2);
    ASSERT_TRUE(node->pointAttachmentWorldPosition("tip", world, &rotation));
    EXPECT_NEAR(world.x, -190, 1e-3f);
    EXPECT_NEAR(rotation, 90, 1e-3f);
    // A point no slot shows is found in the skin, on its slot's bone.
    ASSERT_TRUE(node->pointAttachmentWorldPosition("aim", world, &rotation));
    EXPECT_NEAR(world.x, -10 + 10, 1e-3f);  // (5, 5) mirrored and doubled, plus (10, 20)
    EXPECT_NEAR(world.y, 30, 1e-3f);
    EXPECT_NEAR(rotation, 135, 1e-3f);
    EXPECT_FALSE(node->pointAttachmentWorldPosition("nowhere", world));
    AutoreleasePool::instance().drain();
}

TEST(SkeletonShapes, AMalformedBoxIsLeftEmptyAndHitByNothing) {
    const char* cases[] = {
        R"({ "type": "boundingbox", "vertexCount": 2, "vertices": [0,0, 20,0] })",
        R"({ "type": "boundingbox", "vertices": [0,0, 20,0, 20] })",
        R"({ "type": "boundingbox", "vertexCount": 3, "vertices": [1, 1,0,0,0,  1, 1,20,0,0,  1, 1,0,20,0] })",
        R"({ "type": "boundingbox", "vertexCount": 3, "vertices": [0,0, 20,0, 0,20, 5,5] })",
    };
    for (const char* box : cases) {
        std::string json =
            R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root", "attachment": "b" } ],
          "skins": [ { "name": "default", "attachments": { "s": { "b": )" +
            std::string(box) + " } } } ] }";
        std::string notes;
        auto data = readSkeleton(json, {.notes = &notes});
        EXPECT_NE(notes.find("boundingbox 'b' of slot 's'"), std::string::npos) << notes;
        const RegionAttachment* a = data->findAttachment(0, "b");
        ASSERT_NE(a, nullptr) << box;
        ASSERT_NE(a->shape, nullptr) << box;
        EXPECT_TRUE(a->shape->empty()) << box;
        Skeleton skeleton(data);
        EXPECT_FALSE(skeleton.boxContains("b", {1, 1})) << box;
    }
}

namespace {

// A 100-square page: "one" (0,0)–(10,10), "two" (50,50)–(70,70).
const char* kAtlas =
    "page.png\nsize: 100,100\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "one\n  rotate: false\n  xy: 0, 0\n  size: 10, 10\n  orig: 10, 10\n  offset: 0, 0\n  index: -1\n"
    "two\n  rotate: false\n  xy: 50, 50\n  size: 20, 20\n  orig: 20, 20\n  offset: 0, 0\n  index: -1\n";

// Slot "s" on the root. The default skin's linked meshes "follow" (taking
// the parent's deform keys) and "own" (not) name the mesh "m" of the skin
// "later", read after them: (0,0), (10,0), (0,10) over the region "one".
// The animation "wave" moves m's vertex 1 by (10, 20) at 1 s.
const char* kLinked = R"({ "bones": [ { "name": "root" } ],
  "slots": [ { "name": "s", "bone": "root", "attachment": "follow" } ],
  "skins": [
    { "name": "default", "attachments": { "s": {
      "follow": { "type": "linkedmesh", "path": "two", "skin": "later", "parent": "m", "width": 20, "height": 20 },
      "own": { "type": "linkedmesh", "path": "two", "skin": "later", "parent": "m", "deform": false },
      "lost": { "type": "linkedmesh", "path": "two", "parent": "nothing" } } } },
    { "name": "later", "attachments": { "s": {
      "m": { "type": "mesh", "path": "one", "uvs": [0,1, 1,1, 0,0], "triangles": [0,1,2],
             "vertices": [0,0, 10,0, 0,10], "hull": 3 } } } } ],
  "animations": { "wave": { "deform": { "later": { "s": { "m": [
    { "time": 0 }, { "time": 1, "offset": 2, "vertices": [10, 20] } ] } } } } } })";

}  // namespace

TEST(SkeletonLinkedMeshes, ALinkedMeshTakesItsParentsShapeItsOwnRegionAndMaybeItsDeform) {
    auto atlas = std::make_shared<SkeletonAtlas>();
    ASSERT_TRUE(atlas->parse(kAtlas));
    std::string notes;
    auto data = readSkeleton(kLinked, {.notes = &notes, .atlas = atlas});
    EXPECT_NE(notes.find("linked mesh 'lost' of slot 's' has no mesh 'nothing' in skin 'default'"),
              std::string::npos)
        << notes;
    const RegionAttachment* follow = data->findAttachment(0, "follow");
    const RegionAttachment* parent = data->findAttachment(0, "m");
    ASSERT_TRUE(follow && follow->mesh && parent && parent->mesh);
    EXPECT_EQ(follow->mesh->triangles, parent->mesh->triangles);
    ASSERT_EQ(follow->mesh->uvs.size(), 3u);
    // The same uvs in its own region: (0,1) is the bottom-left of "two".
    EXPECT_NEAR(follow->mesh->uvs[0].x, 0.5f, 1e-5f);
    EXPECT_NEAR(follow->mesh->uvs[0].y, 0.7f, 1e-5f);
    EXPECT_NEAR(follow->mesh->uvs[1].x, 0.7f, 1e-5f);
    EXPECT_NEAR(parent->mesh->uvs[1].x, 0.1f, 1e-5f);
    EXPECT_TRUE(data->findAttachment(0, "lost")->mesh->empty());

    struct Case {
        const char* mesh;
        Vec2 want;  // vertex 1 halfway through "wave"
    };
    const Case cases[] = {{"m", {15, 10}}, {"follow", {15, 10}}, {"own", {10, 0}}};
    for (const Case& c : cases) {
        Skeleton skeleton(data);
        skeleton.setAttachment(0, std::string(c.mesh));
        data->findAnimation("wave")->apply(skeleton, 0.5f);
        std::vector<Vec2> points;
        ASSERT_TRUE(skeleton.attachmentVertices(*skeleton.findSlot("s"), points)) << c.mesh;
        EXPECT_NEAR(points[1].x, c.want.x, 1e-4f) << c.mesh;
        EXPECT_NEAR(points[1].y, c.want.y, 1e-4f) << c.mesh;
    }

    // Switching between a parent and a mesh that follows it keeps the deform.
    Skeleton skeleton(data);
    data->findAnimation("wave")->apply(skeleton, 1);
    skeleton.setAttachment(0, std::string("m"));
    std::vector<Vec2> points;
    ASSERT_TRUE(skeleton.attachmentVertices(*skeleton.findSlot("s"), points));
    EXPECT_NEAR(points[1].x, 20, 1e-4f);
}
