/*
 * Checks captions from the outside: a test plays a voice line, runs frames and compares the text
 * on the band with the table written in SetUp. Time comes from the fixture's frames, so page
 * changes can be checked at exact moments. Captions is a single instance shared by the tests,
 * which is why SetUp switches it on and TearDown switches it off again.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/EventLog.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/menus/MenuFixture.h"
#include "toolkit/Captions.h"
#include "toolkit/Voice.h"

namespace {

// The three entries are a text that fits one page, a text of about 150 characters that needs
// several, and a known file with an empty text.
const char* kTable = R"({
 "Tap on the alarm clock.mp3": "Tap on the alarm clock.",
 "Once upon a time.mp3": "Once upon a time a little girl lived in a small house at the edge of a big green wood, and every night she listened to the owls before she fell asleep.",
 "common pick.mp3": ""
})";

class CaptionsTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The table and the sound files are in place before install(), and a scene is already
        // running by then.
        std::ofstream(scratchDir() / "captions.json") << kTable;
        for (const char* f : {"Tap on the alarm clock.mp3", "Once upon a time.mp3", "common pick.mp3"})
            provideFile(f);
        runScene(stage::Scene::create());
        captions().install();
        captions().setEnabled(true);
    }
    void TearDown() override {
        captions().setEnabled(false);
        MenuFixture::TearDown();
    }
    static Captions& captions() { return Captions::instance(); }
    size_t captionsLogged() const {
        size_t n = 0;
        // The comparison counts as 0 or 1, so n is the number of caption events.
        for (const stage::LogEvent& e : stage::EventLog::instance().events()) n += e.kind == "caption";
        return n;
    }
};

}  // namespace

TEST_F(CaptionsTest, ALineShowsItsCaptionAndTheBandGoesWhenTheLineIsStoppedOrReplaced) {
    const unsigned first = PlayVocal("Tap on the alarm clock.mp3");
    EXPECT_EQ(captions().shownText(), "Tap on the alarm clock.");
    stage::AudioEngine::instance().stopEffect(first);
    // The band is checked one frame after the stop, which gives the captions a frame to notice it.
    runFrames(1);
    EXPECT_EQ(captions().shownText(), "");

    PlayVocal("Tap on the alarm clock.mp3");
    PlayVocal("Once upon a time.mp3");  // stops the first line: the story's caption replaces it
    runFrames(1);
    // rfind from position 0 is a prefix test; the band shows one page, not the whole story.
    EXPECT_EQ(captions().shownText().rfind("Once upon a time", 0), 0u);
}

TEST_F(CaptionsTest, ALongTextPagesAlongWithTheLineAndEndsWithIt) {
    const std::vector<std::string> pages = Captions::pagesOf(captions().textFor("Once upon a time.mp3"));
    ASSERT_GE(pages.size(), 2u);
    for (const std::string& page : pages) {
        // Counting starts at 1 because the text after the last line break is a line too. With
        // three lines of up to 30 characters, the story cannot fit on one page.
        size_t lines = 1, from = 0;
        for (size_t at; (at = page.find('\n', from)) != std::string::npos; from = at + 1) {
            EXPECT_LE(at - from, 30u);
            ++lines;
        }
        EXPECT_LE(lines, 3u);
    }
    PlayVocal("Once upon a time.mp3");
    EXPECT_EQ(captions().shownText(), pages[0]);
    // The recording device cannot tell a length, so the line is read at 0.4 s a word.
    const float words = 32;
    // 32 words at 0.4 s make 12.8 s. This stops at 12.3 s, with the last page still up, and the
    // next second passes the end.
    advance(0.4f * words - 0.5f);
    EXPECT_EQ(captions().shownText(), pages.back());
    advance(1.0f);
    EXPECT_EQ(captions().shownText(), "");
    // One event a page: taking the band away at the end logs no further caption.
    EXPECT_EQ(captionsLogged(), pages.size());
}

TEST_F(CaptionsTest, PausedSoundsFreezeThePaging) {
    const std::vector<std::string> pages = Captions::pagesOf(captions().textFor("Once upon a time.mp3"));
    PlayVocal("Once upon a time.mp3");
    stage::AudioEngine::instance().pauseAllEffects();  // what the exit popup does
    // 30 s is well beyond the line's 12.8 s, so the first page can still be up only if paused time
    // does not count.
    advance(30);
    EXPECT_EQ(captions().shownText(), pages[0]);
    stage::AudioEngine::instance().resumeAllEffects();
    advance(30);
    EXPECT_EQ(captions().shownText(), "");
}

TEST_F(CaptionsTest, LinesWithoutTextAndCaptionsOffShowNothing) {
    PlayVocal("common pick.mp3");
    // This sound has no entry in the table, unlike the one before, whose entry is empty.
    PlaySFX("Brush.mp3");
    EXPECT_EQ(captions().shownText(), "");
    captions().setEnabled(false);
    PlayVocal("Tap on the alarm clock.mp3");
    EXPECT_EQ(captions().shownText(), "");
    EXPECT_EQ(captionsLogged(), 0u);
}

TEST_F(CaptionsTest, TheCaptionShowsWithTheVoiceSwitchedOff) {
    // Volume 0 silences the line but still lets it play, and the caption follows the playing.
    stage::AudioEngine::instance().setEffectsVolume(0);
    PlayVocal("Tap on the alarm clock.mp3");
    EXPECT_EQ(captions().shownText(), "Tap on the alarm clock.");
}

TEST_F(CaptionsTest, TheBandNeverTakesATouch) {
    stage::Layer* layer = stage::Layer::create();
    // The layer joins the running scene before its listener is added, so the listener takes its
    // priority from a node on stage.
    director()->getRunningScene()->addChild(layer);
    int touches = 0;
    auto* listener = stage::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&touches](stage::Touch*, stage::Event*) {
        ++touches;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    PlayVocal("Once upon a time.mp3");
    // Without a visible band the tap would prove nothing, so the test ends here if there is none.
    ASSERT_NE(captions().shownText(), "");
    tap({384, 60});  // the middle of the band
    EXPECT_EQ(touches, 1);
}
