/*
 * Checks a cache that shares ownership of its sounds and keeps their total size under a byte
 * bound. The sizes are handed to put() by hand, so small numbers decide what stays, and the tests
 * then compare the surviving names, the byte total and the eviction count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundCache.h"

using stage::SoundCache;

namespace {

struct Sound {
    std::string name;
};

std::shared_ptr<Sound> sound(const std::string& name) {
    return std::make_shared<Sound>(Sound{name});
}

// The result follows the order of names, not the order of use in the cache, so the expected lists
// show what survived and nothing about recency.
std::vector<std::string> kept(const SoundCache<Sound>& cache, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (cache.contains(n)) out.push_back(n);
    return out;
}

}  // namespace

TEST(SoundCache, TheLeastRecentlyPlayedGoesFirstAndAPlayRefreshes) {
    SoundCache<Sound> cache(10);
    cache.put("tap", sound("tap"), 4);
    cache.put("pick", sound("pick"), 4);
    ASSERT_TRUE(cache.find("tap"));  // tap played again: pick is now the oldest
    // 4 + 4 + 4 = 12 is over the bound of 10, so one entry must go; without pick the total is 8.
    cache.put("put", sound("put"), 4);
    EXPECT_EQ(kept(cache, {"tap", "pick", "put"}), (std::vector<std::string>{"tap", "put"}));
    EXPECT_EQ(cache.bytes(), 8u);
    EXPECT_EQ(cache.evictions(), 1u);
    EXPECT_EQ(cache.find("pick"), nullptr);

    // A tighter bound drops the oldest until the rest fit.
    cache.setMaxBytes(5);
    // tap was last used before put was added, so it goes first: 8 - 4 = 4 fits in 5.
    EXPECT_EQ(kept(cache, {"tap", "pick", "put"}), (std::vector<std::string>{"put"}));
    EXPECT_EQ(cache.bytes(), 4u);
}

TEST(SoundCache, ASoundLargerThanTheBoundIsNotKeptAndDropsNothing) {
    SoundCache<Sound> cache(10);
    cache.put("tap", sound("tap"), 6);
    // 11 bytes exceed the bound of 10 even in an empty cache, so evicting tap could not make room.
    cache.put("story", sound("story"), 11);
    EXPECT_EQ(kept(cache, {"tap", "story"}), (std::vector<std::string>{"tap"}));
    EXPECT_EQ(cache.bytes(), 6u);
    EXPECT_EQ(cache.evictions(), 0u);
}

TEST(SoundCache, PuttingASoundAgainReplacesItsBytes) {
    SoundCache<Sound> cache(10);
    cache.put("tap", sound("first"), 6);
    cache.put("tap", sound("second"), 3);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.bytes(), 3u);
    EXPECT_EQ(cache.find("tap")->name, "second");
    cache.erase("tap");
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_FALSE(cache.contains("tap"));
}

TEST(SoundCache, ADroppedSoundLivesWhileStillHeldAndIsFreedAfter) {
    SoundCache<Sound> cache(5);
    std::shared_ptr<Sound> playing = sound("tap");
    std::weak_ptr<Sound> watch = playing;
    cache.put("tap", playing, 4);
    // 4 + 4 = 8 is over 5, so tap loses the cache's reference and only playing still owns it.
    cache.put("pick", sound("pick"), 4);
    EXPECT_FALSE(cache.contains("tap"));
    ASSERT_FALSE(watch.expired()) << "a channel still plays it";
    playing.reset();
    EXPECT_TRUE(watch.expired());
}
