#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace desktop {

// The sound device of the window build: SDL_mixer, effects on mixer
// channels, one music stream. Handles are never reused (a channel that
// plays a new effect no longer answers to the old handle), so stopping an
// effect that has ended never stops another. A file SDL_mixer cannot decode
// plays nothing and is reported once.
class SdlAudioBackend : public stage::AudioBackend {
public:
    // Opens the device; nullptr, with `why`, when there is none.
    static std::unique_ptr<SdlAudioBackend> open(std::string* why);
    ~SdlAudioBackend() override;

    void playMusic(const std::string& path, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;

    int playEffect(const std::string& path, bool loop, float pitch, float pan, float volume) override;
    void stopEffect(int handle) override;
    void pauseEffect(int handle) override;
    void resumeEffect(int handle) override;
    void setEffectVolume(int handle, float volume) override;
    bool isEffectPlaying(int handle) const override;
    // Decoded length: the samples of the loaded chunk at the device's rate.
    float soundSeconds(const std::string& path) override;

private:
    SdlAudioBackend() = default;
    Mix_Chunk* chunkFor(const std::string& path);
    // The channel that plays `handle` now, or −1.
    int channelOf(int handle) const;
    void reportOnce(const std::string& path, const char* what);

    std::map<std::string, Mix_Chunk*> m_chunks;  // nullptr: undecodable, already reported
    std::vector<int> m_channelHandle;            // per channel: the handle it plays
    int m_nextHandle = 0;
    Mix_Music* m_music = nullptr;
    std::set<std::string> m_reported;
    bool m_ownsAudio = false;
};

}  // namespace desktop
