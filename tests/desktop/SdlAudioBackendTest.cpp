#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "desktop/SdlAudioBackend.h"
#include "engine/core/EventLog.h"

namespace fs = std::filesystem;

namespace {

// A second of a 440 Hz tone as a 16-bit mono WAV file.
void writeTone(const fs::path& path) {
    const int rate = 22050, samples = rate;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (int i = 0; i < samples; ++i) u16(uint16_t(int16_t(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
}

class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No sound card here: SDL's dummy device plays into nothing, in real time.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_dir = fs::temp_directory_path() / ("nuvelorima-audio-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        writeTone(m_dir / "tone.wav");
        std::ofstream(m_dir / "broken.mp3") << "this is no sound at all";
        std::string why;
        m_audio = desktop::SdlAudioBackend::open(&why);
        ASSERT_TRUE(m_audio) << why;
        stage::EventLog::instance().clear();
    }
    void TearDown() override {
        m_audio.reset();
        fs::remove_all(m_dir);
    }
    std::string file(const char* name) const { return (m_dir / name).string(); }

    fs::path m_dir;
    std::unique_ptr<desktop::SdlAudioBackend> m_audio;
};

int errorsAbout(const std::string& path) {
    int n = 0;
    for (const stage::LogEvent& e : stage::EventLog::instance().events())
        if (e.kind == "error" && e.name.find(path) != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST_F(SdlAudioBackendTest, EffectsPlayPauseResumeAndStopByTheirHandle) {
    int a = m_audio->playEffect(file("tone.wav"), true, 1, 0, 1);
    ASSERT_GE(a, 0);
    EXPECT_TRUE(m_audio->isEffectPlaying(a));
    m_audio->pauseEffect(a);
    EXPECT_TRUE(m_audio->isEffectPlaying(a)) << "a paused effect still counts as playing";
    m_audio->resumeEffect(a);
    m_audio->setEffectVolume(a, 0.5f);
    m_audio->stopEffect(a);
    EXPECT_FALSE(m_audio->isEffectPlaying(a));

    // The channel comes free and plays the next effect; the old handle is dead for good.
    int b = m_audio->playEffect(file("tone.wav"), false, 1, -0.5f, 1);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    m_audio->stopEffect(a);
    EXPECT_TRUE(m_audio->isEffectPlaying(b));
}

TEST_F(SdlAudioBackendTest, AnUndecodableFileIsSilenceReportedOnce) {
    EXPECT_EQ(m_audio->playEffect(file("broken.mp3"), false, 1, 0, 1), -1);
    EXPECT_EQ(m_audio->playEffect(file("broken.mp3"), true, 1, 0, 1), -1);
    EXPECT_EQ(errorsAbout(file("broken.mp3")), 1);
    m_audio->playMusic(file("broken.mp3"), true, 1);
    EXPECT_FALSE(m_audio->isMusicPlaying());
    m_audio->playMusic(file("broken.mp3"), true, 1);
    EXPECT_EQ(errorsAbout(file("broken.mp3")), 2);  // once as a sound, once as music
}

TEST_F(SdlAudioBackendTest, MusicLoopsPausesAndStops) {
    m_audio->playMusic(file("tone.wav"), true, 0.8f);
    EXPECT_TRUE(m_audio->isMusicPlaying());
    m_audio->pauseMusic();
    EXPECT_TRUE(m_audio->isMusicPlaying());
    m_audio->resumeMusic();
    m_audio->setMusicVolume(0);
    m_audio->stopMusic();
    EXPECT_FALSE(m_audio->isMusicPlaying());
}

TEST_F(SdlAudioBackendTest, ThePlaceholderMp3sDecode) {
    fs::path mp3 = fs::path(NUVELORIMA_PLACEHOLDER_DIR) / "Turn on the tap.mp3";
    if (!fs::exists(mp3)) GTEST_SKIP() << "no generated placeholder sounds in " << NUVELORIMA_PLACEHOLDER_DIR;
    int h = m_audio->playEffect(mp3.string(), false, 1, 0, 1);
    EXPECT_GE(h, 0);
    EXPECT_EQ(errorsAbout(mp3.string()), 0);
}
