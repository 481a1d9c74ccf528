#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace stage {

class RecordingAudioBackend;

// The game's sound: one background music and any number of effects, each
// effect known by an id. Ids start at 1 and are never reused, so 0 means "no
// sound" and stopping an id whose sound ended (or 0) does nothing. Sound
// files are found through FileUtils; a missing one is silence with one log
// line per file. Effects do not belong to scenes: they play on until stopped.
//
// Every play, stop, pause, resume and volume change is written to the event
// log: ("sound", file, "play 3 [loop]" | "stop 3" | "pause 3" | "resume 3"),
// ("music", file, "play [loop]" | "stop" | "pause" | "resume") and
// ("volume", "music" | "effects", value), with file names as the game gave them.
class AudioEngine {
public:
    static AudioEngine& instance();

    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_musicVolume; }

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    // The ids it paused (those already paused are not among them).
    std::vector<unsigned> pauseAllEffects();
    void resumeAllEffects();
    // Global effects volume: applies to effects playing now and started later
    // (an effect started at volume 0 is silent until the volume comes back).
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }

    // Whether an effect still plays (paused counts); false for ended ones.
    bool isEffectPlaying(unsigned id) const;
    bool isEffectPaused(unsigned id) const;
    // The file an effect was started with, as the game named it ("" if unknown).
    std::string effectFile(unsigned id) const;
    // The length of a playing effect's sound in seconds; 0 when unknown (a
    // silent effect, or a device that cannot tell).
    float effectSeconds(unsigned id);

    // Told of every effect started, after it started (captions follow the
    // spoken lines this way, whoever plays them). One observer; empty: none.
    using EffectObserver = std::function<void(unsigned id, const std::string& file)>;
    void setEffectObserver(EffectObserver observer) { m_observer = std::move(observer); }

    // Takes the sound device (SDL_mixer in the program); nullptr means a
    // silent recording backend. Effects playing on the old one are stopped.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *m_backend; }
    // The backend when it is the recording one (tests), else nullptr.
    RecordingAudioBackend* recording();

    // Fresh state for a test: new backend (recording when nullptr), no
    // effects, no music, volumes 1, ids from 1 again, missing files reported anew.
    static void resetForTests(std::unique_ptr<AudioBackend> backend = nullptr);

private:
    AudioEngine();
    struct Effect {
        int handle = -1;  // −1: silent (file missing or no channel)
        std::string file;
        float gain = 1;
        bool loop = false;
        bool paused = false;
    };

    unsigned startEffect(const std::string& file, bool loop, float pitch, float pan, float gain);
    std::string resolve(const std::string& file);
    Effect* live(unsigned id);
    void forgetEnded();
    static float clamp01(float v);

    std::unique_ptr<AudioBackend> m_backend;
    std::map<unsigned, Effect> m_effects;
    unsigned m_nextId = 1;
    float m_musicVolume = 1, m_effectsVolume = 1;
    std::string m_musicFile;
    std::set<std::string> m_reportedMissing;
    EffectObserver m_observer;
};

}  // namespace stage
