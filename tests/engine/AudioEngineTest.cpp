/*
 * Drives the audio engine singleton and reads the results from two sides: the recording backend
 * shows which path, volume and pause state arrived there, and the event log shows what the game
 * asked for. The fixture gives each test a search path with small stub files, a fresh engine and
 * an empty log. Effects have two numbers, the id the engine returns, counted from 1, and the
 * backend's own index, counted from 0, and the tests rely on the two being distinct.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"

using namespace stage;
namespace fs = std::filesystem;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's directory, which TearDown deletes.
        m_dir = fs::temp_directory_path() / ("nuvelorima-audio-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        // Three bytes per file are enough: the tests need these names to resolve to existing
        // paths, not to hold sound.
        for (const char* name :
             {"Tap.mp3", "water pour.mp3", "main screen.mp3", "level screen.mp3", "Yes.mp3"})
            std::ofstream(m_dir / name) << "ID3";
        FileUtils::instance().resetForTests();
        FileUtils::instance().setSearchPaths({m_dir.string()});
        // The engine outlives a single test, so without this reset the id counter and volumes of
        // the previous test would carry over and the checks for id 1 and volume 1 would depend on
        // test order.
        AudioEngine::resetForTests();
        EventLog::instance().clear();
    }
    void TearDown() override {
        FileUtils::instance().resetForTests();
        AudioEngine::resetForTests();
        fs::remove_all(m_dir);
    }
    static AudioEngine& audio() { return AudioEngine::instance(); }
    // Dereferences without a check, so it is for tests whose engine runs on a recording backend.
    static RecordingAudioBackend& rec() { return *audio().recording(); }
    static int countEvents(const std::string& kind) {
        int n = 0;
        for (const LogEvent& e : EventLog::instance().events()) n += e.kind == kind;
        return n;
    }
    fs::path m_dir;
};

TEST_F(AudioEngineTest, EffectIdsStartAboveZeroAndAreNeverReused) {
    unsigned a = audio().playEffect("Tap.mp3");
    unsigned b = audio().playEffect("Tap.mp3");
    audio().stopEffect(a);
    // A missing file still uses up an id, so the caller gets a number it can pass to the other
    // calls like any other.
    unsigned c = audio().playEffect("Missing sound.mp3");
    unsigned d = audio().playEffect("Tap.mp3");
    EXPECT_EQ(a, 1u);
    EXPECT_GT(b, a);
    EXPECT_GT(c, b);
    EXPECT_GT(d, c);
}

TEST_F(AudioEngineTest, EffectsReachTheBackendResolvedWithTheirSettings) {
    unsigned id = audio().playEffect("water pour.mp3", true, 1.0f, 0.0f, 1.0f);
    ASSERT_EQ(rec().effects().size(), 1u);
    const auto& e = rec().effects()[0];
    EXPECT_EQ(e.path, (m_dir / "water pour.mp3").string());
    EXPECT_TRUE(e.loop);
    EXPECT_EQ(e.volume, 1.0f);
    EXPECT_TRUE(audio().isEffectPlaying(id));
    EXPECT_EQ(audio().effectFile(id), "water pour.mp3");
    ASSERT_EQ(EventLog::instance().events().size(), 1u);
    EXPECT_EQ(EventLog::instance().events()[0].kind, "sound");
    // The log keeps the name as the game gave it, while the backend got the full path. The detail
    // for this first effect reads "play 1 loop".
    EXPECT_EQ(EventLog::instance().events()[0].name, "water pour.mp3");
    EXPECT_EQ(EventLog::instance().events()[0].detail, "play " + std::to_string(id) + " loop");
}

TEST_F(AudioEngineTest, StoppingEndedUnknownOrZeroIdsIsHarmless) {
    unsigned id = audio().playEffect("Tap.mp3");
    unsigned other = audio().playEffect("Yes.mp3", true);
    // The argument is the backend's index, not the engine's id: index 0 is the effect with id 1.
    rec().finishEffect(0);  // the tap ran out by itself
    EXPECT_FALSE(audio().isEffectPlaying(id));
    // Both plays have logged a "sound" line; clearing them lets the count below show that the
    // three idle stops log nothing.
    EventLog::instance().clear();
    audio().stopEffect(id);
    audio().stopEffect(0);
    audio().stopEffect(9999);
    EXPECT_EQ(countEvents("sound"), 0);
    EXPECT_TRUE(audio().isEffectPlaying(other));
    audio().stopEffect(other);
    EXPECT_FALSE(audio().isEffectPlaying(other));
    EXPECT_TRUE(rec().effects()[1].stopped);
}

// SDL_mixer hands a channel out again once its sound ended: an old id must
// not stop the new sound on that channel.
TEST_F(AudioEngineTest, AnOldIdNeverStopsASoundThatReusedItsChannel) {
    // Models a mixer with a single channel: whatever is played gets channel 0, so two engine ids
    // end up pointing at the same channel.
    struct OneChannel : RecordingAudioBackend {
        int playEffect(const std::string& p, bool l, float pi, float pa, float v) override {
            RecordingAudioBackend::playEffect(p, l, pi, pa, v);
            m_playing = true;
            return 0;
        }
        void stopEffect(int) override {
            m_playing = false;
            ++stops;
        }
        bool isEffectPlaying(int) const override { return m_playing; }
        void end() { m_playing = false; }
        bool m_playing = false;
        int stops = 0;
    };
    // The engine takes ownership through the unique_ptr. The raw pointer stays usable until
    // TearDown resets the engine again.
    auto* backend = new OneChannel();
    AudioEngine::resetForTests(std::unique_ptr<AudioBackend>(backend));
    unsigned first = audio().playEffect("Tap.mp3");
    backend->end();
    unsigned second = audio().playEffect("Yes.mp3");
    audio().stopEffect(first);
    // Both ids map to channel 0, which is playing again, so asking the backend about the channel
    // is not enough; the engine has to know that the channel now belongs to the second id.
    EXPECT_EQ(backend->stops, 0);
    EXPECT_TRUE(audio().isEffectPlaying(second));
    audio().stopEffect(second);
    EXPECT_EQ(backend->stops, 1);
}

TEST_F(AudioEngineTest, PauseAndResumeOneOrAll) {
    unsigned powder = audio().playEffect("Tap.mp3", true);
    unsigned liquid = audio().playEffect("water pour.mp3", true);
    audio().pauseEffect(powder);
    EXPECT_TRUE(audio().isEffectPaused(powder));
    EXPECT_TRUE(rec().effects()[0].paused);
    EXPECT_FALSE(rec().effects()[1].paused);
    audio().resumeEffect(powder);
    EXPECT_FALSE(rec().effects()[0].paused);

    audio().pauseAllEffects();
    EXPECT_TRUE(rec().audibleEffects().empty());
    EXPECT_TRUE(audio().isEffectPlaying(liquid));  // paused, not ended
    audio().pauseAllEffects();                     // twice is harmless
    audio().resumeAllEffects();
    // One resume undoes two pauses, so pausing is a state and not a counter.
    EXPECT_EQ(rec().audibleEffects().size(), 2u);

    audio().stopAllEffects();
    EXPECT_TRUE(rec().audibleEffects().empty());
    EXPECT_FALSE(audio().isEffectPlaying(powder));
    EXPECT_FALSE(audio().isEffectPlaying(liquid));
}

TEST_F(AudioEngineTest, EffectsVolumeMutesWhatPlaysAndWhatStartsLater) {
    unsigned looping = audio().playEffect("water pour.mp3", true, 1, 0, 0.5f);
    audio().setEffectsVolume(0);
    EXPECT_EQ(rec().effect(0)->volume, 0.0f);
    audio().playEffect("Tap.mp3");
    EXPECT_EQ(rec().effect(1)->volume, 0.0f);
    audio().setEffectsVolume(1.0f);
    // The effect's own 0.5 survives the mute: the backend gets own volume times overall volume,
    // 0.5 * 0 = 0 before and 0.5 * 1 = 0.5 now.
    EXPECT_EQ(rec().effect(0)->volume, 0.5f);
    EXPECT_EQ(audio().getEffectsVolume(), 1.0f);
    EXPECT_TRUE(audio().isEffectPlaying(looping));
    audio().setEffectsVolume(7);
    // Values above the range are cut to 1, so 7 reads back as 1.
    EXPECT_EQ(audio().getEffectsVolume(), 1.0f);
    // Each of the three calls logs a line, even the last one, which left the volume as it was.
    EXPECT_EQ(countEvents("volume"), 3);
}

TEST_F(AudioEngineTest, BackgroundMusicPlaysLoopsPausesAndKeepsItsVolume) {
    audio().playBackgroundMusic("main screen.mp3", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(rec().music().loop);
    audio().setBackgroundMusicVolume(0);
    EXPECT_EQ(rec().music().volume, 0.0f);
    audio().playBackgroundMusic("level screen.mp3", true);
    EXPECT_EQ(rec().music().path, (m_dir / "level screen.mp3").string());
    EXPECT_EQ(rec().music().volume, 0.0f);  // a muted game stays muted across music changes
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
    audio().pauseBackgroundMusic();
    EXPECT_TRUE(rec().music().paused);
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(rec().music().paused);
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(EventLog::instance().contains("music", "main screen.mp3"));
    EXPECT_TRUE(EventLog::instance().contains("music", "level screen.mp3"));
    EXPECT_TRUE(EventLog::instance().contains("volume", "music"));
}

TEST_F(AudioEngineTest, MissingSoundsAreSilenceWithOneLogLineEach) {
    audio().playBackgroundMusic("main screen.mp3", true);
    unsigned id = audio().playEffect("Nobody.mp3");
    audio().playEffect("Nobody.mp3");
    audio().playBackgroundMusic("Gone.mp3", true);
    EXPECT_GT(id, 0u);
    EXPECT_FALSE(audio().isEffectPlaying(id));
    EXPECT_TRUE(rec().effects().empty());
    // Asking for a missing track also ends the one that was playing, so the old scene's music does
    // not run on.
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // One line for "Nobody.mp3", although it was asked for twice, and one for "Gone.mp3".
    EXPECT_EQ(countEvents("error"), 2);
    // The game still asked for them; the replay's "played" checks see that.
    EXPECT_EQ(countEvents("sound"), 2);
    audio().pauseEffect(id);
    audio().stopEffect(id);
}

TEST_F(AudioEngineTest, ResetGivesAFreshEngine) {
    audio().playEffect("Tap.mp3", true);
    audio().setEffectsVolume(0);
    AudioEngine::resetForTests();
    EXPECT_EQ(audio().getEffectsVolume(), 1.0f);
    EXPECT_TRUE(audio().recording()->effects().empty());
    // The id counter starts over as well, which the tests expecting id 1 depend on.
    EXPECT_EQ(audio().playEffect("Tap.mp3"), 1u);
}

}  // namespace
