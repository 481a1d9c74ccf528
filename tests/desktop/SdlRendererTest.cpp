/*
 * Draws short lists of quads and triangles and reads single pixels back, to check where things
 * land, how colours mix and how many calls a frame takes. A test builds a DrawList, passes it to
 * the fixture's draw and compares points of the returned Frame with colours worked out by hand,
 * within a small tolerance. The renderer's lastFrame gives the counts of the latest draw. Each
 * test runs on two renderers, chosen by a bool parameter. Points are in design units, 768 × 1024,
 * with y going up.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/io/Texture2D.h"
#include "tests/desktop/RendererFixture.h"

using desktop::test::expectNear;
using desktop::test::Frame;
using desktop::test::rectQuad;
using stage::Color4B;
using stage::DrawList;
using stage::DrawQuad;
using stage::Vec2;

using SdlRendererTest = desktop::test::RendererTest;

TEST_P(SdlRendererTest, QuadsLandWhereTheDesignSaysWithColourOpacityAndBlending) {
    // A 2 × 2 texture: opaque white on top, half-transparent white below.
    stage::RefPtr<stage::Texture2D> tex(stage::Texture2D::createWithPixels(
        "probe", 2, 2, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 128, 255, 255, 255, 128}));
    DrawList list;
    list.add(rectQuad(0, 0, 384, 512, {255, 0, 0, 255}));    // red, bottom-left quarter
    list.add(rectQuad(384, 0, 384, 512, {0, 0, 255, 128}));  // half-opaque blue
    // Lies wholly on the red quad, so (0, 255, 0) added to (255, 0, 0) gives yellow.
    DrawQuad glow = rectQuad(100, 100, 100, 100, {0, 255, 0, 255});
    glow.blend = stage::BlendMode::Additive;  // green added onto red
    list.add(glow);
    list.add(rectQuad(0, 600, 200, 400, {255, 255, 0, 255}, tex.get()));  // textured, tinted yellow
    DrawQuad clipped = rectQuad(0, 0, 768, 1024, {255, 255, 255, 255});
    clipped.clipped = true;
    // The white quad covers the whole picture, but only x 600 to 700 and y 900 to 1000 of it may
    // show.
    clipped.clip = {600, 900, 100, 100};
    list.add(clipped);
    // A diamond: a square rotated by 45 degrees round (500, 750).
    DrawQuad diamond;
    // The corners go in zigzag order, not round the edge: bottom, right, left, top.
    diamond.corners[0] = {500, 650};
    diamond.corners[1] = {600, 750};
    diamond.corners[2] = {400, 750};
    diamond.corners[3] = {500, 850};
    diamond.color = {0, 255, 255, 255};
    list.add(diamond);

    Frame f = draw(list);
    expectNear(f.at(50, 50), {255, 0, 0, 255}, 2, "red quad");
    expectNear(f.at(150, 150), {255, 255, 0, 255}, 2, "additive green over red");
    expectNear(f.at(600, 200), {0, 0, 128, 255}, 3, "half-opaque blue over black");
    expectNear(f.at(100, 950), {255, 255, 0, 255}, 3, "opaque top of the texture, tinted");
    // Alpha 128 over black leaves 255 × 128 / 255 = 128 in red and green.
    expectNear(f.at(100, 650), {128, 128, 0, 255}, 4, "half-transparent bottom of the texture");
    expectNear(f.at(650, 950), {255, 255, 255, 255}, 2, "inside the scissor");
    expectNear(f.at(550, 950), {0, 0, 0, 255}, 2, "outside the scissor");
    expectNear(f.at(500, 750), {0, 255, 255, 255}, 2, "centre of the diamond");
    // This point is 90 from the centre both ways. 90 + 90 is more than the diamond's reach of 100,
    // so it must stay black.
    expectNear(f.at(410, 660), {0, 0, 0, 255}, 2, "corner of the diamond's box, outside it");
    // The list holds six quads, so this allows one call for each and lets the renderer join some.
    EXPECT_LE(m_renderer->lastFrame().calls, 6);
}

TEST_P(SdlRendererTest, ConsecutiveQuadsOfOneTextureGoInOneCall) {
    DrawList list;
    // 30 columns by 10 rows, where the integer division i / 30 is the row. Nothing differs between
    // the quads but their place, so nothing splits the run.
    for (int i = 0; i < 300; ++i)
        list.add(rectQuad(float(i % 30) * 25, float(i / 30) * 100, 20, 20, {9, 9, 9, 255}));
    draw(list);
    EXPECT_EQ(m_renderer->lastFrame().quads, 300);
    EXPECT_EQ(m_renderer->lastFrame().calls, 1);
}

TEST_P(SdlRendererTest, TriangleRunsDrawLikeMeshesWithVertexColoursUvsAndClip) {
    // A 2 × 1 texture: white on the left, blue on the right.
    stage::RefPtr<stage::Texture2D> tex(
        stage::Texture2D::createWithPixels("mesh", 2, 1, {255, 255, 255, 255, 0, 0, 255, 255}));
    DrawList list;
    // A fan of two triangles over (0,0)–(400,400) that leaves the top-left
    // triangle out: (0,0), (400,0), (400,400) and its left half (0..200) only.
    const stage::DrawVertex fan[] = {{{0, 0}, {0.25f, 0.5f}},
                                     {{400, 0}, {0.25f, 0.5f}},
                                     {{400, 400}, {0.25f, 0.5f}},
                                     {{200, 200}, {0.25f, 0.5f}}};
    // Triangles (0,0) (400,0) (200,200) and (400,0) (400,400) (200,200) fill the area below the
    // diagonal. A u of 0.25 or 0.75 is the middle of a texel, so filtering mixes in nothing of its
    // neighbour.
    const uint16_t fanIndices[] = {0, 1, 3, 1, 2, 3};
    DrawQuad item;
    item.texture = tex.get();
    item.color = {255, 0, 0, 255};  // white texels tinted red
    EXPECT_TRUE(list.addTriangles(item, fan, 4, fanIndices, 6));
    // A triangle of per-vertex colours, reading the blue texels.
    const stage::DrawVertex coloured[] = {{{500, 500}, {0.75f, 0.5f}, {255, 255, 255, 255}},
                                          {{700, 500}, {0.75f, 0.5f}, {255, 255, 255, 255}},
                                          {{600, 700}, {0.75f, 0.5f}, {255, 255, 255, 255}}};
    const uint16_t one[] = {0, 1, 2};
    // item is used again for the next runs, so the list must have taken over its values when
    // addTriangles returned. White as the tint leaves the texels blue.
    item.color = {255, 255, 255, 255};
    EXPECT_TRUE(list.addTriangles(item, coloured, 3, one, 3));
    // The same triangle higher up, cut by a scissor at x = 600.
    const stage::DrawVertex high[] = {
        {{500, 800}, {0.25f, 0.5f}}, {{700, 800}, {0.25f, 0.5f}}, {{600, 1000}, {0.25f, 0.5f}}};
    // At y 850 the triangle reaches from x 525 to 675, so the points 560 and 640 both lie inside
    // it and only the scissor tells them apart.
    item.clipped = true;
    item.clip = {0, 0, 600, 1024};
    EXPECT_TRUE(list.addTriangles(item, high, 3, one, 3));
    // Indices out of range: nothing is added.
    const uint16_t wrong[] = {0, 1, 7};
    // With three vertices only the indices 0 to 2 are valid. The size stays 3, one item for each
    // accepted run.
    EXPECT_FALSE(list.addTriangles(item, high, 3, wrong, 3));
    EXPECT_EQ(list.size(), 3u);

    Frame f = draw(list);
    expectNear(f.at(300, 50), {255, 0, 0, 255}, 2, "inside the lower triangle");
    expectNear(f.at(350, 250), {255, 0, 0, 255}, 2, "inside the right triangle");
    expectNear(f.at(50, 300), {0, 0, 0, 255}, 2, "the part the fan leaves out");
    expectNear(f.at(600, 550), {0, 0, 255, 255}, 3, "the blue texels");
    expectNear(f.at(560, 850), {255, 255, 255, 255}, 2, "left of the scissor");
    expectNear(f.at(640, 850), {0, 0, 0, 255}, 2, "right of the scissor");
}

TEST_P(SdlRendererTest, BlendModesMixWithWhatIsUnderneath) {
    // Each mode over an opaque (200, 100, 50) background.
    struct Case {
        stage::BlendMode mode;
        Color4B source;
        Color4B want;
        const char* name;
    };
    // The red channel, worked out: normal 200 × 127 / 255 = 100, additive 200 + 50 = 250, multiply
    // 200 × 128 / 255 = 100, screen 200 + 128 − 100 = 228.
    const Case cases[] = {
        {stage::BlendMode::Normal, {0, 0, 255, 128}, {100, 50, 153, 255}, "normal, half opaque"},
        {stage::BlendMode::Additive, {50, 100, 100, 255}, {250, 200, 150, 255}, "additive"},
        {stage::BlendMode::Multiply, {128, 255, 0, 255}, {100, 100, 0, 255}, "multiply"},
        {stage::BlendMode::Screen, {128, 128, 128, 255}, {228, 178, 153, 255}, "screen"},
    };
    DrawList list;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Squares 100 wide at steps of 150 don't touch, so each case mixes only with its own
        // background.
        float x = float(i) * 150;
        list.add(rectQuad(x, 0, 100, 100, {200, 100, 50, 255}));
        DrawQuad top = rectQuad(x, 0, 100, 100, cases[i].source);
        top.blend = cases[i].mode;
        list.add(top);
    }
    Frame f = draw(list);
    for (size_t i = 0; i < std::size(cases); ++i) {
        Color4B got = f.at(float(i) * 150 + 50, 50);
        // Adding gives red 200 + 128, which stops at 255, so here only a lower bound of 228 can be
        // asked for.
        if (cases[i].mode == stage::BlendMode::Screen && !m_renderer->premultiplied()) {
            // Without custom blending screen falls back to adding: lighter, never darker.
            EXPECT_GE(got.r, 228) << cases[i].name;
            continue;
        }
        expectNear(got, cases[i].want, 3, cases[i].name);
    }
}

TEST_P(SdlRendererTest, PremultipliedTexturesAreNotMultipliedTwice) {
    // Straight (128, 0, 0) at half alpha, stored premultiplied: (64, 0, 0, 128).
    stage::RefPtr<stage::Texture2D> tex(stage::Texture2D::createWithPixels("pma", 1, 1, {64, 0, 0, 128}));
    DrawList list;
    DrawQuad q = rectQuad(0, 0, 768, 1024, {255, 255, 255, 255}, tex.get());
    // Says that the colour already holds its alpha: 128 × 128 / 255 = 64. Multiplied once more it
    // would be about 32, far outside the tolerance of 3.
    q.premultipliedTexture = true;
    list.add(q);
    expectNear(draw(list).at(10, 10), {64, 0, 0, 255}, 3, "half of 128 over black");
}

TEST_P(SdlRendererTest, SpritesAndMeshesOfOneTextureGoInOneCall) {
    stage::RefPtr<stage::Texture2D> tex(
        stage::Texture2D::createWithPixels("page", 1, 1, {255, 255, 255, 255}));
    DrawList list;
    const stage::DrawVertex tri[] = {{{0, 0}, {0, 0}}, {{10, 0}, {1, 0}}, {{0, 10}, {0, 1}}};
    const uint16_t one[] = {0, 1, 2};
    for (int i = 0; i < 300; ++i) {
        list.add(rectQuad(float(i % 30) * 25, float(i / 30) * 100, 20, 20, {9, 9, 9, 255}, tex.get()));
        // True for 30 of the 300 rounds. A triangle run counts as one in quads, so the total is
        // 330, and mixing the two kinds must not split the call.
        if (i % 10 == 0) {
            DrawQuad item;
            item.texture = tex.get();
            item.color = {9, 9, 9, 255};
            list.addTriangles(item, tri, 3, one, 3);
        }
    }
    draw(list);
    EXPECT_EQ(m_renderer->lastFrame().quads, 330);
    EXPECT_EQ(m_renderer->lastFrame().calls, 1);
}

TEST_P(SdlRendererTest, AFadeDimsTheOutgoingSceneThenShowsTheIncomingOne) {
    DrawList list;
    list.add(rectQuad(0, 0, 768, 1024, {200, 0, 0, 255}));  // outgoing: red
    list.add(rectQuad(0, 0, 768, 1024, {0, 200, 0, 255}));  // incoming: green
    stage::DrawTransition t;
    t.kind = stage::DrawTransition::Kind::Fade;
    // Items before this index belong to the outgoing scene, the others to the incoming one.
    t.incomingStart = 1;
    // The black veil closes in the first half and opens in the second. At 0.25 it is half closed,
    // 200 × 0.5 = 100. At 0.9 a fifth of it is left, 200 × 0.8 = 160.
    t.progress = 0.25f;
    list.setTransition(t);
    expectNear(draw(list).at(384, 512), {100, 0, 0, 255}, 3, "a quarter in: red under a half veil");
    t.progress = 0.9f;
    list.setTransition(t);
    expectNear(draw(list).at(384, 512), {0, 160, 0, 255}, 3, "near the end: green under a light veil");
}

TEST_P(SdlRendererTest, ARadialWipeShowsTheIncomingSceneInASectorFromTwelveOClock) {
    DrawList list;
    list.add(rectQuad(0, 0, 768, 1024, {200, 0, 0, 255}));
    list.add(rectQuad(0, 0, 768, 1024, {0, 200, 0, 255}));
    stage::DrawTransition t;
    t.kind = stage::DrawTransition::Kind::RadialWipe;
    t.incomingStart = 1;
    t.progress = 0.25f;  // a quarter turn: the top-right quarter
    list.setTransition(t);
    Frame f = draw(list);
    // Seen from the centre (384, 512), clockwise from the top, the three points lie at about 29,
    // 329 and 152 degrees. A quarter turn covers 0 to 90, so only the first shows green.
    expectNear(f.at(600, 900), {0, 200, 0, 255}, 2, "top right: swept");
    expectNear(f.at(150, 900), {200, 0, 0, 255}, 2, "top left: not yet");
    expectNear(f.at(600, 100), {200, 0, 0, 255}, 2, "bottom right: not yet");
}

TEST_P(SdlRendererTest, TexturesAreUploadedAgainWhenTheirPixelsChange) {
    stage::RefPtr<stage::Texture2D> tex(stage::Texture2D::createWithPixels("atlas", 1, 1, {255, 0, 0, 255}));
    DrawList list;
    list.add(rectQuad(0, 0, 768, 1024, {255, 255, 255, 255}, tex.get()));
    expectNear(draw(list).at(10, 10), {255, 0, 0, 255}, 2, "first upload");
    expectNear(draw(list).at(10, 10), {255, 0, 0, 255}, 2, "kept");
    // uploads counts for the latest draw only, so the first draw's upload is not in it. A texture
    // whose pixels stay the same must not be sent again.
    EXPECT_EQ(m_renderer->lastFrame().uploads, 0);
    tex->replacePixels(1, 1, {0, 0, 255, 255});
    expectNear(draw(list).at(10, 10), {0, 0, 255, 255}, 2, "after the change");
    EXPECT_EQ(m_renderer->lastFrame().uploads, 1);
}

// Runs each TEST_P above once for each value. The lambda's text ends the test's name, where
// GoogleTest accepts only letters, digits and underscores and needs the names to differ.
INSTANTIATE_TEST_SUITE_P(Renderers, SdlRendererTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SoftwareSurface" : "OffscreenEgl";
                         });
