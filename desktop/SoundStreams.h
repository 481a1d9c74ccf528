#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/SoundDecoder.h"
#include "engine/audio/SampleRing.h"

namespace desktop {

// A long sound played while it is decoded: the stream worker decodes a little
// ahead into the ring, and the device's callback takes the samples from it for
// the stream's mixer channel. A paused channel takes nothing, so the sound
// goes on where it stopped.
class SoundStream {
public:
    SoundStream(std::unique_ptr<SoundDecoder> decoder, bool loop, const DeviceFormat& device);

    // Device thread: the next `size` bytes of the sound into `out`, silence
    // where the decoding has not caught up (nothing of the sound is skipped).
    void fill(uint8_t* out, size_t size);
    // Worker thread: decodes until the ring is nearly full; false once there is
    // nothing more to decode.
    bool decodeAhead();

    double secondsPlayed() const { return m_device.secondsOf(m_played.load(std::memory_order_relaxed)); }
    // Decoded to its end and all of it played.
    bool finished() const { return m_drained.load(std::memory_order_acquire); }
    // Why the decoding stopped early ("" if it did not); known once finished.
    std::string error() const;
    // Its channel let go of it: the worker drops it.
    void release() { m_released.store(true, std::memory_order_release); }
    bool released() const { return m_released.load(std::memory_order_acquire); }
    bool decodedToTheEnd() const { return m_decoded.load(std::memory_order_acquire); }

private:
    std::unique_ptr<SoundDecoder> m_decoder;  // the worker's alone once playing
    bool m_loop;
    DeviceFormat m_device;
    stage::SampleRing m_ring;
    std::atomic<size_t> m_played{0};
    std::atomic<bool> m_decoded{false}, m_drained{false}, m_released{false};
};

// The thread that keeps every playing stream decoded ahead.
class StreamWorker {
public:
    StreamWorker();
    ~StreamWorker();
    StreamWorker(const StreamWorker&) = delete;
    StreamWorker& operator=(const StreamWorker&) = delete;

    // Decodes the stream's start at once, then keeps it ahead until it is
    // decoded to its end or released.
    void add(std::shared_ptr<SoundStream> stream);
    // Streams it still decodes.
    size_t active() const;

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::shared_ptr<SoundStream>> m_streams;
    bool m_added = false;
    bool m_quit = false;
    std::thread m_thread;  // last: it starts once everything it uses is made
};

}  // namespace desktop
