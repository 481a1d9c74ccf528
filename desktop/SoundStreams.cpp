/*
 * Plays long sounds while they are being decoded. One worker thread moves decoded pieces into each
 * stream's ring, and the device's callback takes them out through fill(). The worker sets
 * m_decoded after its last write, and the device thread sets m_drained once it then finds the ring
 * empty. The worker lets go of a stream when it is released or decoded to its end.
 */
#include "desktop/SoundStreams.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace desktop {

namespace {
// About three quarters of a second decoded ahead (at 44.1 kHz stereo, 16 bits).
constexpr size_t kRingBytes = 128 * 1024;
constexpr size_t kPieceBytes = 16 * 1024;
// The worker's round: well inside what the ring holds.
constexpr auto kRound = std::chrono::milliseconds(20);
}  // namespace

SoundStream::SoundStream(std::unique_ptr<SoundDecoder> decoder, bool loop, const DeviceFormat& device)
    : m_decoder(std::move(decoder)), m_loop(loop), m_device(device), m_ring(kRingBytes) {}

void SoundStream::fill(uint8_t* out, size_t size) {
    const size_t n = m_ring.read(out, size);
    // The device plays signed samples (SDL_mixer's default format): silence is zero.
    if (n < size) std::memset(out + n, 0, size - n);
    m_played.fetch_add(n, std::memory_order_relaxed);
    // The ring is looked at again after m_decoded is seen: the worker may have written its last
    // piece since the read above, and then the sound is not finished yet.
    if (n < size && m_decoded.load(std::memory_order_acquire))
        m_drained.store(m_ring.readable() == 0, std::memory_order_release);
}

bool SoundStream::decodeAhead() {
    if (m_decoded.load(std::memory_order_relaxed)) return false;
    uint8_t piece[kPieceBytes];
    // Waits for room for a whole piece, so whatever the decoder returns fits in the ring.
    while (m_ring.writable() >= sizeof piece) {
        const size_t n = m_decoder->read(piece, sizeof piece, m_loop);
        if (n == 0) {
            m_decoded.store(true, std::memory_order_release);
            return false;
        }
        m_ring.write(piece, n);
    }
    return true;
}

std::string SoundStream::error() const {
    // The decoder belongs to the worker until m_decoded is set, so its error text is not touched
    // before that.
    return m_decoded.load(std::memory_order_acquire) ? m_decoder->error() : std::string();
}

// --- the worker ------------------------------------------------------------------

StreamWorker::StreamWorker() {
    m_thread = std::thread([this] { run(); });
}

StreamWorker::~StreamWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void StreamWorker::add(std::shared_ptr<SoundStream> stream) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_streams.push_back(std::move(stream));
        m_added = true;
    }
    m_wake.notify_all();
}

size_t StreamWorker::active() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_streams.size();
}

void StreamWorker::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        // Decoding works on a copy without the lock, so add() and active() need not wait for it;
        // the shared pointers keep the streams alive meanwhile.
        std::vector<std::shared_ptr<SoundStream>> round = m_streams;
        // Cleared under the same lock as the copy: a stream added during the round sets it again,
        // and the wait below ends at once.
        m_added = false;
        lock.unlock();
        for (const std::shared_ptr<SoundStream>& s : round)
            if (!s->released()) s->decodeAhead();
        lock.lock();
        m_streams.erase(std::remove_if(m_streams.begin(), m_streams.end(),
                                       [](const std::shared_ptr<SoundStream>& s) {
                                           return s->released() || s->decodedToTheEnd();
                                       }),
                        m_streams.end());
        m_wake.wait_for(lock, kRound, [this] { return m_quit || m_added; });
    }
}

}  // namespace desktop
