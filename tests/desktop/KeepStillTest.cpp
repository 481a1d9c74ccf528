/*
 * Draws the same lists through two renderers, one told to copy unchanged items from a kept texture
 * and one not, and requires equal colours in each frame. A table of cases says how a Shot changes
 * from frame to frame; build() turns the Shot into a draw list, and draw() and plainFrame() turn
 * that list into pixels. The frames of a case must run in order, since what can be kept depends on
 * the frames before. The count of kept items is checked after the last frame, so a renderer that
 * merely redraws everything does not pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/Texture2D.h"
#include "tests/desktop/RendererFixture.h"

using desktop::test::kH;
using desktop::test::kW;
using desktop::test::rectQuad;
using stage::Color4B;
using stage::DrawList;
using stage::DrawQuad;
using stage::RefPtr;
using stage::Texture2D;

namespace {

// A picture of soft stripes, with `alpha` everywhere (255: opaque).
RefPtr<Texture2D> stripes(const char* name, int w, int h, uint8_t alpha, int seed) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // The sums wrap at 256. The seed also sets the blue channel, 40 for seed 1 and 80 for
            // seed 2, so the two backgrounds differ at each texel and a stale copy of one cannot
            // pass for the other.
            p[0] = uint8_t((x * 3 + seed) & 255), p[1] = uint8_t((y * 5 + seed) & 255),
            p[2] = uint8_t(seed * 40);
            // A base of 60 gives alphas from 60 to 123 and a base of 128 gives 128 to 191. What
            // lies beneath shows through, so an item copied or drawn over the wrong pixels changes
            // the colour.
            p[3] = alpha == 255 ? 255 : uint8_t(std::min(255, alpha + ((x + y) & 63)));
        }
    return RefPtr<Texture2D>(Texture2D::createWithPixels(name, w, h, std::move(rgba)));
}

// What a frame shows; each case changes some of it from frame to frame.
struct Shot {
    bool background = true;  // an opaque picture stretched over the window (else a cleared frame)
    bool otherBackground = false;
    float spriteX = 100;                  // a blended picture in the middle of the list
    float meshTop = 700;                  // a triangle run's top vertex
    Color4B tint = {255, 255, 255, 255};  // of the first picture over the background
    bool extraOnTop = false;
    bool blendsOverSprite = false;   // additive, multiply and screen pictures after the moving one
    bool clippedOverSprite = false;  // window-wide pictures after it, clipped beside it and onto it
    stage::DrawTransition::Kind transition = stage::DrawTransition::Kind::None;
};

struct Case {
    const char* name;
    int frames;
    // Called before each frame with the same Shot for the whole case: a field it does not set
    // keeps its value from the frame before.
    std::function<void(int frame, Shot&)> change;
    // The expected numbers count from the bottom of the list up to the first changed item. When
    // the sprite at index 3 moves, 3 items are kept, although the two above it stand still.
    int keptAtLast;  // items copied from the kept texture in the last frame
};

}  // namespace

class KeepStillTest : public desktop::test::RendererTest {
protected:
    // The base fixture must come first, because it makes the m_renderer that is switched to
    // keeping here. The second canvas has the same size and the same renderer parameter, so that
    // keeping is the difference under test.
    void SetUp() override {
        RendererTest::SetUp();
        std::string why;
        m_plainCanvas = desktop::OffscreenCanvas::create(kW, kH, GetParam(), &why);
        ASSERT_TRUE(m_plainCanvas) << why;
        m_plain = std::make_unique<desktop::SdlRenderer>(m_plainCanvas->renderer());
        m_renderer->setKeepStill(true);
    }

    // The order of the calls is the drawing order, bottom first, and the kept counts rely on it:
    // background 0, two glass pictures 1 and 2, sprite 3, triangles 4, blue bar 5. Without the
    // background the rest move down by one, which is why that case expects 5 instead of 6.
    DrawList build(const Shot& s) const {
        DrawList list;
        if (s.background)
            list.add(rectQuad(0, 0, kW, kH, {255, 255, 255, 255}, (s.otherBackground ? m_bg2 : m_bg).get()));
        list.add(rectQuad(50, 60, 300, 200, s.tint, m_glass.get()));
        list.add(rectQuad(400, 500, 250, 300, {255, 255, 255, 200}, m_glass.get()));
        list.add(rectQuad(s.spriteX, 300, 120, 160, {255, 255, 255, 255}, m_sprite.get()));
        const stage::DrawVertex mesh[4] = {{{500, 100}, {0, 1}, {255, 255, 255, 255}},
                                           {{700, 100}, {1, 1}, {255, 200, 200, 255}},
                                           {{520, s.meshTop}, {0, 0}, {255, 255, 255, 180}},
                                           {{690, 650}, {1, 0}, {255, 255, 255, 255}}};
        // Two triangles share the edge between vertices 1 and 2. Vertex 2 is the one meshTop
        // moves, so a change reshapes both while the other three vertices stay as they were.
        const uint16_t order[6] = {0, 1, 2, 1, 3, 2};
        DrawQuad run;
        run.texture = m_sprite.get();
        run.color = {255, 255, 255, 255};
        list.addTriangles(run, mesh, 4, order, 6);
        list.add(rectQuad(10, 900, 700, 80, {0, 0, 255, 120}));
        if (s.extraOnTop) list.add(rectQuad(200, 200, 300, 300, {255, 0, 0, 90}));
        if (s.blendsOverSprite) {
            const stage::BlendMode modes[3] = {stage::BlendMode::Additive, stage::BlendMode::Multiply,
                                               stage::BlendMode::Screen};
            // The sprite starts at x 100 and is 120 wide, so the picture from 110 to 200 lies over
            // it, while those at 0 and 600 stay clear of it.
            const float x[3] = {0, 110, 600};  // the second on the sprite's way
            for (int k = 0; k < 3; ++k) {
                DrawQuad q = rectQuad(x[k], 280, 90, 200, {255, 220, 160, 230}, m_glass.get());
                q.blend = modes[k];
                list.add(q);
            }
        }
        if (s.clippedOverSprite) {
            // The first clip starts at x 600, far from the sprite. The second covers x 150 to 210
            // and y 320 to 380, inside the sprite's place in each frame of the moving case, where
            // it gets no further than 100 + 7.5 * 3 = 122.5.
            const stage::Rect clips[2] = {{600, 280, 150, 200}, {150, 320, 60, 60}};
            for (const stage::Rect& clip : clips) {
                DrawQuad q = rectQuad(0, 0, kW, kH, {255, 255, 255, 160}, m_glass.get());
                q.clipped = true;
                q.clip = clip;
                list.add(q);
            }
        }
        if (s.transition != stage::DrawTransition::Kind::None) {
            stage::DrawTransition t;
            t.kind = s.transition;
            t.progress = 0.3f;
            // The last two items belong to the incoming side. With the six default items that is
            // index 4, so the triangles and the blue bar come in over the other four.
            t.incomingStart = list.size() - 2;
            list.setTransition(t);
        }
        return list;
    }

    // The reference picture: the same list on a renderer with a canvas of its own, so nothing kept
    // by m_renderer can reach it.
    std::vector<uint8_t> plainFrame(const DrawList& list) {
        std::string why;
        return desktop::renderToPixels(*m_plain, list, kW, kH, &why);
    }

    // The quads are given raw pointers from get(), so these references have to hold the textures
    // for as long as lists are built and drawn.
    RefPtr<Texture2D> m_bg = stripes("background", 1024, 1365, 255, 1);
    RefPtr<Texture2D> m_bg2 = stripes("other background", 1024, 1365, 255, 2);
    RefPtr<Texture2D> m_glass = stripes("glass", 300, 200, 60, 3);
    RefPtr<Texture2D> m_sprite = stripes("sprite", 120, 160, 128, 4);
    // Declared before m_plain because members are destroyed in reverse order: the renderer that
    // draws on this canvas goes first.
    std::unique_ptr<desktop::OffscreenCanvas> m_plainCanvas;
    std::unique_ptr<desktop::SdlRenderer> m_plain;
};

TEST_P(KeepStillTest, StillItemsCopiedFromTheKeptTextureShowWhatDrawingThemShows) {
    using Kind = stage::DrawTransition::Kind;
    const Case cases[] = {
        {"nothing moves: every item is kept", 3, [](int, Shot&) {}, 6},
        {"no background: the kept texture starts black", 3, [](int, Shot& s) { s.background = false; }, 5},
        {"a picture in the middle moves: those under it are kept", 4,
         [](int f, Shot& s) { s.spriteX = 100 + 7.5f * float(f); }, 3},
        {"it stops: after a while it is kept too", 40,
         [](int f, Shot& s) { s.spriteX = 100 + 7.5f * float(std::min(f, 4)); }, 6},
        {"a vertex of the triangles moves", 4, [](int f, Shot& s) { s.meshTop = 700 + 10.0f * float(f); }, 4},
        {"other blend modes: kept while still", 3, [](int, Shot& s) { s.blendsOverSprite = true; }, 9},
        {"other blend modes after a moving picture", 4,
         [](int f, Shot& s) {
             s.spriteX = 100 + 7.5f * float(f);
             s.blendsOverSprite = true;
         },
         3},
        {"clipped pictures: kept while still", 3, [](int, Shot& s) { s.clippedOverSprite = true; }, 8},
        {"clipped pictures after a moving one", 4,
         [](int f, Shot& s) {
             s.spriteX = 100 + 7.5f * float(f);
             s.clippedOverSprite = true;
         },
         3},
        {"the tint of the first picture changes", 4,
         [](int f, Shot& s) {
             s.tint = {255, uint8_t(255 - 40 * f), 255, 255};
         },
         1},
        {"the background becomes another picture", 3, [](int f, Shot& s) { s.otherBackground = f == 2; }, 0},
        {"an item is added on top: the kept ones stay", 3, [](int f, Shot& s) { s.extraOnTop = f == 2; }, 6},
        {"a transition draws everything", 3,
         [](int f, Shot& s) { s.transition = f == 2 ? Kind::Fade : Kind::None; }, 0},
        {"a wipe draws everything, and the frame after it keeps anew", 4,
         [](int f, Shot& s) { s.transition = f == 1 ? Kind::RadialWipe : Kind::None; }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shot shot;
        for (int f = 0; f < c.frames; ++f) {
            c.change(f, shot);
            const DrawList list = build(shot);
            const desktop::test::Frame kept = draw(list);
            const std::vector<uint8_t> plain = plainFrame(list);
            ASSERT_EQ(kept.pixels.size(), plain.size());
            // Counts pixels, not channels, and leaves alpha out of the comparison. The size check
            // above it keeps the index into kept.pixels in range.
            long differ = 0;
            for (size_t i = 0; i < plain.size(); i += 4)
                differ += plain[i] != kept.pixels[i] || plain[i + 1] != kept.pixels[i + 1] ||
                          plain[i + 2] != kept.pixels[i + 2];
            EXPECT_EQ(differ, 0) << "frame " << f;
        }
        // Read before the empty list is drawn, since lastFrame() would then tell of that frame
        // instead.
        EXPECT_EQ(m_renderer->lastFrame().keptStill, c.keptAtLast);
        // The next case starts from a list of its own.
        draw(DrawList());
    }
}

// Only the OpenGL renderer keeps still items.
INSTANTIATE_TEST_SUITE_P(Renderers, KeepStillTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>&) { return "OpenGl"; });
