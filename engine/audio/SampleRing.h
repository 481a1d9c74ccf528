#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage {

// Bytes of sound passed from one writer thread (a decoder) to one reader
// thread (the sound device's callback) without a lock: each side owns its own
// count and only reads the other's.
class SampleRing {
public:
    // Holds at least `capacity` bytes (rounded up to a power of two).
    explicit SampleRing(size_t capacity);

    // Copies in as much of `data` as there is room for; the bytes copied.
    size_t write(const uint8_t* data, size_t size);
    // Copies out up to `size` bytes, oldest first; the bytes copied.
    size_t read(uint8_t* out, size_t size);

    size_t readable() const;
    size_t writable() const;
    size_t capacity() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_mask;
    std::atomic<size_t> m_written{0};  // bytes ever written (the writer's)
    std::atomic<size_t> m_read{0};     // bytes ever read (the reader's)
};

}  // namespace stage
