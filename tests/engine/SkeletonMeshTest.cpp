/*
 * Builds small skeletons from JSON text, poses them and compares the vertices of the mesh in slot
 * "s" with positions worked out by hand. The text tests share one path: the mesh and its
 * animations are spliced into a fixed rig, read into data, wrapped in a Skeleton, optionally
 * animated, then asked for vertices. Malformed meshes take the same path but must end up empty
 * rather than fail the load. The drawing tests go one layer up, loading files through a node and
 * inspecting the draw list it fills.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/render/DrawList.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/engine/SkeletonReading.h"
#include "tests/support/EngineFixture.h"

using namespace stage;
using stage::test::readSkeleton;

namespace {

// Bones: root, a at the origin, b at (100, 0) turned 90°. Slot "s" on the
// root shows the mesh "m" given; animations as given.
std::string withMesh(const std::string& mesh, const std::string& animations = "{}",
                     const std::string& version = "3.8.99") {
    // The arguments are pasted in unescaped, so mesh and animations must each be a complete JSON
    // object. The order of the bones matters: weighted vertices name them by index, root 0, a 1
    // and b 2. The version picks the spelling the reader expects, which is why it is a parameter.
    return R"({ "skeleton": { "spine": ")" + version + R"(" },
      "bones": [ { "name": "root" }, { "name": "a", "parent": "root" },
                 { "name": "b", "parent": "root", "x": 100, "rotation": 90 } ],
      "slots": [ { "name": "s", "bone": "root", "attachment": "m" } ],
      "skins": [ { "name": "default", "attachments": { "s": { "m": )" +
           mesh + R"( } } } ],
      "animations": )" +
           animations + "}";
}

// Three unweighted vertices (0,0), (10,0), (0,10).
const char* kPlain = R"({ "type": "mesh", "uvs": [0,1, 1,1, 0,0], "triangles": [0,1,2],
                          "vertices": [0,0, 10,0, 0,10], "hull": 3 })";
// v0 = a's (10,0) × 0.25 + b's (10,0) × 0.75; v1 = a's origin; v2 = b's (0,5).
const char* kWeighted = R"({ "type": "mesh", "uvs": [0,1, 1,1, 0,0], "triangles": [0,1,2],
    "vertices": [2, 1,10,0,0.25, 2,10,0,0.75,  1, 1,0,0,1,  1, 2,0,5,1], "hull": 3 })";

// Uses EXPECT because ASSERT returns from the function without a value and so cannot stand in one
// that returns the points. A failed read is therefore reported here but does not stop the caller,
// and the list may be too short to index.
std::vector<Vec2> pointsOf(Skeleton& skeleton) {
    std::vector<Vec2> points;
    EXPECT_TRUE(skeleton.attachmentVertices(*skeleton.findSlot("s"), points));
    return points;
}

// The tolerance is absolute, a thousandth of a unit, which absorbs the rounding of a 90° turn. The
// label tells apart failures that would otherwise all report the same two lines.
void expectPoint(Vec2 got, Vec2 want, const char* where) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << where;
    EXPECT_NEAR(got.y, want.y, 1e-3) << where;
}

}  // namespace

TEST(SkeletonMesh, VerticesFollowTheirBonesWeightedOrNot) {
    Skeleton plain(readSkeleton(withMesh(kPlain)));
    std::vector<Vec2> p = pointsOf(plain);
    ASSERT_EQ(p.size(), 3u);
    expectPoint(p[1], {10, 0}, "unweighted, on the root");
    Rect bounds;
    ASSERT_TRUE(plain.getBounds(bounds));
    // The top edge comes from vertex 2 at (0, 10), so the bounds follow the mesh's own vertices.
    EXPECT_FLOAT_EQ(bounds.getMaxY(), 10);

    Skeleton weighted(readSkeleton(withMesh(kWeighted)));
    p = pointsOf(weighted);
    ASSERT_EQ(p.size(), 3u);
    // a puts (10,0) at (10,0); b puts it at (100,10): 0.25 and 0.75 of each.
    expectPoint(p[0], {77.5f, 7.5f}, "two bones");
    expectPoint(p[1], {0, 0}, "one bone at the origin");
    // The quarter turn takes b's (0, 5) to (-5, 0), and b's position adds 100, giving (95, 0).
    expectPoint(p[2], {95, 0}, "b's (0,5) turned 90°");
    // Moving a bone moves its share.
    weighted.findBone("a")->setY(4);
    // setY changes a's local pose; the world transform has to be recomputed before the vertices
    // are read, or they would still show a at its old height.
    weighted.updateWorldTransform();
    expectPoint(pointsOf(weighted)[0], {77.5f, 8.5f}, "a raised by 4, a quarter of it");
}

TEST(SkeletonMesh, DeformKeysOffsetVerticesAndMixBetweenKeys) {
    struct Case {
        const char* name;
        const char* mesh;
        std::string animations;
        std::string version;
        float time;
        int vertex;
        Vec2 want;
    };
    // The offset counts single numbers in the flat x, y list, so 2 skips vertex 0 and the pair
    // lands on vertex 1. A key without vertices means no displacement. Halfway, vertex 1 is (10,
    // 0) + 0.5 × (10, 20) = (15, 10).
    const std::string plainWave = R"({ "wave": { "deform": { "default": { "s": { "m": [
        { "time": 0 }, { "time": 1, "offset": 2, "vertices": [10, 20] } ] } } } } })";
    // A stepped key holds until the next one, so at 0.5 s vertex 1 is still unmoved.
    const std::string steppedWave = R"({ "wave": { "deform": { "default": { "s": { "m": [
        { "time": 0, "curve": "stepped" }, { "time": 1, "offset": 2, "vertices": [10, 20] } ] } } } } })";
    // The same keys as plainWave, nested in the 4.x way: the timeline sits under the attachment's
    // name instead of above the skin's. It is read with a 4.x version.
    const std::string wave4x = R"({ "wave": { "attachments": { "default": { "s": { "m": { "deform": [
        { "time": 0 }, { "time": 1, "offset": 2, "vertices": [10, 20] } ] } } } } } })";
    // The first weight (a's, a quarter) moved 8 to the right.
    const std::string lean = R"({ "wave": { "deform": { "default": { "s": { "m": [
        { "time": 1, "vertices": [8, 0] } ] } } } } })";
    // For a weighted mesh the deform moves each bone's own copy of the vertex before weighting:
    // a's (10, 0) becomes (18, 0), so x is 18 × 0.25 + 100 × 0.75 = 79.5. Before a timeline's
    // first key the mesh keeps its setup vertices, hence 77.5 at time 0.
    const Case cases[] = {
        {"halfway", kPlain, plainWave, "3.8.99", 0.5f, 1, {15, 10}},
        {"at the last key", kPlain, plainWave, "3.8.99", 1, 1, {20, 20}},
        {"an unkeyed vertex", kPlain, plainWave, "3.8.99", 1, 2, {0, 10}},
        {"stepped", kPlain, steppedWave, "3.8.99", 0.5f, 1, {10, 0}},
        {"4.x spelling, halfway", kPlain, wave4x, "4.1.00", 0.5f, 1, {15, 10}},
        {"weighted", kWeighted, lean, "3.8.99", 1, 0, {79.5f, 7.5f}},
        {"before the only key: the setup vertices", kWeighted, lean, "3.8.99", 0, 0, {77.5f, 7.5f}},
    };
    for (const Case& c : cases) {
        auto data = readSkeleton(withMesh(c.mesh, c.animations, c.version));
        // Both sizes are asserted before index 0 is used, so a timeline the reader skipped fails
        // with the case's name instead of reading past the end.
        ASSERT_EQ(data->animations.size(), 1u) << c.name;
        ASSERT_EQ(data->animations[0].deforms.size(), 1u) << c.name;
        Skeleton skeleton(data);
        data->animations[0].apply(skeleton, c.time);
        skeleton.updateWorldTransform();
        expectPoint(pointsOf(skeleton)[size_t(c.vertex)], c.want, c.name);
    }

    // Another attachment in the slot drops the deform; the mesh comes back undeformed.
    auto data = readSkeleton(withMesh(kPlain, plainWave));
    Skeleton skeleton(data);
    data->animations[0].apply(skeleton, 1);
    Slot& slot = *skeleton.findSlot("s");
    // Taken before the slot is cleared, since the slot is the only place this test gets it from.
    // Vertex 1 stood at (20, 20) after the last key, so finding it at (10, 0) later shows that the
    // offsets went with the attachment.
    const RegionAttachment* mesh = slot.getAttachment();
    slot.setAttachment(nullptr);
    slot.setAttachment(mesh);
    expectPoint(pointsOf(skeleton)[1], {10, 0}, "shown again");
}

TEST(SkeletonMesh, MalformedMeshesAreReadEmptyWithTheirReason) {
    // In order: a triangle index past the three vertices, an odd number of uv values, more uvs
    // than vertices, a vertex whose only weight is 0, a bone index past the three bones, a
    // triangle list not divisible by three, and a mesh with nothing in it.
    const char* cases[] = {
        R"({ "type": "mesh", "uvs": [0,1, 1,1, 0,0], "triangles": [0,1,5], "vertices": [0,0, 10,0, 0,10] })",
        R"({ "type": "mesh", "uvs": [0,1, 1,1, 0], "triangles": [0,1,2], "vertices": [0,0, 10,0, 0,10] })",
        R"({ "type": "mesh", "uvs": [0,1, 1,1, 0,0, 1,0], "triangles": [0,1,2], "vertices": [0,0, 10,0, 0,10] })",
        R"({ "type": "mesh", "uvs": [0,1, 1,1, 0,0], "triangles": [0,1,2],
             "vertices": [1, 1,0,0,0,  1, 1,0,0,1,  1, 1,5,0,1] })",
        R"({ "type": "mesh", "uvs": [0,1, 1,1, 0,0], "triangles": [0,1,2],
             "vertices": [1, 9,0,0,1,  1, 1,0,0,1,  1, 1,5,0,1] })",
        R"({ "type": "mesh", "uvs": [0,1, 1,1, 0,0], "triangles": [0,1], "vertices": [0,0, 10,0, 0,10] })",
        R"({ "type": "mesh", "uvs": [], "triangles": [], "vertices": [] })",
    };
    for (const char* mesh : cases) {
        std::string notes;
        // readSkeleton expects the read to succeed, so each case also checks that one bad mesh
        // does not reject the whole skeleton; the reason arrives in the notes instead.
        auto data = readSkeleton(withMesh(mesh), {.notes = &notes});
        EXPECT_NE(notes.find("drawn empty"), std::string::npos) << mesh;
        const RegionAttachment* a = data->findAttachment(0, "m");
        ASSERT_NE(a, nullptr) << mesh;
        // The mesh object must exist even when unusable: its presence still marks the attachment
        // as a mesh, and empty() tells that there is nothing to show.
        ASSERT_NE(a->mesh, nullptr) << mesh;
        EXPECT_TRUE(a->mesh->empty()) << mesh;
        Skeleton skeleton(data);
        std::vector<Vec2> points;
        // Called directly, not through pointsOf, which would report the expected false as a
        // failure.
        EXPECT_FALSE(skeleton.attachmentVertices(*skeleton.findSlot("s"), points)) << mesh;
        Rect bounds;
        EXPECT_FALSE(skeleton.getBounds(bounds)) << mesh;
    }
}

class SkeletonMeshDrawing : public EngineFixture {
protected:
    void SetUp() override {
        // The base set-up runs first, and the search path is set after it so that the tests can
        // name their fixture files without a directory.
        EngineFixture::SetUp();
        FileUtils::instance().setSearchPaths(
            {std::string(NUVELORIMA_SOURCE_DIR) + "/tests/engine/fixtures/skeleton"});
    }
};

// mesh.json: the slot "cape" (multiply) on the bone "arm" at (100, 0) turned
// 90° shows a red mesh of three vertices over the atlas region "hair"
// (20 × 10 at (64, 0) of the 128 × 64 page).
TEST_F(SkeletonMeshDrawing, AMeshIsOneTriangleRunOverItsRegion) {
    SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile("mesh.json", "hero.atlas", 1);
    node->setPosition(10, 20);
    DrawList list;
    node->draw(list, node->getNodeToWorldTransform(), 255);
    ASSERT_EQ(list.size(), 1u);
    const DrawItem& item = list.quads()[0];
    ASSERT_TRUE(item.isTriangles());
    EXPECT_NE(item.texture, nullptr);
    EXPECT_FALSE(item.premultipliedTexture);
    EXPECT_EQ(item.blend, BlendMode::Multiply);
    EXPECT_EQ(item.color, (Color4B{255, 0, 0, 255}));
    ASSERT_EQ(item.vertexCount, 3u);
    ASSERT_EQ(item.indexCount, 3u);
    // Vertices of all items share one array in the list, so an item's own start at firstVertex.
    const DrawVertex* v = &list.vertices()[item.firstVertex];
    // Local (10, 0) on the arm is (100, 10) in the skeleton, then the node's position.
    expectPoint(v[1].pos, {110, 30}, "vertex 1");
    // Local (0, 10) on the turned arm is (-10, 0) from it, so (90, 0) in the skeleton and (100,
    // 20) with the node's position.
    expectPoint(v[2].pos, {100, 20}, "vertex 2");
    // Mesh uvs run 0 to 1 within the region and are mapped onto the page with v growing downwards.
    // The region spans x 64 to 84 and y 0 to 10, so a v of 1 becomes 10/64.
    expectPoint(v[0].uv, {64.0f / 128, 10.0f / 64}, "bottom-left of the region");
    expectPoint(v[1].uv, {84.0f / 128, 10.0f / 64}, "bottom-right");
    expectPoint(v[2].uv, {64.0f / 128, 0}, "top-left");

    // The same art from a page exported premultiplied.
    node = SkeletonAnimation::createWithJsonFile("mesh.json", "hero-pma.atlas", 1);
    // Without this the second drawing would be added after the first and the size would be 2.
    list.clear();
    node->draw(list, node->getNodeToWorldTransform(), 255);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list.quads()[0].premultipliedTexture);
}
