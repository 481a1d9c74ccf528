#pragma once
#include <string>

namespace stage {

// What AudioEngine needs from a sound device. Paths are already resolved
// (existing files); volumes are 0..1 and already include the game's global
// effects volume. AudioEngine owns the game's effect ids; a backend only
// hands out handles for what it plays, and may reuse a handle once the
// effect on it has ended (SDL_mixer channels).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // One music stream at a time; playing replaces what plays.
    virtual void playMusic(const std::string& path, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    // True while music plays or is paused.
    virtual bool isMusicPlaying() const = 0;

    // A handle ≥ 0 for the effect, or −1 when it cannot play (unreadable
    // file, no free channel): the game then hears silence.
    virtual int playEffect(const std::string& path, bool loop, float pitch, float pan, float volume) = 0;
    virtual void stopEffect(int handle) = 0;
    virtual void pauseEffect(int handle) = 0;
    virtual void resumeEffect(int handle) = 0;
    virtual void setEffectVolume(int handle, float volume) = 0;
    // True while the effect plays or is paused; false once it ended or stopped.
    virtual bool isEffectPlaying(int handle) const = 0;
    // The length of a sound file in seconds; 0 when the device cannot tell.
    virtual float soundSeconds(const std::string& /*path*/) { return 0; }
};

}  // namespace stage
