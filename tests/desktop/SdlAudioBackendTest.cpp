/*
 * Plays sounds through SdlAudioBackend on SDL's dummy device and checks both what the backend
 * reports and the samples that come out of the mixer. writeWav makes the files, for streamed lines
 * from a ramp in which a gap or repeat shows up, and a Listener hooked in after mixing collects
 * the output. Short sounds are decoded whole into a limited cache and longer ones are streamed.
 * Some tests hand the backend to AudioEngine and drive it by file name and id. Playback runs in
 * real time on another thread, so the tests wait with waitFor or sleep for a fixed while.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "desktop/SdlAudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"

namespace fs = std::filesystem;
using desktop::SdlAudioBackend;

namespace {

// A 16-bit WAV file; every channel carries sample(frame). `claimed` frames in
// the header (default: all) makes a file cut short.
void writeWav(const fs::path& path, int rate, int channels, int frames,
              const std::function<int16_t(int)>& sample, int claimed = -1) {
    if (claimed < 0) claimed = frames;
    std::ofstream out(path, std::ios::binary);
    // Writes the bytes as they lie in memory, so the file comes out right only on a little-endian
    // machine, which is the order WAV uses.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t frameBytes = uint32_t(channels) * 2;
    out.write("RIFF", 4);
    // RIFF counts the bytes after this field: 36 of headers plus the samples. A stereo frame is 4
    // bytes, so one second at 44100 claims 176400 bytes of samples.
    u32(36 + uint32_t(claimed) * frameBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is plain PCM. After it come channels, rate, bytes per second, bytes per frame and
    // bits per sample, in this fixed order.
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate) * frameBytes);
    u16(uint16_t(frameBytes));
    u16(16);
    out.write("data", 4);
    u32(uint32_t(claimed) * frameBytes);
    // Writes the real frames, not the claimed ones: with 4410 frames and 441000 claimed, the
    // header promises ten seconds and the file holds a tenth of one.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) u16(uint16_t(sample(i)));
}

// Streamed lines are written at the device's own rate, so what the device
// plays is the file's samples exactly: 1, 2, … 20000, 1, 2, …
constexpr int kRampLength = 20000;
// Frame 19999 gives 20000 and frame 20000 gives 1 again. No value is 0, which Listener would drop
// as silence, and the largest still fits in 16 bits.
int16_t ramp(int frame) {
    return int16_t(1 + frame % kRampLength);
}

// What the device plays, through SDL_mixer's last hook: the left samples
// that are not silence.
class Listener {
public:
    // The mixer keeps this raw pointer, so the listener must be unhooked before it is destroyed,
    // and before the device is closed.
    Listener() { Mix_SetPostMix(&Listener::hear, this); }
    ~Listener() { Mix_SetPostMix(nullptr, nullptr); }
    // Hands out a copy, because the audio thread may append to m_heard as soon as the lock is
    // released.
    std::vector<int16_t> heard() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heard;
    }
    size_t count() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heard.size();
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heard.clear();
    }

private:
    // Called on the audio thread with each mixed buffer, hence the lock shared with the readers.
    // The buffer is taken as 16-bit stereo: len / 2 samples, left ones at the even places. The
    // lock is held for the whole buffer, so clear() falls between two buffers.
    static void hear(void* self, Uint8* stream, int len) {
        auto* l = static_cast<Listener*>(self);
        std::lock_guard<std::mutex> lock(l->m_mutex);
        const auto* s = reinterpret_cast<const int16_t*>(stream);
        for (int i = 0; i + 1 < len / 2; i += 2)
            if (s[i] != 0) l->m_heard.push_back(s[i]);
    }
    mutable std::mutex m_mutex;
    std::vector<int16_t> m_heard;
};

// Where the heard ramp jumps (restarts or skips); empty when it ran on unbroken.
std::vector<std::pair<int16_t, int16_t>> breaksIn(const std::vector<int16_t>& heard) {
    std::vector<std::pair<int16_t, int16_t>> breaks;
    for (size_t i = 1; i < heard.size(); ++i) {
        // After 5 comes 6, and after 20000 comes 20000 % 20000 + 1 = 1, so the ramp's own wrap is
        // no break. Fewer than two samples give an empty result.
        const int16_t expected = int16_t(heard[i - 1] % kRampLength + 1);
        if (heard[i] != expected) breaks.emplace_back(heard[i - 1], heard[i]);
    }
    return breaks;
}

// The dummy device plays in real time: wait (up to a few seconds) for it.
bool waitFor(const std::function<bool()>& done, double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so one that already holds gives true even when the
    // time has run out.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int errorsAbout(const std::string& name) {
    int n = 0;
    // Matches any part of the event's name, so a bare file name is also found inside a full path.
    for (const stage::LogEvent& e : stage::EventLog::instance().events())
        if (e.kind == "error" && e.name.find(name) != std::string::npos) ++n;
    return n;
}

// Each test gets newly written files and an empty event log. The backend is not opened in SetUp: a
// test calls open() itself and can choose the size of the cache.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No sound card here: SDL's dummy device plays into nothing, in real time.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_dir = fs::temp_directory_path() / ("nuvelorima-sdl-audio-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        // One second of a 440 Hz tone in mono. Its rate is half the device's 44100, so playing it
        // also takes a conversion.
        writeWav(m_dir / "tone.wav", 22050, 1, 22050,
                 [](int i) { return int16_t(8000 * std::sin(i * 2 * M_PI * 440 / 22050)); });
        std::ofstream(m_dir / "broken.mp3") << "this is no sound at all";
        stage::EventLog::instance().clear();
    }
    void TearDown() override {
        // The order matters: the listener unhooks itself while the device is still open, then the
        // engine is reset, as a test may have given it the backend, then m_audio is let go if it
        // was kept. The files are deleted last, when nothing should be streaming from them.
        m_listener.reset();
        stage::AudioEngine::resetForTests();
        stage::FileUtils::instance().resetForTests();
        m_audio.reset();
        fs::remove_all(m_dir);
    }
    void open(size_t cacheBytes = SdlAudioBackend::kCacheBytes) {
        std::string why;
        m_audio = SdlAudioBackend::open(&why, cacheBytes);
        ASSERT_TRUE(m_audio) << why;
        // The ramp tests count on this rate. At another one the line would be resampled and its
        // samples would no longer rise by one.
        ASSERT_EQ(m_audio->deviceFormat().rate, 44100);
        // Made only once the device is open, since it hooks into the running mixer.
        m_listener = std::make_unique<Listener>();
    }
    // A streamed line: `seconds` of the ramp at the device's rate, in stereo.
    std::string writeLine(const char* name, double seconds) {
        // Seconds become whole frames, so 2.5 seconds are 110250 frames.
        writeWav(m_dir / name, 44100, 2, int(seconds * 44100), ramp);
        return file(name);
    }
    std::string file(const char* name) const { return (m_dir / name).string(); }

    fs::path m_dir;
    std::unique_ptr<SdlAudioBackend> m_audio;
    std::unique_ptr<Listener> m_listener;
};

}  // namespace

TEST_F(SdlAudioBackendTest, EffectsPlayPauseResumeAndStopByTheirHandle) {
    open();
    // Looped, so that it can't run out by itself between the checks.
    int a = m_audio->playEffect(file("tone.wav"), true, 1, 0, 1);
    ASSERT_GE(a, 0);
    EXPECT_TRUE(m_audio->isEffectPlaying(a));
    EXPECT_FALSE(m_audio->isStreamed(a)) << "a second of sound is decoded whole";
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
    EXPECT_NEAR(m_audio->soundSeconds(file("tone.wav")), 1.0, 0.01);
}

TEST_F(SdlAudioBackendTest, TheCacheDropsTheOldestSoundAndAReplayedOneStillPlays) {
    // Room for one second of decoded sound (176 400 bytes) but not two.
    open(300 * 1000);
    writeWav(m_dir / "low.wav", 44100, 2, 44100, [](int) { return int16_t(1000); });
    writeWav(m_dir / "high.wav", 44100, 2, 44100, [](int) { return int16_t(2000); });

    int low = m_audio->playEffect(file("low.wav"), true, 1, 0, 1);
    ASSERT_GE(low, 0);
    EXPECT_TRUE(m_audio->isCached(file("low.wav")));
    // Each sound takes 176400 bytes decoded and both take 352800, over the limit of 300000, so
    // loading this one pushes low out.
    int high = m_audio->playEffect(file("high.wav"), true, 1, 0, 1);
    ASSERT_GE(high, 0);
    EXPECT_FALSE(m_audio->isCached(file("low.wav")));
    EXPECT_TRUE(m_audio->isCached(file("high.wav")));
    EXPECT_EQ(m_audio->evictions(), 1u);
    EXPECT_LE(m_audio->cachedBytes(), 300u * 1000);
    // Dropped from the cache, the low sound plays on: its channel still holds it.
    EXPECT_TRUE(m_audio->isEffectPlaying(low));
    // Drops what was heard before high joined in. The last sample after the wait is then 1000 +
    // 2000 = 3000.
    m_listener->clear();
    ASSERT_TRUE(waitFor([&] { return m_listener->count() > 2000; }));
    EXPECT_EQ(m_listener->heard().back(), 3000) << "both sounds are heard together";

    m_audio->stopEffect(low);
    m_audio->stopEffect(high);
    // low has to be decoded again, and this time high is the older sound and makes room.
    int again = m_audio->playEffect(file("low.wav"), false, 1, 0, 1);
    ASSERT_GE(again, 0);
    EXPECT_TRUE(m_audio->isEffectPlaying(again));
    EXPECT_TRUE(m_audio->isCached(file("low.wav")));
    EXPECT_FALSE(m_audio->isCached(file("high.wav")));
    m_listener->clear();
    ASSERT_TRUE(waitFor([&] { return m_listener->count() > 2000; }));
    EXPECT_EQ(m_listener->heard().back(), 1000) << "the decoded-again sound is heard";
    EXPECT_TRUE(waitFor([&] { return !m_audio->isEffectPlaying(again); })) << "and ends after its second";
}

TEST_F(SdlAudioBackendTest, AStreamedLineGoesOnWherePausedNotFromItsStart) {
    open();
    const std::string line = writeLine("story.wav", 6);
    int h = m_audio->playEffect(line, false, 1, 0, 1);
    ASSERT_GE(h, 0);
    ASSERT_TRUE(m_audio->isStreamed(h));
    EXPECT_FALSE(m_audio->isCached(line));
    EXPECT_NEAR(m_audio->soundSeconds(line), 6.0, 0.01) << "the length comes from the header";

    // About 17640 frames have been played by now, so a line that started over after the pause
    // would show as a jump back to 1.
    ASSERT_TRUE(waitFor([&] { return m_audio->effectPosition(h) > 0.4; }));
    m_audio->pauseEffect(h);
    const double pausedAt = m_audio->effectPosition(h);
    // Taken after pauseEffect, so it must already be final. If the line played on, the 300 ms
    // below would add about 13000 samples.
    const size_t heardBefore = m_listener->count();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(m_audio->effectPosition(h), pausedAt) << "a paused line does not move on";
    EXPECT_EQ(m_listener->count(), heardBefore) << "nor is it heard";
    EXPECT_TRUE(m_audio->isEffectPlaying(h));

    m_audio->resumeEffect(h);
    ASSERT_TRUE(waitFor([&] { return m_audio->effectPosition(h) > pausedAt + 0.3; }));
    m_audio->stopEffect(h);
    EXPECT_FALSE(m_audio->isEffectPlaying(h));
    EXPECT_EQ(m_audio->effectPosition(h), -1);

    const std::vector<int16_t> heard = m_listener->heard();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), 1) << "the line starts at its start";
    // The message calls front() on the breaks, which is fine because GoogleTest builds it only
    // when the check fails, and then the list is not empty.
    EXPECT_TRUE(breaksIn(heard).empty())
        << "the first break: " << breaksIn(heard).front().first << " then " << breaksIn(heard).front().second;
    EXPECT_GT(heard.size(), size_t(pausedAt * 44100)) << "heard past the pause";

    // After the stop nothing more of it is heard, and its channel is free again.
    const size_t atStop = m_listener->count();
    // Were the line still being mixed, 100 ms would bring about 4400 more samples.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(m_listener->count(), atStop);
}

TEST_F(SdlAudioBackendTest, AStreamedLineEndsByItselfAndCanLoop) {
    open();
    const std::string line = writeLine("prayer.wav", 2.5);
    int once = m_audio->playEffect(line, false, 1, 0, 1);
    int looped = m_audio->playEffect(line, true, 1, 0, 0.5f);
    ASSERT_TRUE(m_audio->isStreamed(once));
    ASSERT_TRUE(m_audio->isStreamed(looped));
    // The line takes 2.5 seconds in real time, so 8 is ample. The position of a looped line is not
    // set back at its end, which is why it can reach 2.6 below.
    ASSERT_TRUE(waitFor([&] { return !m_audio->isEffectPlaying(once); }, 8));
    // The looped line started a moment after the other: on a loaded machine it may
    // still be a few milliseconds short of its end when the first one stops.
    EXPECT_TRUE(waitFor([&] { return m_audio->effectPosition(looped) >= 2.6; }, 8))
        << "the loop plays on past the end";
    EXPECT_TRUE(m_audio->isEffectPlaying(looped));
    m_audio->stopEffect(looped);
    EXPECT_FALSE(m_audio->isEffectPlaying(looped));
}

TEST_F(SdlAudioBackendTest, AStreamedLineThroughTheGameEnginePausesResumesAndStopsById) {
    open();
    writeLine("duckling.wav", 6);
    stage::FileUtils::instance().resetForTests();
    // The engine is given bare file names and looks them up in this folder.
    stage::FileUtils::instance().setSearchPaths({m_dir.string()});
    stage::AudioEngine& audio = stage::AudioEngine::instance();
    // The backend now belongs to the engine and m_audio is null. The reference audio was taken
    // before this call and is used after it, so the reset must keep the same engine object.
    stage::AudioEngine::resetForTests(std::move(m_audio));
    std::vector<std::pair<unsigned, float>> told;  // what the captions learn at the start
    // effectSeconds is asked from inside the callback, so the engine must already know the new id
    // and its length when it calls the observer.
    audio.setEffectObserver(
        [&](unsigned id, const std::string&) { told.emplace_back(id, audio.effectSeconds(id)); });

    const unsigned id = audio.playEffect("duckling.wav");
    // The observer has been called once by the time playEffect returns, with no waiting.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, id);
    EXPECT_NEAR(told[0].second, 6.0, 0.01);
    ASSERT_TRUE(waitFor([&] { return m_listener->count() > 8000; }));

    // The exit popup pauses every sound, and "No" resumes them.
    EXPECT_EQ(audio.pauseAllEffects(), std::vector<unsigned>{id});
    EXPECT_TRUE(audio.isEffectPaused(id));
    const size_t heardAtPause = m_listener->count();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(m_listener->count(), heardAtPause);
    audio.resumeAllEffects();
    ASSERT_TRUE(waitFor([&] { return m_listener->count() > heardAtPause + 8000; }));

    // The effects volume reaches a streamed line.
    audio.setEffectsVolume(0);
    // At volume 0 the line runs on, but its samples are 0 and Listener doesn't record those, so
    // the count stands still. This short sleep first lets sound mixed at the old volume go by.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const size_t heardMuted = m_listener->count();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(m_listener->count(), heardMuted);
    audio.setEffectsVolume(1);

    audio.stopEffect(id);
    EXPECT_FALSE(audio.isEffectPlaying(id));
    EXPECT_EQ(audio.effectSeconds(id), 0) << "an id that ended has no length";
}

TEST_F(SdlAudioBackendTest, AMissingOrBrokenFileIsSilenceWithOneClearLine) {
    open();
    // plays tells whether the file holds any sound to be heard. A file that doesn't play must log
    // exactly one error, and one that does must log none.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> write;
        bool plays;
    };
    const std::vector<Case> cases = {
        {"empty.wav", [](const fs::path& p) { std::ofstream{p}; }, false},
        {"words.mp3", [](const fs::path& p) { std::ofstream(p) << "this is no sound at all"; }, false},
        {"riff.wav", [](const fs::path& p) { std::ofstream(p) << "RIFF"; }, false},
        {"no samples.wav", [](const fs::path& p) { writeWav(p, 44100, 2, 0, ramp); }, false},
        // Headers that promise more than the file holds: what is there plays.
        {"cut short.wav", [](const fs::path& p) { writeWav(p, 44100, 2, 4410, ramp, 441000); }, true},
        {"cut long.wav", [](const fs::path& p) { writeWav(p, 44100, 2, 44100 * 3, ramp, 441000); }, true},
    };
    stage::FileUtils::instance().resetForTests();
    stage::FileUtils::instance().setSearchPaths({m_dir.string()});
    for (const Case& c : cases) c.write(m_dir / c.name);
    stage::AudioEngine& audio = stage::AudioEngine::instance();
    stage::AudioEngine::resetForTests(std::move(m_audio));
    // Starts the count afresh, so the checks below see only errors logged by the plays that
    // follow.
    stage::EventLog::instance().clear();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each file is played twice, and a second failure must not add a second line to the log.
        for (bool loop : {false, true}) {
            const unsigned id = audio.playEffect(c.name, loop);
            // The engine gives out an id above 0 even for a file that makes no sound. Whether it
            // sounds is told by isEffectPlaying.
            EXPECT_GT(id, 0u);
            EXPECT_EQ(audio.isEffectPlaying(id), c.plays);
            // The length is not checked, but an error logged by this call would show in the count
            // below.
            audio.effectSeconds(id);
            audio.stopEffect(id);
        }
        EXPECT_EQ(errorsAbout(c.name), c.plays ? 0 : 1);
    }
    for (const stage::LogEvent& e : stage::EventLog::instance().events()) {
        if (e.kind != "error") continue;
        EXPECT_NE(e.name.find("sound "), std::string::npos) << e.name << ": " << e.detail;
    }

    // A file that isn't there follows the same rule: two plays, one error.
    audio.playEffect("nowhere.mp3");
    audio.playEffect("nowhere.mp3");
    EXPECT_EQ(errorsAbout("nowhere.mp3"), 1);
}

TEST_F(SdlAudioBackendTest, UndecodableMusicIsSilenceReportedOnce) {
    open();
    m_audio->playMusic(file("broken.mp3"), true, 1);
    EXPECT_FALSE(m_audio->isMusicPlaying());
    // This try fails like the first and must stay quiet, so the count below is still 1.
    m_audio->playMusic(file("broken.mp3"), true, 1);
    EXPECT_EQ(errorsAbout(file("broken.mp3")), 1);
}

TEST_F(SdlAudioBackendTest, MusicLoopsPausesAndStops) {
    open();
    m_audio->playMusic(file("tone.wav"), true, 0.8f);
    EXPECT_TRUE(m_audio->isMusicPlaying());
    m_audio->pauseMusic();
    // Paused music still counts as playing, just as a paused effect does. Only stopMusic ends it.
    EXPECT_TRUE(m_audio->isMusicPlaying());
    m_audio->resumeMusic();
    m_audio->setMusicVolume(0);
    m_audio->stopMusic();
    EXPECT_FALSE(m_audio->isMusicPlaying());
}

TEST_F(SdlAudioBackendTest, ThePlaceholderSoundsDecodeAndTheStoryIsStreamed) {
    open();
    fs::path tap = fs::path(NUVELORIMA_PLACEHOLDER_DIR) / "Turn on the tap.mp3";
    fs::path story = fs::path(NUVELORIMA_PLACEHOLDER_DIR) / "duckling story.mp3";
    // The generated sounds are optional. Without them GTEST_SKIP leaves the test here and marks it
    // as skipped, not failed.
    if (!fs::exists(tap) || !fs::exists(story))
        GTEST_SKIP() << "no generated placeholder sounds in " << NUVELORIMA_PLACEHOLDER_DIR;
    int h = m_audio->playEffect(tap.string(), false, 1, 0, 1);
    EXPECT_GE(h, 0);
    int s = m_audio->playEffect(story.string(), false, 1, 0, 1);
    EXPECT_TRUE(m_audio->isStreamed(s));
    EXPECT_GT(m_audio->soundSeconds(story.string()), 20);
    EXPECT_TRUE(waitFor([&] { return m_audio->effectPosition(s) > 0.1; }));
    EXPECT_EQ(errorsAbout(tap.string()) + errorsAbout(story.string()), 0);
}
