#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/render/DrawList.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/TriangleClipper.h"

using namespace stage;

namespace {

// Twice the signed area of a polygon (positive counter-clockwise).
float area(const std::vector<Vec2>& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

// The area covered by a triangle run.
float coveredArea(const std::vector<DrawVertex>& v, const std::vector<uint16_t>& idx) {
    float sum = 0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3)
        sum += std::fabs(area({v[idx[t]].pos, v[idx[t + 1]].pos, v[idx[t + 2]].pos}));
    return sum;
}

bool covers(const std::vector<DrawVertex>& v, const std::vector<uint16_t>& idx, Vec2 p) {
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        std::vector<Vec2> tri = {v[idx[t]].pos, v[idx[t + 1]].pos, v[idx[t + 2]].pos};
        if (area(tri) < 0) std::reverse(tri.begin(), tri.end());
        bool inside = true;
        for (size_t i = 0; i < 3; ++i) {
            Vec2 a = tri[i], b = tri[(i + 1) % 3];
            if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) inside = false;
        }
        if (inside) return true;
    }
    return false;
}

std::vector<Vec2> positions(const std::vector<DrawVertex>& v) {
    std::vector<Vec2> out;
    for (const DrawVertex& d : v) out.push_back(d.pos);
    return out;
}

bool hasPoint(const std::vector<Vec2>& points, Vec2 want) {
    for (const Vec2& p : points)
        if (std::fabs(p.x - want.x) < 1e-4f && std::fabs(p.y - want.y) < 1e-4f) return true;
    return false;
}

// The triangle (0,0), (20,0), (0,20); uv = position / 20; red, blue, green corners.
const DrawVertex kTriangle[3] = {{{0, 0}, {0, 0}, {255, 0, 0, 255}},
                                 {{20, 0}, {1, 0}, {0, 0, 255, 255}},
                                 {{0, 20}, {0, 1}, {0, 255, 0, 255}}};

}  // namespace

TEST(TriangleClipper, ASquareCutsATriangleToThePolygonInsideIt) {
    struct Case {
        const char* name;
        std::vector<Vec2> square;
        std::vector<Vec2> want;  // the corners of what is kept, any order
    };
    // The long side x + y = 20 crosses the 12-square's right side at (12, 8)
    // and its top at (8, 12).
    const std::vector<Vec2> pentagon = {{0, 0}, {12, 0}, {12, 8}, {8, 12}, {0, 12}};
    const Case cases[] = {
        {"counter-clockwise square", {{0, 0}, {12, 0}, {12, 12}, {0, 12}}, pentagon},
        {"clockwise square", {{0, 12}, {12, 12}, {12, 0}, {0, 0}}, pentagon},
        {"a square holding the whole triangle",
         {{-1, -1}, {30, -1}, {30, 30}, {-1, 30}},
         {{0, 0}, {20, 0}, {0, 20}}},
        {"a square inside the triangle", {{1, 1}, {5, 1}, {5, 5}, {1, 5}}, {{1, 1}, {5, 1}, {5, 5}, {1, 5}}},
        {"a square beside it", {{30, 30}, {40, 30}, {40, 40}, {30, 40}}, {}},
    };
    for (const Case& c : cases) {
        TriangleClipper clipper;
        ASSERT_TRUE(clipper.setPolygon(c.square.data(), c.square.size())) << c.name;
        ASSERT_EQ(clipper.parts().size(), 1u) << c.name;
        std::vector<DrawVertex> kept;
        TriangleClipper::clipTriangle(kTriangle, clipper.parts()[0], kept);
        std::vector<Vec2> got = positions(kept);
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (const Vec2& p : c.want)
            EXPECT_TRUE(hasPoint(got, p)) << c.name << ": (" << p.x << ", " << p.y << ")";
        if (!got.empty()) {
            EXPECT_NEAR(std::fabs(area(got)), std::fabs(area(c.want)), 1e-3f) << c.name;
        }
    }

    // Along the cut edges uvs and colours are mixed: (12, 0) is 0.6 of the
    // way from the red corner to the blue one, (12, 8) on the long side.
    TriangleClipper clipper;
    const std::vector<Vec2> square = {{0, 0}, {12, 0}, {12, 12}, {0, 12}};
    ASSERT_TRUE(clipper.setPolygon(square.data(), square.size()));
    std::vector<DrawVertex> kept;
    TriangleClipper::clipTriangle(kTriangle, clipper.parts()[0], kept);
    for (const DrawVertex& v : kept) {
        EXPECT_NEAR(v.uv.x, v.pos.x / 20, 1e-5f);
        EXPECT_NEAR(v.uv.y, v.pos.y / 20, 1e-5f);
        if (v.pos == Vec2{12, 0}) {
            EXPECT_EQ(v.color.r, 102);
            EXPECT_EQ(v.color.b, 153);
        }
    }
    // The run clip() writes: the pentagon as three triangles, 136 square units.
    std::vector<DrawVertex> out;
    std::vector<uint16_t> indices;
    const uint16_t one[] = {0, 1, 2};
    clipper.clip(kTriangle, 3, one, 3, out, indices, nullptr);
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(indices.size(), 9u);
    EXPECT_NEAR(coveredArea(out, indices), 144 - 8, 1e-3f);
}

TEST(TriangleClipper, AConcavePolygonIsCutIntoConvexPartsFirst) {
    // An L: the 20-square without its top-right 10-square.
    const std::vector<Vec2> ell = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    TriangleClipper clipper;
    ASSERT_TRUE(clipper.setPolygon(ell.data(), ell.size()));
    ASSERT_GE(clipper.parts().size(), 2u);
    EXPECT_LE(clipper.parts().size(), 3u);
    float total = 0;
    for (const std::vector<Vec2>& part : clipper.parts()) {
        EXPECT_GT(area(part), 0);  // counter-clockwise
        total += area(part);
    }
    EXPECT_NEAR(total, 300, 1e-3f);

    // A quad over the whole 20-square keeps the L only.
    const DrawVertex quad[4] = {{{0, 0}, {0, 0}}, {{20, 0}, {1, 0}}, {{0, 20}, {0, 1}}, {{20, 20}, {1, 1}}};
    const uint16_t indices[] = {0, 1, 2, 1, 3, 2};
    std::vector<DrawVertex> out;
    std::vector<uint16_t> outIndices;
    clipper.clip(quad, 4, indices, 6, out, outIndices, nullptr);
    EXPECT_NEAR(coveredArea(out, outIndices), 300, 1e-2f);
    EXPECT_TRUE(covers(out, outIndices, {5, 15}));
    EXPECT_TRUE(covers(out, outIndices, {15, 5}));
    EXPECT_FALSE(covers(out, outIndices, {15, 15}));

    // Too few corners, or none with area: nothing to clip with.
    const std::vector<Vec2> line = {{0, 0}, {10, 0}, {20, 0}};
    EXPECT_FALSE(clipper.setPolygon(line.data(), line.size()));
    EXPECT_FALSE(clipper.setPolygon(ell.data(), 2));
}

namespace {

// Slots in draw order: "before" (a region left of the mask), "mask" (a
// clipping square (0,0)–(10,10) that ends at "inside"), "inside" (the 20 × 10
// "hair" region centred on the origin) and "after" (the same region).
std::string clippingSkeleton(const std::string& clip) {
    return R"({ "bones": [ { "name": "root" } ],
      "slots": [ { "name": "before", "bone": "root", "attachment": "hair" },
                 { "name": "mask", "bone": "root", "attachment": "mask" },
                 { "name": "inside", "bone": "root", "attachment": "hair" },
                 { "name": "after", "bone": "root", "attachment": "hair" } ],
      "skins": [ { "name": "default", "attachments": {
        "before": { "hair": { "width": 20, "height": 10 } },
        "mask": { "mask": )" +
           clip + R"( },
        "inside": { "hair": { "width": 20, "height": 10 } },
        "after": { "hair": { "width": 20, "height": 10 } } } } ] })";
}

class SkeletonClippingDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        std::string dir = std::string(NUVELORIMA_SOURCE_DIR) + "/tests/engine/fixtures/skeleton/";
        FileUtils::instance().setSearchPaths({dir});
        std::string text;
        ASSERT_TRUE(FileUtils::instance().readFile("hero.atlas", text));
        atlas = std::make_shared<SkeletonAtlas>();
        ASSERT_TRUE(atlas->parse(text));
        atlas->loadTextures(dir);
    }
    void TearDown() override {
        AutoreleasePool::instance().drain();
        FileUtils::instance().resetForTests();
    }
    DrawList drawn(const std::string& clip, std::string* notes = nullptr) {
        auto data = std::make_shared<SkeletonData>();
        std::string error;
        EXPECT_TRUE(SkeletonJson::read(clippingSkeleton(clip), atlas, 1, *data, &error, notes)) << error;
        SkeletonAnimation* node = SkeletonAnimation::createWithData(data);
        DrawList list;
        node->draw(list, AffineTransform::identity(), 255);
        return list;
    }
    // The vertices and indices of a triangle item, indices from its first vertex.
    static void runOf(const DrawList& list, const DrawItem& item, std::vector<DrawVertex>& v,
                      std::vector<uint16_t>& idx) {
        v.assign(list.vertices().begin() + item.firstVertex,
                 list.vertices().begin() + item.firstVertex + item.vertexCount);
        idx.assign(list.indices().begin() + item.firstIndex,
                   list.indices().begin() + item.firstIndex + item.indexCount);
    }
    std::shared_ptr<SkeletonAtlas> atlas;
};

}  // namespace

TEST_F(SkeletonClippingDrawing, TheMaskClipsTheSlotsAfterItUpToItsEndSlot) {
    const char* square = R"({ "type": "clipping", "end": "inside", "vertexCount": 4,
                              "vertices": [0,0, 10,0, 10,10, 0,10] })";
    DrawList list = drawn(square);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FALSE(list.quads()[0].isTriangles());  // before the mask: a quad as ever
    const DrawItem& clipped = list.quads()[1];
    ASSERT_TRUE(clipped.isTriangles());
    EXPECT_NE(clipped.texture, nullptr);
    std::vector<DrawVertex> v;
    std::vector<uint16_t> idx;
    runOf(list, clipped, v, idx);
    // The region (-10,-5)–(10,5) inside the square: (0,0)–(10,5).
    EXPECT_NEAR(coveredArea(v, idx), 50, 1e-3f);
    for (const DrawVertex& d : v) {
        EXPECT_GE(d.pos.x, -1e-4f);
        EXPECT_LE(d.pos.y, 5 + 1e-4f);
        // uvs stay on the region "hair" (64,0)–(84,10) of the 128 × 64 page,
        // in proportion: x 0 → its middle, x 10 → its right edge.
        EXPECT_NEAR(d.uv.x, (74 + d.pos.x) / 128, 1e-4f);
    }
    EXPECT_FALSE(list.quads()[2].isTriangles());  // past the end slot

    // With no end slot the clip lasts to the last slot.
    list = drawn(R"({ "type": "clipping", "vertexCount": 4, "vertices": [0,0, 10,0, 10,10, 0,10] })");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list.quads()[2].isTriangles());

    // A mask over nothing of the pictures: they vanish, the earlier one stays.
    list = drawn(R"({ "type": "clipping", "vertexCount": 3, "vertices": [50,50, 60,50, 60,60] })");
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(SkeletonClippingDrawing, AMalformedMaskIsLeftEmptyWithItsReasonAndClipsNothing) {
    struct Case {
        const char* clip;
        const char* reason;
    };
    const Case cases[] = {
        {R"({ "type": "clipping", "end": "inside", "vertexCount": 2, "vertices": [0,0, 10,0] })",
         "fewer than three corners"},
        {R"({ "type": "clipping", "end": "nowhere", "vertexCount": 3, "vertices": [0,0, 10,0, 10,10] })",
         "unknown slot 'nowhere'"},
        {R"({ "type": "clipping", "vertexCount": 5, "vertices": [0,0, 10,0, 10,10] })", "bad bone count"},
        {R"({ "type": "clipping", "vertexCount": 3, "vertices": [1, 0,0,0,0,  1, 0,10,0,1,  1, 0,10,10,1] })",
         "weights sum to nothing"},
        {R"({ "type": "clipping", "vertexCount": 3, "vertices": [1, 7,0,0,1,  1, 0,10,0,1,  1, 0,10,10,1] })",
         "unknown bone"},
        {R"({ "type": "clipping", "vertexCount": 300, "vertices": [] })", "more than 256 corners"},
    };
    for (const Case& c : cases) {
        std::string notes;
        DrawList list = drawn(c.clip, &notes);
        EXPECT_NE(notes.find(c.reason), std::string::npos) << notes;
        EXPECT_NE(notes.find("left empty"), std::string::npos) << notes;
        ASSERT_EQ(list.size(), 3u) << c.clip;
        for (const DrawItem& item : list.quads()) EXPECT_FALSE(item.isTriangles()) << c.clip;
    }
}
