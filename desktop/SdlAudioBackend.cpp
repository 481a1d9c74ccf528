/*
 * Plays music and effects through SDL_mixer. playEffect first sweeps ended channels, then takes a
 * sound from the cache, decodes a short one whole, or starts a stream that the worker feeds and a
 * mixer callback reads. The slot in m_channels with the mixer channel's number holds the handle
 * and shares ownership of the sound or stream, so a channel must be halted before its slot is
 * cleared. Calls that take a handle look it up through channelOf, which turns away stale ones.
 */
#include "desktop/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EventLog.h"

namespace desktop {

namespace {

constexpr int kChannels = 32;
// A streamed effect's channel loops this silence; the stream writes over it.
constexpr size_t kSilenceBytes = 4096;

// Out-of-range volumes are clamped: with MIX_MAX_VOLUME at 128, 0.5 gives 64 and 1.7 gives 128.
int mixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// SDL_mixer calls these on the device thread (and the second one also from
// Mix_HaltChannel), holding the device's lock.
void fillFromStream(int /*channel*/, void* samples, int size, void* stream) {
    static_cast<SoundStream*>(stream)->fill(static_cast<uint8_t*>(samples), size_t(size));
}
void streamLetGo(int /*channel*/, void* stream) {
    static_cast<SoundStream*>(stream)->release();
}

}  // namespace

SdlAudioBackend::Decoded::~Decoded() {
    // The chunk only points into pcm. This body runs before the members are destroyed, so the
    // chunk goes while its samples still exist.
    if (chunk) Mix_FreeChunk(chunk);
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* why, size_t cacheBytes) {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(cacheBytes));
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            *why = std::string("no audio: ") + SDL_GetError();
            return nullptr;
        }
        backend->m_ownsAudio = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        *why = std::string("no audio device: ") + Mix_GetError();
        Mix_Quit();
        if (backend->m_ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The destructor runs on this return as well; clearing the flag keeps it from quitting the
        // audio subsystem a second time.
        backend->m_ownsAudio = false;
        return nullptr;
    }
    // The device may open with another rate or channel count than asked for. Raw chunks are played
    // without conversion, so decoders must produce what the device really uses.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    backend->m_device = DeviceFormat{rate, format, channels};
    Mix_AllocateChannels(kChannels);
    backend->m_channels.resize(kChannels);
    backend->m_silenceBytes.assign(kSilenceBytes, 0);
    // The chunk refers to m_silenceBytes without copying, so that buffer must not be resized or
    // freed before the chunk.
    backend->m_silence = Mix_QuickLoad_RAW(backend->m_silenceBytes.data(), Uint32(kSilenceBytes));
    backend->m_worker = std::make_unique<StreamWorker>();
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Playback stops first, so the mixer no longer reads the samples and streams released below;
    // the chunks are freed before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    m_channels.clear();
    m_cache.clear();
    m_worker.reset();
    if (m_silence) Mix_FreeChunk(m_silence);
    Mix_CloseAudio();
    Mix_Quit();
    if (m_ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::reportOnce(const std::string& path, const char* what, const std::string& why) {
    // The key joins kind and path: one file can be reported once as music and once as sound, and
    // only the first reason is logged.
    if (!m_reported.insert(std::string(what) + " " + path).second) return;
    stage::logError(std::string(what) + " " + path, "cannot be played: " + why);
}

// --- music --------------------------------------------------------------------

void SdlAudioBackend::playMusic(const std::string& path, bool loop, float volume) {
    // The old music is freed before the new file loads, so a failed load leaves silence rather
    // than the previous tune.
    stopMusic();
    m_music = Mix_LoadMUS(path.c_str());
    if (!m_music) {
        reportOnce(path, "music", Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixVolume(volume));
    // Mix_PlayMusic counts plays while Mix_PlayChannel counts repeats, hence 1 here and 0 in
    // playEffect for a single pass.
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0) reportOnce(path, "music", Mix_GetError());
}

void SdlAudioBackend::stopMusic() {
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    m_music = nullptr;
}

void SdlAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}
void SdlAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}
void SdlAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixVolume(volume));
}
bool SdlAudioBackend::isMusicPlaying() const {
    // Paused music still counts as playing.
    return m_music && (Mix_PlayingMusic() || Mix_PausedMusic());
}

// --- decoding ------------------------------------------------------------------

std::unique_ptr<SoundDecoder> SdlAudioBackend::openDecoder(const std::string& path) {
    std::string why;
    std::unique_ptr<SoundDecoder> decoder = SoundDecoder::open(path, m_device, &why);
    if (!decoder) {
        // Later calls see the path here and give up without opening the file again.
        m_undecodable.insert(path);
        reportOnce(path, "sound", why);
        return nullptr;
    }
    // emplace keeps a length already known: after a cache eviction the file is opened again, and
    // the exact length decodeWhole stored must not give way to the header's estimate.
    m_seconds.emplace(path, decoder->seconds());
    return decoder;
}

std::shared_ptr<SdlAudioBackend::Decoded> SdlAudioBackend::decodeWhole(const std::string& path,
                                                                       SoundDecoder& decoder) {
    auto sound = std::make_shared<Decoded>();
    sound->pcm = decoder.readAll();
    // An error partway is reported, but the samples read before it are still played and cached. If
    // there are none, the report below is dropped as a repeat.
    if (!decoder.error().empty()) reportOnce(path, "sound", decoder.error());
    if (sound->pcm.empty()) {
        m_undecodable.insert(path);
        reportOnce(path, "sound", "it holds no samples");
        return nullptr;
    }
    sound->chunk = Mix_QuickLoad_RAW(sound->pcm.data(), Uint32(sound->pcm.size()));
    if (!sound->chunk) {
        reportOnce(path, "sound", Mix_GetError());
        return nullptr;
    }
    // The decoded length is exact where an MP3's header only estimates it.
    m_seconds[path] = float(m_device.secondsOf(sound->pcm.size()));
    m_cache.put(path, sound, sound->pcm.size());
    return sound;
}

float SdlAudioBackend::soundSeconds(const std::string& path) {
    auto it = m_seconds.find(path);
    if (it != m_seconds.end()) return it->second;
    if (m_undecodable.count(path)) return 0;
    std::unique_ptr<SoundDecoder> decoder = openDecoder(path);
    return decoder ? decoder->seconds() : 0;
}

// --- effects -------------------------------------------------------------------

int SdlAudioBackend::channelOf(int handle) const {
    // Free slots carry handle -1, so a negative handle would otherwise match one of them.
    if (handle < 0) return -1;
    // An ended effect keeps its handle in the slot until the next sweep, so the mixer is asked
    // too. A paused channel still counts as playing.
    for (int c = 0; c < int(m_channels.size()); ++c)
        if (m_channels[size_t(c)].handle == handle) return Mix_Playing(c) ? c : -1;
    return -1;
}

void SdlAudioBackend::sweep() {
    for (int c = 0; c < int(m_channels.size()); ++c) {
        Channel& ch = m_channels[size_t(c)];
        if (ch.handle < 0) continue;
        // A streamed effect's channel loops silence without end, so it has to be halted here once
        // its stream has finished.
        if (ch.stream && ch.stream->finished() && Mix_Playing(c)) {
            if (!ch.stream->error().empty()) reportOnce(ch.path, "sound", ch.stream->error());
            Mix_HaltChannel(c);
        }
        if (!Mix_Playing(c)) ch = Channel{};
    }
}

int SdlAudioBackend::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                                float volume) {
    // SDL_mixer plays at the file's own pitch; the game asks for 1.0 throughout.
    sweep();
    if (m_undecodable.count(path)) return -1;
    std::shared_ptr<Decoded> sound = m_cache.find(path);
    std::shared_ptr<SoundStream> stream;
    if (!sound) {
        std::unique_ptr<SoundDecoder> decoder = openDecoder(path);
        if (!decoder) return -1;
        // By the length the header gives, 1.0 s is still decoded whole and 1.2 s is streamed.
        if (decoder->seconds() > kStreamAboveSeconds) {
            stream = std::make_shared<SoundStream>(std::move(decoder), loop, m_device);
        } else if (!(sound = decodeWhole(path, *decoder))) {
            return -1;
        }
    }
    // The silence repeats forever whether or not the effect loops; looping a streamed effect is
    // left to the SoundStream.
    const int channel =
        stream ? Mix_PlayChannel(-1, m_silence, -1) : Mix_PlayChannel(-1, sound->chunk, loop ? -1 : 0);
    if (channel < 0) return -1;  // every channel busy: silence
    if (stream) {
        // The mixer gets a bare pointer; the shared_ptr stored in the channel's slot below keeps
        // the stream alive while the callback uses it.
        if (!Mix_RegisterEffect(channel, fillFromStream, streamLetGo, stream.get())) {
            Mix_HaltChannel(channel);
            reportOnce(path, "sound", Mix_GetError());
            return -1;
        }
        m_worker->add(stream);
    }
    Mix_Volume(channel, mixVolume(volume));
    if (pan != 0) {
        // Panning only lowers the far side: 0.5 gives left 128 and right 255, -1 gives left 255
        // and right 0.
        float p = std::clamp(pan, -1.0f, 1.0f);
        Mix_SetPanning(channel, uint8_t(std::lround(255 * std::min(1.0f, 1 - p))),
                       uint8_t(std::lround(255 * std::min(1.0f, 1 + p))));
    } else {
        Mix_SetPanning(channel, 255, 255);
    }
    if (channel >= int(m_channels.size())) m_channels.resize(size_t(channel) + 1);
    const int handle = m_nextHandle++;
    // An effect that ended after the sweep may still hold this slot; overwriting it drops its
    // sound and makes its handle stale.
    m_channels[size_t(channel)] = Channel{handle, path, std::move(sound), std::move(stream)};
    return handle;
}

void SdlAudioBackend::stopEffect(int handle) {
    int c = channelOf(handle);
    // SDL_mixer takes channel -1 to mean every channel, so a stale handle must not get through,
    // here or in the calls below.
    if (c < 0) return;
    Mix_HaltChannel(c);
    m_channels[size_t(c)] = Channel{};
}

void SdlAudioBackend::pauseEffect(int handle) {
    int c = channelOf(handle);
    if (c >= 0) Mix_Pause(c);
}

void SdlAudioBackend::resumeEffect(int handle) {
    int c = channelOf(handle);
    if (c >= 0) Mix_Resume(c);
}

void SdlAudioBackend::setEffectVolume(int handle, float volume) {
    int c = channelOf(handle);
    if (c >= 0) Mix_Volume(c, mixVolume(volume));
}

bool SdlAudioBackend::isEffectPlaying(int handle) const {
    const int c = channelOf(handle);
    if (c < 0) return false;
    const std::shared_ptr<SoundStream>& stream = m_channels[size_t(c)].stream;
    // The channel goes on looping silence after its stream ends, so the mixer's answer alone would
    // keep a finished effect playing until the next sweep.
    return !stream || !stream->finished();
}

double SdlAudioBackend::effectPosition(int handle) const {
    const int c = channelOf(handle);
    if (c < 0 || !m_channels[size_t(c)].stream) return -1;
    return m_channels[size_t(c)].stream->secondsPlayed();
}

bool SdlAudioBackend::isStreamed(int handle) const {
    const int c = channelOf(handle);
    return c >= 0 && m_channels[size_t(c)].stream != nullptr;
}

}  // namespace desktop
