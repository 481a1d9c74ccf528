#pragma once
#include <SDL.h>
#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

// The sound device's sample format (from Mix_QuerySpec).
struct DeviceFormat {
    int rate = 44100;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 2;

    int frameBytes() const { return channels * int(SDL_AUDIO_BITSIZE(format)) / 8; }
    double secondsOf(size_t bytes) const { return double(bytes) / double(frameBytes()) / double(rate); }
};

// One sound file (WAV, MP3, Ogg, FLAC: what libsndfile reads) read a piece at
// a time and converted to the device's format on the way. Opening reads only
// the header, so it is cheap; reading decodes. One thread at a time.
class SoundDecoder {
public:
    // nullptr, with `why`, when the file cannot be read as sound.
    static std::unique_ptr<SoundDecoder> open(const std::string& path, const DeviceFormat& device,
                                              std::string* why);
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // The length the file's header gives (MP3s without one: an estimate).
    float seconds() const;
    // Up to `size` bytes (whole device frames) of the sound; 0 at its end. With
    // `loop`, the end joins the start and only a file without samples ends.
    size_t read(uint8_t* out, size_t size, bool loop = false);
    // What went wrong while decoding ("" if nothing): the sound ended there.
    const std::string& error() const { return m_error; }

    // The whole sound in the device's format (for the short ones kept decoded).
    std::vector<uint8_t> readAll();

private:
    SoundDecoder() = default;
    // Feeds the converter one more block of the file; false when there is none.
    bool feed(bool loop);
    // The device bytes the file's samples read so far come to.
    int64_t bytesOfInput() const;

    SNDFILE* m_file = nullptr;
    SF_INFO m_info{};
    SDL_AudioStream* m_convert = nullptr;
    int m_frameBytes = 4;
    double m_deviceRate = 44100;
    bool m_flushed = false;
    int64_t m_framesIn = 0;  // the file's frames fed to the converter
    int64_t m_bytesOut = 0;  // device bytes handed out
    std::vector<int16_t> m_block;
    std::string m_error;
};

}  // namespace desktop
