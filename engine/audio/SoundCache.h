#pragma once
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace stage {

// Decoded sounds kept for their next play, bounded by their bytes: putting one
// in drops the least recently played until the rest fit the bound. A sound
// larger than the whole bound is not kept. Values are shared, so a sound that
// leaves the cache lives on while something still holds it (a channel playing
// it) and is freed when that lets go.
template <class Sound>
class SoundCache {
public:
    explicit SoundCache(size_t maxBytes) : m_maxBytes(maxBytes) {}

    // The sound, now the most recently played; nullptr when it is not kept.
    std::shared_ptr<Sound> find(const std::string& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return nullptr;
        m_order.splice(m_order.begin(), m_order, it->second);
        return it->second->sound;
    }

    void put(const std::string& key, std::shared_ptr<Sound> sound, size_t bytes) {
        erase(key);
        if (bytes > m_maxBytes) return;
        m_order.push_front(Entry{key, std::move(sound), bytes});
        m_index[key] = m_order.begin();
        m_bytes += bytes;
        trim();
    }

    void erase(const std::string& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return;
        m_bytes -= it->second->bytes;
        m_order.erase(it->second);
        m_index.erase(it);
    }

    void setMaxBytes(size_t maxBytes) {
        m_maxBytes = maxBytes;
        trim();
    }

    void clear() {
        m_order.clear();
        m_index.clear();
        m_bytes = 0;
    }

    bool contains(const std::string& key) const { return m_index.count(key) != 0; }
    size_t bytes() const { return m_bytes; }
    size_t maxBytes() const { return m_maxBytes; }
    size_t size() const { return m_order.size(); }
    // Sounds dropped to make room, since the cache was made.
    size_t evictions() const { return m_evictions; }

private:
    struct Entry {
        std::string key;
        std::shared_ptr<Sound> sound;
        size_t bytes = 0;
    };

    void trim() {
        while (m_bytes > m_maxBytes && !m_order.empty()) {
            m_bytes -= m_order.back().bytes;
            m_index.erase(m_order.back().key);
            m_order.pop_back();
            ++m_evictions;
        }
    }

    size_t m_maxBytes;
    size_t m_bytes = 0;
    size_t m_evictions = 0;
    std::list<Entry> m_order;  // most recently played first
    std::unordered_map<std::string, typename std::list<Entry>::iterator> m_index;
};

}  // namespace stage
