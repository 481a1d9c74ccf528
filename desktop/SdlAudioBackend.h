#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "desktop/SoundDecoder.h"
#include "desktop/SoundStreams.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundCache.h"

namespace desktop {

// The sound device of the window build: SDL_mixer, effects on mixer
// channels, one music stream (SDL_mixer decodes music as it plays). Handles
// are never reused (a channel that plays a new effect no longer answers to
// the old handle), so stopping an effect that has ended never stops another.
//
// Effects up to kStreamAboveSeconds long are decoded whole on their first
// play and kept in a cache of kCacheBytes, the least recently played dropped
// first (one still playing lives on until its channel is done with it).
// Longer ones (the spoken story, the prayer) are streamed: the stream worker
// decodes them a little ahead while they play, so starting one costs no more
// than reading its header. A file that cannot be decoded plays nothing and is
// reported once.
class SdlAudioBackend : public stage::AudioBackend {
public:
    // A second of sound decodes in about 1.5 ms here: well inside a frame.
    static constexpr float kStreamAboveSeconds = 1.0f;
    static constexpr size_t kCacheBytes = 6 * 1024 * 1024;

    // Opens the device; nullptr, with `why`, when there is none.
    static std::unique_ptr<SdlAudioBackend> open(std::string* why, size_t cacheBytes = kCacheBytes);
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
    // The length the file's header gives; its header is read once.
    float soundSeconds(const std::string& path) override;

    // How far a streamed effect has played, in seconds of its sound (a loop
    // counts on); −1 for an effect not streamed or not playing.
    double effectPosition(int handle) const;
    bool isStreamed(int handle) const;
    bool isCached(const std::string& path) const { return m_cache.contains(path); }
    size_t cachedBytes() const { return m_cache.bytes(); }
    size_t evictions() const { return m_cache.evictions(); }
    const DeviceFormat& deviceFormat() const { return m_device; }

private:
    // A short sound decoded whole, as SDL_mixer plays it.
    struct Decoded {
        std::vector<uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;
        ~Decoded();
    };
    // What a mixer channel plays, and under which handle.
    struct Channel {
        int handle = -1;
        std::string path;
        std::shared_ptr<Decoded> sound;
        std::shared_ptr<SoundStream> stream;
    };

    explicit SdlAudioBackend(size_t cacheBytes) : m_cache(cacheBytes) {}
    std::unique_ptr<SoundDecoder> openDecoder(const std::string& path);
    std::shared_ptr<Decoded> decodeWhole(const std::string& path, SoundDecoder& decoder);
    int startChunk(Mix_Chunk* chunk, bool loop);
    // The channel that plays `handle` now, or −1.
    int channelOf(int handle) const;
    // Frees channels whose effect ended: their sounds and finished streams.
    void sweep();
    void reportOnce(const std::string& path, const char* what, const std::string& why);

    DeviceFormat m_device;
    stage::SoundCache<Decoded> m_cache;
    std::map<std::string, float> m_seconds;  // lengths from the headers read so far
    std::set<std::string> m_undecodable;     // already reported
    std::vector<Channel> m_channels;
    std::unique_ptr<StreamWorker> m_worker;
    Mix_Chunk* m_silence = nullptr;  // what a streamed effect's channel plays under it
    std::vector<uint8_t> m_silenceBytes;
    int m_nextHandle = 0;
    Mix_Music* m_music = nullptr;
    std::set<std::string> m_reported;
    bool m_ownsAudio = false;
};

}  // namespace desktop
