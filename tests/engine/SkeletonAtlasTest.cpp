/*
 * Tests the parser that turns atlas text into pages and named regions, for both the older field
 * names and the 4.x ones. Each test parses inline text, looks regions up by name and checks pixel
 * sizes and the texture coordinates worked out from them. Coordinates are pixels divided by the
 * page size, with v growing downwards, and rotated regions need extra care because their sizes and
 * their page area differ.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/skeleton/SkeletonAtlas.h"

using namespace stage;

namespace {

// The regions differ on purpose: "body" is rotated, "sock" is trimmed from 12 × 12 to 10 × 10, and
// "star" leaves out every optional field. The blank line before "extra.png" sets off the second
// page.
const char* kLegacyAtlas = R"(
hero.png
size: 128,64
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: true
  xy: 0, 0
  size: 40, 60
  orig: 40, 60
  offset: 0, 0
  index: -1
sock
  rotate: false
  xy: 64, 16
  size: 10, 10
  orig: 12, 12
  offset: 1, 1
  index: 3

extra.png
size: 32,32
format: RGBA8888
filter: Nearest,Nearest
repeat: none
star
  xy: 8, 8
  size: 16, 8
)";

// Takes expected values as fractions of the page, so a test can show the pixel sums behind them.
void expectUV(Vec2 uv, float u, float v) {
    EXPECT_FLOAT_EQ(uv.x, u);
    EXPECT_FLOAT_EQ(uv.y, v);
}

TEST(SkeletonAtlas, ReadsPagesAndRegionsOfTheLibgdxLayout) {
    SkeletonAtlas atlas;
    ASSERT_TRUE(atlas.parse(kLegacyAtlas));
    ASSERT_EQ(atlas.pages().size(), 2u);
    EXPECT_EQ(atlas.pages()[0].name, "hero.png");
    EXPECT_EQ(atlas.pages()[0].width, 128);
    EXPECT_EQ(atlas.pages()[1].name, "extra.png");
    ASSERT_EQ(atlas.regions().size(), 3u);

    const SkeletonAtlasRegion* sock = atlas.findRegion("sock");
    ASSERT_NE(sock, nullptr);
    EXPECT_EQ(sock->page, 0);
    EXPECT_FALSE(sock->rotated);
    EXPECT_EQ(sock->x, 64);
    EXPECT_EQ(sock->y, 16);
    EXPECT_EQ(sock->width, 10);
    EXPECT_EQ(sock->originalWidth, 12);
    EXPECT_FLOAT_EQ(sock->offsetX, 1);
    EXPECT_FLOAT_EQ(sock->offsetY, 1);
    EXPECT_EQ(sock->index, 3);
    Vec2 uv[4];
    // Fills four corners in the order bottom-left, bottom-right, top-left, top-right.
    sock->cornerUVs(uv);
    // The sock starts at (64, 16) and is 10 × 10, so its bottom edge lies at 16 + 10 = 26.
    expectUV(uv[0], 64.0f / 128, 26.0f / 64);  // bottom-left: v grows downwards in the page
    expectUV(uv[3], 74.0f / 128, 16.0f / 64);  // top-right

    // Without "orig" the picture is taken as untrimmed.
    const SkeletonAtlasRegion* star = atlas.findRegion("star");
    ASSERT_NE(star, nullptr);
    // Regions refer to their page by index, in the order in which the pages appear.
    EXPECT_EQ(star->page, 1);
    EXPECT_EQ(star->originalWidth, 16);
    EXPECT_EQ(star->originalHeight, 8);
    EXPECT_EQ(atlas.findRegion("missing"), nullptr);
}

TEST(SkeletonAtlas, RotatedRegionCoversTurnedAreaAndMapsCornersUpright) {
    SkeletonAtlas atlas;
    ASSERT_TRUE(atlas.parse(kLegacyAtlas));
    const SkeletonAtlasRegion* body = atlas.findRegion("body");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->rotated);
    EXPECT_EQ(body->width, 40);  // sizes stay those of the upright picture
    EXPECT_EQ(body->height, 60);
    // In the page it covers 60 × 40 pixels.
    EXPECT_FLOAT_EQ(body->u2, 60.0f / 128);
    EXPECT_FLOAT_EQ(body->v2, 40.0f / 64);
    // Stored turned counter-clockwise: the picture's top-right corner sits
    // at the area's top-left, its bottom-left at the area's bottom-right.
    Vec2 uv[4];
    body->cornerUVs(uv);
    // Corners 0 and 1, the picture's bottom edge, both lie on the area's right side at u2; the top
    // edge lies on its left side at u.
    expectUV(uv[0], body->u2, body->v2);
    expectUV(uv[1], body->u2, body->v);
    expectUV(uv[2], body->u, body->v2);
    expectUV(uv[3], body->u, body->v);
}

TEST(SkeletonAtlas, ReadsThe4xFieldNames) {
    SkeletonAtlas atlas;
    // The page's fields are indented here but not in the older sample, so indentation can't be
    // what tells a page from a region.
    ASSERT_TRUE(
        atlas.parse("page.png\n\tsize: 64, 64\n\tfilter: Linear, Linear\n\tpma: true\n"
                    "arm\n\tbounds: 2, 4, 10, 20\n\toffsets: 1, 2, 12, 24\n\trotate: 90\n"
                    "leg\n\tbounds: 30, 30, 8, 8\n"));
    ASSERT_EQ(atlas.pages().size(), 1u);
    EXPECT_TRUE(atlas.pages()[0].premultipliedAlpha);
    const SkeletonAtlasRegion* arm = atlas.findRegion("arm");
    ASSERT_NE(arm, nullptr);
    // An angle of 90 counts as rotated, just as "true" does in the older layout.
    EXPECT_TRUE(arm->rotated);
    EXPECT_EQ(arm->width, 10);
    EXPECT_EQ(arm->height, 20);
    // "offsets" holds the two margins first, then the untrimmed width and height.
    EXPECT_EQ(arm->originalWidth, 12);
    EXPECT_EQ(arm->originalHeight, 24);
    EXPECT_FLOAT_EQ(arm->offsetY, 2);
    EXPECT_FLOAT_EQ(arm->u, 2.0f / 64);
    // Being turned, the 10 × 20 arm covers 20 × 10 pixels from (2, 4), so it ends at 2 + 20 = 22
    // across and 4 + 10 = 14 down.
    EXPECT_FLOAT_EQ(arm->u2, 22.0f / 64);
    EXPECT_FLOAT_EQ(arm->v2, 14.0f / 64);
    ASSERT_NE(atlas.findRegion("leg"), nullptr);
    EXPECT_FALSE(atlas.findRegion("leg")->rotated);
}

TEST(SkeletonAtlas, MalformedTextGivesAnEmptyAtlasAndAReason) {
    const char* cases[] = {
        "",
        "\n\n",
        "size: 10, 10\nregion\n",                                 // a field before any page
        "page.png\nsize: 64, 64\nr\n  xy: a, b\n  size: 2, 2\n",  // not numbers
        "page.png\nsize: 64, 64\nr\n  xy: 1\n",                   // too few numbers
        "page.png\nsize: 64, 64\nr\n  xy: 1, 1\n",                // a region without a size
        "page.png\nsize: 64, 64\nr\n  rotate: sideways\n  size: 2, 2\n",
    };
    for (const char* text : cases) {
        // A fresh atlas for each case, so that nothing carries over from the one before.
        SkeletonAtlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // The last four cases fail after a page name and size have been read. parse() must then
        // drop what it had gathered, not leave half an atlas behind.
        EXPECT_TRUE(atlas.empty()) << text;
        EXPECT_TRUE(atlas.regions().empty()) << text;
    }
}

}  // namespace
