// A skeleton file drawn through the renderer the program uses, off screen:
// render.json over render.atlas / render-pma.atlas (tests/engine/fixtures/
// skeleton). The page render.png holds a white 4 × 4 block ("white") and a
// block of red at half alpha stored premultiplied, (64, 0, 0, 128) ("half").
#include <gtest/gtest.h>

#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/desktop/RendererFixture.h"

using desktop::test::expectNear;
using desktop::test::Frame;
using stage::Color4B;

namespace {

class SkeletonRender : public desktop::test::RendererTest {
protected:
    void SetUp() override {
        stage::FileUtils::instance().setSearchPaths(
            {std::string(NUVELORIMA_SOURCE_DIR) + "/tests/engine/fixtures/skeleton"});
        RendererTest::SetUp();
    }
    void TearDown() override {
        RendererTest::TearDown();
        stage::TextureCache::instance().removeAll();
        stage::FileUtils::instance().resetForTests();
    }
    // The skeleton at the origin of the design space, drawn as the director would.
    Frame drawSkeleton(const std::string& atlas) {
        stage::SkeletonAnimation* node = stage::SkeletonAnimation::createWithJsonFile("render.json", atlas);
        EXPECT_FALSE(node->isEmpty());
        stage::DrawList list;
        node->draw(list, node->getNodeToWorldTransform(), 255);
        return draw(list);
    }
};

}  // namespace

TEST_P(SkeletonRender, AMeshAndAClippedRegionLandWhereTheirBonesPutThem) {
    Frame f = drawSkeleton("render.atlas");
    // The mesh: the triangle (0,0), (200,0), (0,200) on a bone at (100, 600), tinted green.
    expectNear(f.at(150, 650), {0, 255, 0, 255}, 3, "inside the mesh");
    expectNear(f.at(250, 750), {0, 0, 0, 255}, 3, "beyond the mesh's long side, inside its box");
    // The region (400..700, 100..400) cut by the clipping triangle (400,100), (700,100), (400,400).
    expectNear(f.at(450, 150), {255, 255, 255, 255}, 3, "inside the clip");
    expectNear(f.at(640, 140), {255, 255, 255, 255}, 3, "inside the clip, near its long side");
    expectNear(f.at(660, 360), {0, 0, 0, 255}, 3, "in the region, outside the clip");
    expectNear(f.at(380, 150), {0, 0, 0, 255}, 3, "outside both");
}

TEST_P(SkeletonRender, SlotBlendModesMixWithTheSlotsUnderThem) {
    // Each top slot, 100 × 100 round (75 + 150 i, 850), over a slot tinted
    // (200, 100, 50) reaching 20 further up and down.
    struct Case {
        const char* name;
        Color4B want;
    };
    const Case cases[] = {
        {"normal", {100, 50, 153, 255}},     // (0, 0, 255) at half alpha
        {"additive", {250, 200, 150, 255}},  // + (50, 100, 100)
        {"multiply", {100, 100, 0, 255}},    // × (128, 255, 0)
        {"screen", {228, 178, 153, 255}},    // screen (128, 128, 128)
    };
    Frame f = drawSkeleton("render.atlas");
    for (size_t i = 0; i < std::size(cases); ++i) {
        Color4B got = f.at(75 + 150 * float(i), 850);
        if (std::string(cases[i].name) == "screen" && !m_renderer->premultiplied()) {
            // Without custom blending screen falls back to adding: lighter, never darker.
            EXPECT_GE(got.r, 228) << cases[i].name;
            continue;
        }
        expectNear(got, cases[i].want, 3, cases[i].name);
    }
    expectNear(f.at(75, 790), {200, 100, 50, 255}, 3, "the slot under, where the top one is not");
}

TEST_P(SkeletonRender, APremultipliedPageIsNotMultipliedByItsAlphaAgain) {
    // (64, 0, 0, 128) over black: 64 from a page exported premultiplied; read
    // as straight alpha the same pixels are half as bright.
    expectNear(drawSkeleton("render-pma.atlas").at(650, 600), {64, 0, 0, 255}, 3, "pma page");
    expectNear(drawSkeleton("render.atlas").at(650, 600), {32, 0, 0, 255}, 3, "straight page");
}

INSTANTIATE_TEST_SUITE_P(Renderers, SkeletonRender, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SoftwareSurface" : "OffscreenEgl";
                         });
