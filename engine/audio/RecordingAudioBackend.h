#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace stage {

// A silent sound device that remembers everything: what plays, what is
// paused or stopped, and at what volume. Effects play until stopped, or
// until a test ends them with finishEffect (a one-shot sound running out).
class RecordingAudioBackend : public AudioBackend {
public:
    struct Effect {
        int handle = -1;
        std::string path;
        bool loop = false;
        float pitch = 1, pan = 0, volume = 1;
        bool playing = true;  // false once stopped or finished
        bool paused = false;
        bool stopped = false;  // ended by a stop call, not by running out
    };
    struct Music {
        std::string path;
        bool loop = false;
        bool playing = false;
        bool paused = false;
        float volume = 1;
    };

    void playMusic(const std::string& path, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override { return m_music.playing; }

    int playEffect(const std::string& path, bool loop, float pitch, float pan, float volume) override;
    void stopEffect(int handle) override;
    void pauseEffect(int handle) override;
    void resumeEffect(int handle) override;
    void setEffectVolume(int handle, float volume) override;
    bool isEffectPlaying(int handle) const override;

    // Every effect ever started, in order; handles index this list.
    const std::vector<Effect>& effects() const { return m_effects; }
    const Effect* effect(int handle) const;
    // Paths of the effects still sounding (not paused, not ended).
    std::vector<std::string> audibleEffects() const;
    const Music& music() const { return m_music; }
    // Every music file started, in order.
    const std::vector<std::string>& musicHistory() const { return m_musicHistory; }

    // The effect ran out by itself (a one-shot sound that ended).
    void finishEffect(int handle);

private:
    Effect* find(int handle);
    std::vector<Effect> m_effects;
    Music m_music;
    std::vector<std::string> m_musicHistory;
};

}  // namespace stage
