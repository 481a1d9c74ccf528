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

INSTANTIATE_TEST_SUITE_P(Renderers, SceneHandOverTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SoftwareSurface" : "OffscreenEgl";
                         });
