/*
 * Keeps the game's own effect ids and volumes on top of an exchangeable sound backend. A play
 * request gets an id, is logged, has its file resolved and only then reaches the backend;
 * m_effects then ties the id to the backend's handle. Handles can be reused, so entries whose
 * sound has ended are removed by live() or forgetEnded() before a handle is used for a stop,
 * pause, resume or volume change. The two volumes live here, which lets them survive a change of
 * backend.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"

namespace stage {

namespace {
std::string formatVolume(float v) {
    char buf[32];
    // %g drops trailing zeros, so the log shows 1 and 0.5 rather than 1.000000 and 0.500000.
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}
}  // namespace

AudioEngine& AudioEngine::instance() {
    EventLog::instance();  // outlives the engine, which may log while closing
    static AudioEngine engine;
    return engine;
}

// A recording backend is in place from the start, so the other methods can use m_backend without a
// null check.
AudioEngine::AudioEngine() : m_backend(std::make_unique<RecordingAudioBackend>()) {}

float AudioEngine::clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

std::string AudioEngine::resolve(const std::string& file) {
    std::string path = FileUtils::instance().fullPathForFilename(file);
    // insert() reports true only for a name not yet in the set, which limits the log line to the
    // first miss. The lookup itself is made on each call.
    if (path.empty() && m_reportedMissing.insert(file).second)
        logError("sound " + (file.empty() ? std::string("(no name)") : file), "not found; playing silence");
    return path;
}

// --- music -------------------------------------------------------------------------

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    EventLog::instance().append("music", file, loop ? "play loop" : "play");
    // The name is kept after a stop or a failed lookup, because the later stop, pause and resume
    // entries are logged under it.
    m_musicFile = file;
    std::string path = resolve(file);
    if (path.empty()) {
        // The game asked for other music: the old one stops even if the new one is missing.
        m_backend->stopMusic();
        return;
    }
    m_backend->playMusic(path, loop, m_musicVolume);
}

void AudioEngine::stopBackgroundMusic() {
    EventLog::instance().append("music", m_musicFile, "stop");
    m_backend->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    EventLog::instance().append("music", m_musicFile, "pause");
    m_backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    EventLog::instance().append("music", m_musicFile, "resume");
    m_backend->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return m_backend->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clamp01(volume);
    EventLog::instance().append("volume", "music", formatVolume(m_musicVolume));
    m_backend->setMusicVolume(m_musicVolume);
}

// --- effects -----------------------------------------------------------------------

// Drops effects that ran out, so their backend handles may be reused.
void AudioEngine::forgetEnded() {
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        if (it->second.handle < 0 || !m_backend->isEffectPlaying(it->second.handle))
            it = m_effects.erase(it);
        else
            ++it;
    }
}

// Returns the entry of an effect that still plays or is paused, else nullptr. It erases an ended
// entry on the way, and the pointer it returns is valid only until that entry is erased.
AudioEngine::Effect* AudioEngine::live(unsigned id) {
    auto it = m_effects.find(id);
    if (it == m_effects.end()) return nullptr;
    if (it->second.handle < 0 || !m_backend->isEffectPlaying(it->second.handle)) {
        m_effects.erase(it);
        return nullptr;
    }
    return &it->second;
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const unsigned id = startEffect(file, loop, pitch, pan, gain);
    // The observer hears of silent effects too, since an id is given out even when the file is
    // missing or the backend refuses to play.
    if (m_observer) m_observer(id, file);
    return id;
}

float AudioEngine::effectSeconds(unsigned id) {
    Effect* e = live(id);
    if (!e) return 0;
    const std::string path = resolve(e->file);
    return path.empty() ? 0 : m_backend->soundSeconds(path);
}

unsigned AudioEngine::startEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // The id is taken before the file lookup, so a missing file uses one up as well.
    const unsigned id = m_nextId++;
    EventLog::instance().append("sound", file, "play " + std::to_string(id) + (loop ? " loop" : ""));
    std::string path = resolve(file);
    // A silent effect gets no entry in m_effects; later calls with its id find nothing and do
    // nothing.
    if (path.empty()) return id;

    forgetEnded();
    gain = clamp01(gain);
    // A gain of 0.5 under an effects volume of 0.5 reaches the backend as 0.25.
    int handle =
        m_backend->playEffect(path, loop, pitch, std::clamp(pan, -1.0f, 1.0f), gain * m_effectsVolume);
    if (handle < 0) return id;
    // A handle the backend hands out again belongs to the new effect only.
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        if (it->second.handle == handle)
            it = m_effects.erase(it);
        else
            ++it;
    }
    // The gain is stored without the global volume, so setEffectsVolume() can work out the product
    // afresh.
    m_effects[id] = Effect{handle, file, gain, loop, false};
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    Effect* e = live(id);
    if (!e) return;
    // Logged before the erase below, which destroys the entry that e points to.
    EventLog::instance().append("sound", e->file, "stop " + std::to_string(id));
    m_backend->stopEffect(e->handle);
    m_effects.erase(id);
}

void AudioEngine::stopAllEffects() {
    // Ended effects go first, so that no stop is logged for a sound that already ran out.
    forgetEnded();
    for (auto& [id, e] : m_effects) {
        EventLog::instance().append("sound", e.file, "stop " + std::to_string(id));
        m_backend->stopEffect(e.handle);
    }
    m_effects.clear();
}

void AudioEngine::pauseEffect(unsigned id) {
    Effect* e = live(id);
    // A second pause is neither logged nor passed on.
    if (!e || e->paused) return;
    EventLog::instance().append("sound", e->file, "pause " + std::to_string(id));
    m_backend->pauseEffect(e->handle);
    e->paused = true;
}

void AudioEngine::resumeEffect(unsigned id) {
    Effect* e = live(id);
    if (!e || !e->paused) return;
    EventLog::instance().append("sound", e->file, "resume " + std::to_string(id));
    m_backend->resumeEffect(e->handle);
    e->paused = false;
}

std::vector<unsigned> AudioEngine::pauseAllEffects() {
    forgetEnded();
    std::vector<unsigned> paused;
    for (auto& [id, e] : m_effects) {
        // Effects paused earlier are left out of the result, so a caller can later resume just the
        // ones this call paused.
        if (e.paused) continue;
        EventLog::instance().append("sound", e.file, "pause " + std::to_string(id));
        m_backend->pauseEffect(e.handle);
        e.paused = true;
        paused.push_back(id);
    }
    return paused;
}

// Resumes every paused effect, including those paused one by one before pauseAllEffects().
void AudioEngine::resumeAllEffects() {
    forgetEnded();
    for (auto& [id, e] : m_effects) {
        if (!e.paused) continue;
        EventLog::instance().append("sound", e.file, "resume " + std::to_string(id));
        m_backend->resumeEffect(e.handle);
        e.paused = false;
    }
}

void AudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = clamp01(volume);
    EventLog::instance().append("volume", "effects", formatVolume(m_effectsVolume));
    forgetEnded();
    // With a gain of 0.5, a volume of 0 gives 0 and a later volume of 0.8 gives 0.4. Paused
    // effects are updated as well.
    for (auto& [id, e] : m_effects) m_backend->setEffectVolume(e.handle, e.gain * m_effectsVolume);
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    // The const_cast is needed because live() may erase the entry, so even this query can change
    // m_effects.
    return const_cast<AudioEngine*>(this)->live(id) != nullptr;
}

bool AudioEngine::isEffectPaused(unsigned id) const {
    const Effect* e = const_cast<AudioEngine*>(this)->live(id);
    return e && e->paused;
}

std::string AudioEngine::effectFile(unsigned id) const {
    const Effect* e = const_cast<AudioEngine*>(this)->live(id);
    return e ? e->file : std::string();
}

// --- backends ----------------------------------------------------------------------

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // m_backend is null here only when called from resetForTests(), which has already dropped the
    // old one.
    if (m_backend) {
        for (auto& [id, e] : m_effects) m_backend->stopEffect(e.handle);
        m_backend->stopMusic();
    }
    // m_nextId is not reset, so ids from the old backend stay dead and cannot match a new effect.
    m_effects.clear();
    m_backend = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    // A new backend has to be told the music volume; the effects volume reaches it with each
    // effect. Music that was playing is not started again.
    m_backend->setMusicVolume(m_musicVolume);
}

RecordingAudioBackend* AudioEngine::recording() {
    return dynamic_cast<RecordingAudioBackend*>(m_backend.get());
}

void AudioEngine::resetForTests(std::unique_ptr<AudioBackend> backend) {
    AudioEngine& a = instance();
    a.m_effects.clear();
    // With the backend gone, setBackend() below skips its stop calls and only installs the new
    // one.
    a.m_backend.reset();
    a.m_nextId = 1;
    a.m_musicVolume = 1;
    a.m_effectsVolume = 1;
    a.m_musicFile.clear();
    a.m_reportedMissing.clear();
    a.m_observer = nullptr;
    a.setBackend(std::move(backend));
}

}  // namespace stage
