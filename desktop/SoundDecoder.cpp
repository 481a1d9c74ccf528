/*
 * Decodes a sound file block by block with libsndfile and passes each block through an SDL audio
 * stream, which changes it to the device's format, channels and rate. read() takes converted bytes
 * and calls feed() while less than one device frame is ready. At the end of the file feed() pads
 * and flushes the converter once. The counts of frames fed and bytes handed out then tell read()
 * where the sound stops and the padding begins.
 */
#include "desktop/SoundDecoder.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {
constexpr sf_count_t kBlockFrames = 4096;
}  // namespace

std::unique_ptr<SoundDecoder> SoundDecoder::open(const std::string& path, const DeviceFormat& device,
                                                 std::string* why) {
    // Made before anything is opened, so that on each early return below the destructor closes
    // what was already acquired.
    std::unique_ptr<SoundDecoder> d(new SoundDecoder());
    d->m_file = sf_open(path.c_str(), SFM_READ, &d->m_info);
    if (!d->m_file) {
        // libsndfile's own words for a file that is no sound can claim it does not exist.
        *why = sf_error(nullptr) == SF_ERR_SYSTEM
                   ? sf_strerror(nullptr)
                   : "not a sound file in a known format (WAV, MP3, Ogg, FLAC)";
        return nullptr;
    }
    if (d->m_info.channels <= 0 || d->m_info.channels > 8 || d->m_info.samplerate <= 0) {
        *why = "unusable header (" + std::to_string(d->m_info.channels) + " channels at " +
               std::to_string(d->m_info.samplerate) + " Hz)";
        return nullptr;
    }
    d->m_convert = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(d->m_info.channels), d->m_info.samplerate,
                                      device.format, Uint8(device.channels), device.rate);
    if (!d->m_convert) {
        *why = std::string("no converter: ") + SDL_GetError();
        return nullptr;
    }
    d->m_frameBytes = device.frameBytes();
    d->m_deviceRate = double(device.rate);
    d->m_block.resize(size_t(kBlockFrames) * size_t(d->m_info.channels));
    return d;
}

SoundDecoder::~SoundDecoder() {
    if (m_convert) SDL_FreeAudioStream(m_convert);
    if (m_file) sf_close(m_file);
}

// Rounds to whole device frames before multiplying, so the result is a multiple of the frame size:
// 22050 frames of a 22050 Hz file on a 44100 Hz device with 4-byte frames come to 44100 frames,
// 176400 bytes.
int64_t SoundDecoder::bytesOfInput() const {
    return int64_t(std::llround(double(m_framesIn) * m_deviceRate / m_info.samplerate)) * m_frameBytes;
}

float SoundDecoder::seconds() const {
    return m_info.frames > 0 ? float(double(m_info.frames) / double(m_info.samplerate)) : 0.0f;
}

bool SoundDecoder::feed(bool loop) {
    if (m_flushed) return false;
    sf_count_t frames = sf_readf_short(m_file, m_block.data(), kBlockFrames);
    if (frames <= 0 && sf_error(m_file) != SF_ERR_NO_ERROR && m_error.empty()) m_error = sf_strerror(m_file);
    // Rewinding and reading in the same call keeps the converter unflushed, so the loop joins
    // without a gap. A file without samples reads nothing again and falls through to the flush;
    // after a decoding error there is no rewind.
    if (frames <= 0 && loop && m_error.empty() && sf_seek(m_file, 0, SEEK_SET) == 0)
        frames = sf_readf_short(m_file, m_block.data(), kBlockFrames);
    if (frames <= 0) {
        // SDL's resampler keeps the last few hundred samples back even when
        // flushed: push them out with silence, which read() then cuts off.
        std::fill(m_block.begin(), m_block.end(), int16_t(0));
        SDL_AudioStreamPut(m_convert, m_block.data(), int(m_block.size() * sizeof(int16_t)));
        SDL_AudioStreamFlush(m_convert);
        // Still returns true, so that read() looks at the converter again for the flushed tail;
        // the next call returns false.
        m_flushed = true;
        return true;
    }
    m_framesIn += frames;
    const int bytes = int(frames) * m_info.channels * int(sizeof(int16_t));
    if (SDL_AudioStreamPut(m_convert, m_block.data(), bytes) != 0) {
        m_error = std::string("conversion failed: ") + SDL_GetError();
        SDL_AudioStreamFlush(m_convert);
        m_flushed = true;
    }
    return true;
}

size_t SoundDecoder::read(uint8_t* out, size_t size, bool loop) {
    size -= size % size_t(m_frameBytes);
    if (size == 0) return 0;
    for (;;) {
        const int ready = SDL_AudioStreamAvailable(m_convert);
        if (ready >= m_frameBytes) {
            size_t want = std::min(size, size_t(ready));
            // After the flush the converter also holds padding, so no more than the file's own
            // share is given. The max keeps a negative difference from turning into a huge size_t.
            if (m_flushed) want = std::min(want, size_t(std::max<int64_t>(0, bytesOfInput() - m_bytesOut)));
            want -= want % size_t(m_frameBytes);
            if (want == 0) return 0;
            const int got = SDL_AudioStreamGet(m_convert, out, int(want));
            if (got <= 0) return 0;
            m_bytesOut += got;
            return size_t(got);
        }
        if (!feed(loop)) return 0;
    }
}

std::vector<uint8_t> SoundDecoder::readAll() {
    std::vector<uint8_t> pcm;
    // The header's length at the device's rate, with room for an MP3's estimate to be short.
    const double frames = double(std::max<sf_count_t>(m_info.frames, 0)) * m_deviceRate / m_info.samplerate;
    // One second at 44100 Hz with 4-byte frames reserves 44982 + 2048 = 47030 frames, 188120
    // bytes; a longer sound just makes the vector grow.
    pcm.reserve(size_t((frames * 1.02 + 2048) * m_frameBytes));
    uint8_t piece[16384];
    while (size_t n = read(piece, sizeof piece)) pcm.insert(pcm.end(), piece, piece + n);
    pcm.shrink_to_fit();
    return pcm;
}

}  // namespace desktop
