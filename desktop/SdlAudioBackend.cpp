#include "desktop/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EventLog.h"

namespace desktop {

namespace {

constexpr int kChannels = 32;

int mixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* why) {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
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
        backend->m_ownsAudio = false;
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    backend->m_channelHandle.assign(kChannels, -1);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    for (auto& [path, chunk] : m_chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    if (m_ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::reportOnce(const std::string& path, const char* what) {
    if (!m_reported.insert(std::string(what) + " " + path).second) return;
    stage::logError(std::string(what) + " " + path, std::string("cannot be played: ") + Mix_GetError());
}

// --- music --------------------------------------------------------------------

void SdlAudioBackend::playMusic(const std::string& path, bool loop, float volume) {
    stopMusic();
    m_music = Mix_LoadMUS(path.c_str());
    if (!m_music) {
        reportOnce(path, "music");
        return;
    }
    Mix_VolumeMusic(mixVolume(volume));
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0) reportOnce(path, "music");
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
    return m_music && (Mix_PlayingMusic() || Mix_PausedMusic());
}

// --- effects -------------------------------------------------------------------

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& path) {
    auto it = m_chunks.find(path);
    if (it != m_chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) reportOnce(path, "sound");
    m_chunks[path] = chunk;
    return chunk;
}

float SdlAudioBackend::soundSeconds(const std::string& path) {
    Mix_Chunk* chunk = chunkFor(path);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || Mix_QuerySpec(&frequency, &format, &channels) == 0) return 0;
    const int bytesPerFrame = channels * int(SDL_AUDIO_BITSIZE(format)) / 8;
    if (frequency <= 0 || bytesPerFrame <= 0) return 0;
    return float(chunk->alen) / float(bytesPerFrame) / float(frequency);
}

int SdlAudioBackend::channelOf(int handle) const {
    if (handle < 0) return -1;
    for (int c = 0; c < int(m_channelHandle.size()); ++c)
        if (m_channelHandle[size_t(c)] == handle) return Mix_Playing(c) ? c : -1;
    return -1;
}

int SdlAudioBackend::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                                float volume) {
    // SDL_mixer plays at the file's own pitch; the game asks for 1.0 throughout.
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return -1;  // every channel busy: silence
    Mix_Volume(channel, mixVolume(volume));
    if (pan != 0) {
        float p = std::clamp(pan, -1.0f, 1.0f);
        Mix_SetPanning(channel, uint8_t(std::lround(255 * std::min(1.0f, 1 - p))),
                       uint8_t(std::lround(255 * std::min(1.0f, 1 + p))));
    } else {
        Mix_SetPanning(channel, 255, 255);
    }
    if (channel >= int(m_channelHandle.size())) m_channelHandle.resize(size_t(channel) + 1, -1);
    int handle = m_nextHandle++;
    m_channelHandle[size_t(channel)] = handle;
    return handle;
}

void SdlAudioBackend::stopEffect(int handle) {
    int c = channelOf(handle);
    if (c >= 0) Mix_HaltChannel(c);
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
    return channelOf(handle) >= 0;
}

}  // namespace desktop
