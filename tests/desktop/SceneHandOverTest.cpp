#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "tests/desktop/RendererFixture.h"

// When a scene leaves, the renderer lets go of the pictures only it showed
// before the next frame is drawn: a window never holds two scenes' pictures
// past the hand-over between them. Pictures something still holds stay.
namespace {

namespace fs = std::filesystem;
using desktop::test::expectNear;
using desktop::test::rectQuad;
using stage::DrawList;
using stage::RefPtr;
using stage::Texture2D;
using stage::TextureCache;

class SceneHandOverTest : public desktop::test::RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        m_dir = fs::temp_directory_path() / ("nuvelorima-handover-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        std::string why;
        for (const char* name : {"Leaving.png", "Staying.png"}) {
            std::vector<uint8_t> rgba(size_t(64) * 64 * 4, 200);
            ASSERT_TRUE(desktop::writePng((m_dir / name).string(), rgba, 64, 64, &why)) << why;
        }
        // Opaque pictures of one colour each, one of them too large for the shared pages.
        const struct {
            const char* name;
            int side;
            uint8_t r, g, b;
        } pictures[] = {{"Backdrop.png", 600, 40, 90, 160},
                        {"Toy.png", 64, 230, 120, 20},
                        {"Both.png", 64, 20, 200, 90},
                        {"Next.png", 64, 250, 250, 250}};
        for (const auto& p : pictures) {
            std::vector<uint8_t> rgba(size_t(p.side) * size_t(p.side) * 4, 255);
            for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = p.r, rgba[i + 1] = p.g, rgba[i + 2] = p.b;
            ASSERT_TRUE(desktop::writePng((m_dir / p.name).string(), rgba, p.side, p.side, &why)) << why;
        }
        stage::FileUtils::instance().setSearchPaths({m_dir.string()});
        TextureCache::instance().removeAll();
    }
    void TearDown() override {
        TextureCache::instance().removeAll();
        stage::FileUtils::instance().resetForTests();
        fs::remove_all(m_dir);
        RendererTest::TearDown();
    }
    // A frame of the given pictures, the director having let `scenesGone`
    // scenes go and been asked for `scenesAsked` so far.
    void frame(std::vector<const Texture2D*> pictures, unsigned long scenesGone,
               unsigned long scenesAsked = 0) {
        DrawList list;
        list.setScenesGone(scenesGone);
        list.setScenesAsked(scenesAsked);
        float x = 0;
        for (const Texture2D* t : pictures)
            list.add(rectQuad(x += 100, 100, 64, 64, {255, 255, 255, 255}, t));
        draw(list);
    }
    fs::path m_dir;
};

}  // namespace

TEST_P(SceneHandOverTest, APictureOnlyTheLeavingSceneShowedIsLetGoBeforeTheNextFrame) {
    Texture2D* leaving = TextureCache::instance().addImage("Leaving.png");        // held by the cache alone
    RefPtr<Texture2D> staying(TextureCache::instance().addImage("Staying.png"));  // as a node holds it
    frame({leaving, staying.get()}, 0);
    ASSERT_TRUE(m_renderer->stored(leaving).drawn);

    // Frames without them, no scene gone: both kept (a picture shown again soon
    // is not decoded twice).
    frame({}, 0);
    frame({}, 0);
    EXPECT_TRUE(m_renderer->stored(leaving).drawn);

    // The scene has gone: what nothing holds goes at once, the rest stays.
    frame({}, 1);
    EXPECT_FALSE(m_renderer->stored(leaving).drawn);
    EXPECT_TRUE(m_renderer->stored(staying.get()).drawn);

    // Asked for again by the next scene, it is read again and drawn.
    frame({leaving}, 1);
    EXPECT_TRUE(m_renderer->stored(leaving).drawn);
    EXPECT_EQ(m_renderer->lastFrame().uploads, 1);
}

TEST_P(SceneHandOverTest, WhatTheLeavingSceneNoLongerHoldsGoesAsSoonAsTheNextIsAskedFor) {
    // A picture kept for a popup that will not show now: its holder let it go
    // when the next scene was asked for, before that scene's pictures come in.
    Texture2D* keptForLater = TextureCache::instance().addImage("Leaving.png");
    RefPtr<Texture2D> shown(TextureCache::instance().addImage("Staying.png"));
    frame({keptForLater, shown.get()}, 0);
    frame({shown.get()}, 0);
    ASSERT_TRUE(m_renderer->stored(keptForLater).drawn);
    frame({shown.get()}, 0, 1);
    EXPECT_FALSE(m_renderer->stored(keptForLater).drawn);
    EXPECT_TRUE(m_renderer->stored(shown.get()).drawn) << "the leaving scene still shows it";
}

TEST_P(SceneHandOverTest, WhileTheNextSceneWaitsTheLeavingFrameStaysAndOnlyItsPicturesGo) {
    // A scene change without a transition in the window: the next scene waits
    // for its pictures, the leaving one going on meanwhile. What the child
    // sees is the leaving scene as it was when the wait began (never a black
    // or half-drawn frame), and the pictures only the leaving scene asked
    // for go before the next scene's come in. Only the OpenGL renderer
    // holds the frame; frames are drawn whole otherwise, as headless ones
    // always are.
    struct Case {
        const char* name;
        bool hold;     // the renderer is asked to hold the last frame (the window)
        bool waiting;  // the draw list says the next scene waits without a transition
    };
    const Case cases[] = {
        {"held in the window", true, true},
        {"not asked to hold (headless)", false, true},
        {"a transition will show the leaving scene", true, false},
    };
    const bool holds = !GetParam();  // the software renderer draws every frame whole
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureCache& cache = TextureCache::instance();
        cache.removeAll();
        m_renderer = std::make_unique<desktop::SdlRenderer>(m_canvas->renderer());
        m_renderer->setHoldLastFrame(c.hold);
        RefPtr<Texture2D> backdrop(cache.addImage("Backdrop.png"));  // held by the leaving scene's nodes
        RefPtr<Texture2D> toy(cache.addImage("Toy.png"));
        RefPtr<Texture2D> both(cache.addImage("Both.png"));
        auto leaving = [&](float toyX, bool waiting, unsigned long asked) {
            DrawList list;
            list.setScenesAsked(asked);
            list.setNextSceneWaiting(waiting);
            list.add(rectQuad(0, 0, 768, 1024, {255, 255, 255, 255}, backdrop.get()));
            list.add(rectQuad(toyX, 300, 64, 64, {255, 255, 255, 255}, toy.get()));
            list.add(rectQuad(500, 600, 64, 64, {255, 255, 255, 255}, both.get()));
            return list;
        };
        const desktop::test::Frame before = draw(leaving(100, false, 0));

        // The next scene is made: it asks for one of the leaving scene's pictures and a new one.
        RefPtr<Texture2D> next(cache.addImage("Next.png"));
        ASSERT_EQ(cache.addImage("Both.png"), both.get());
        // The leaving scene goes on: its toy moves while the next one waits.
        const desktop::test::Frame firstWait = draw(leaving(100, c.waiting, 1));
        const desktop::test::Frame laterWait = draw(leaving(200, c.waiting, 1));
        const bool held = holds && c.hold && c.waiting;
        EXPECT_EQ(firstWait.pixels, before.pixels) << "the first frame of the wait is the leaving scene's";
        EXPECT_EQ(m_renderer->lastFrame().uploads, 0) << "nothing read again while waiting";
        if (held) {
            EXPECT_EQ(laterWait.pixels, before.pixels) << "the frame as the wait began, not the moved toy";
        } else {
            EXPECT_NE(laterWait.pixels, before.pixels) << "drawn live";
            expectNear(laterWait.at(232, 332), {230, 120, 20, 255}, 0, "the moved toy");
        }
        EXPECT_EQ(m_renderer->stored(backdrop.get()).drawn, !held) << "only the leaving scene asked for it";
        EXPECT_EQ(m_renderer->stored(toy.get()).drawn, !held);
        EXPECT_TRUE(m_renderer->stored(both.get()).drawn) << "the next scene asked for it too";

        // The next scene is in: drawn live, only what it lacked uploaded.
        backdrop.reset();
        toy.reset();
        DrawList in;
        in.setScenesAsked(1);
        in.setScenesGone(1);
        in.add(rectQuad(500, 600, 64, 64, {255, 255, 255, 255}, both.get()));
        in.add(rectQuad(100, 100, 64, 64, {255, 255, 255, 255}, next.get()));
        const desktop::test::Frame entered = draw(in);
        EXPECT_EQ(m_renderer->lastFrame().uploads, 1) << "the shared picture was kept";
        expectNear(entered.at(532, 632), {20, 200, 90, 255}, 0, "the picture both scenes show");
        expectNear(entered.at(132, 132), {250, 250, 250, 255}, 0, "the next scene's own picture");
        expectNear(entered.at(300, 900), {0, 0, 0, 255}, 0, "cleared where the next scene draws nothing");
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, SceneHandOverTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SoftwareSurface" : "OffscreenEgl";
                         });
