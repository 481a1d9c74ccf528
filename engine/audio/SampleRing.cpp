/*
 * Moves bytes through a circular buffer with two counts that only go up; their difference is the
 * number of bytes waiting. Each side copies first and then publishes its own count with a release
 * store, which pairs with the other side's acquire load, so bytes are not read before they are
 * written or overwritten before they are read.
 */
#include "engine/audio/SampleRing.h"

#include <algorithm>
#include <cstring>

namespace stage {

namespace {
size_t powerOfTwoAtLeast(size_t n) {
    size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}
}  // namespace

SampleRing::SampleRing(size_t capacity) : m_bytes(powerOfTwoAtLeast(std::max<size_t>(capacity, 1))) {
    m_mask = m_bytes.size() - 1;
}

size_t SampleRing::write(const uint8_t* data, size_t size) {
    const size_t written = m_written.load(std::memory_order_relaxed);
    const size_t read = m_read.load(std::memory_order_acquire);
    const size_t n = std::min(size, m_bytes.size() - (written - read));
    const size_t at = written & m_mask;
    // The copy splits at the buffer's end: with 8 bytes, written 6 and read 2, a write of 5 takes
    // 4, two at index 6 and two at index 0.
    const size_t first = std::min(n, m_bytes.size() - at);
    std::memcpy(m_bytes.data() + at, data, first);
    std::memcpy(m_bytes.data(), data + first, n - first);
    m_written.store(written + n, std::memory_order_release);
    return n;
}

size_t SampleRing::read(uint8_t* out, size_t size) {
    const size_t read = m_read.load(std::memory_order_relaxed);
    const size_t written = m_written.load(std::memory_order_acquire);
    const size_t n = std::min(size, written - read);
    const size_t at = read & m_mask;
    const size_t first = std::min(n, m_bytes.size() - at);
    std::memcpy(out, m_bytes.data() + at, first);
    std::memcpy(out + first, m_bytes.data(), n - first);
    m_read.store(read + n, std::memory_order_release);
    return n;
}

size_t SampleRing::readable() const {
    return m_written.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire);
}

size_t SampleRing::writable() const {
    return m_bytes.size() - readable();
}

}  // namespace stage
