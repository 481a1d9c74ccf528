// The weekly record must survive a child that yanks the power at any moment,
// round after round, and a store file cut short or scribbled over.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "engine/core/EventLog.h"
#include "engine/io/UserDefault.h"
#include "tests/engine/StoreFixture.h"

using namespace stage;
namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 21;  // counters spread over this many day keys

std::string dayKey(int i) {
    return "Day" + std::to_string(i % kKeys);
}
// Long enough that a flush spans several database pages.
std::string note(int i) {
    return std::string(700 + i % 300, char('a' + i % 26));
}

class StoreCrashTest : public StoreFixture {
protected:
    bool anySetAside() const {
        for (const auto& e : fs::directory_iterator(m_dir))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
        return false;
    }
};

// Each round a child counts on from where the store stands, writing a day key,
// a note and the counter, flushing, and reporting the flushed counter through
// a pipe; the parent kills it after a random pause, mid-write or mid-flush.
TEST_F(StoreCrashTest, ManyKillsAtRandomMomentsLoseNothingThatWasFlushed) {
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> pauseMicros(0, 25000);
    std::map<int, int> flushed;  // key index → the highest counter whose flush returned
    int lastFlushed = 0;
    int rounds = 0, killedMidWay = 0;

    for (; rounds < 40; ++rounds) {
        store().close();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            UserDefault::setStorePath(m_path);
            UserDefault& s = UserDefault::instance();
            for (int i = s.getIntegerForKey("Counter") + 1;; ++i) {
                s.setIntegerForKey(dayKey(i), i);
                s.setStringForKey("Note", note(i));
                s.setIntegerForKey("Counter", i);
                s.flush();
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        }
        ::close(fds[1]);
        // Wait for the round's first flush, so that a busy machine still
        // gives every round something to lose, then kill at a random moment.
        int got = 0;
        ASSERT_EQ(::read(fds[0], &got, sizeof got), ssize_t(sizeof got)) << "round " << rounds;
        flushed[got % kKeys] = got;
        lastFlushed = std::max(lastFlushed, got);
        ::usleep(useconds_t(pauseMicros(rng)));
        ::kill(child, SIGKILL);
        while (::read(fds[0], &got, sizeof got) == sizeof got) {
            flushed[got % kKeys] = got;
            lastFlushed = std::max(lastFlushed, got);
        }
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << rounds;
        if (WTERMSIG(status) == SIGKILL) ++killedMidWay;

        EventLog::instance().clear();
        UserDefault::setStorePath(m_path);
        SCOPED_TRACE("round " + std::to_string(rounds));
        // The counter may be ahead of the pipe (a flush that returned just
        // before the kill), never behind it; every key holds its own counter.
        int counter = store().getIntegerForKey("Counter");
        ASSERT_GE(counter, lastFlushed);
        for (const auto& [key, value] : flushed) {
            int stored = store().getIntegerForKey(dayKey(key));
            ASSERT_GE(stored, value) << dayKey(key);
            ASSERT_EQ(stored % kKeys, key) << dayKey(key);
            ASSERT_LE(stored, counter) << dayKey(key);
        }
        if (counter > 0) {
            ASSERT_EQ(store().getStringForKey("Note"), note(counter));
        }
        ASSERT_FALSE(anySetAside()) << "an interrupted write was taken for a broken file";
        ASSERT_FALSE(EventLog::instance().contains("error", "key-value store " + m_path));
        lastFlushed = std::max(lastFlushed, counter);
    }
    EXPECT_EQ(killedMidWay, rounds);
    EXPECT_GE(lastFlushed, rounds) << "a round ended without a flush";
}

// A real store file cut at many lengths, or with its pages overwritten by
// garbage: the store opens, reads and writes without crashing; a file it
// cannot use is set aside (kept, byte for byte) and the fresh store keeps
// what is written to it.
TEST_F(StoreCrashTest, ATruncatedOrScribbledStoreNeverCrashesAndAFreshOneWorks) {
    for (int i = 1; i <= 400; ++i) store().setStringForKey("Key" + std::to_string(i), note(i));
    store().close();
    std::string good;
    {
        std::ifstream in(m_path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(good.size(), 8192u);

    struct Case {
        std::string what;
        std::string bytes;
    };
    std::vector<Case> cases;
    for (size_t cut :
         {size_t(0), size_t(1), size_t(99), size_t(100), size_t(4096), good.size() / 2, good.size() - 1})
        cases.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
    std::mt19937 rng(7);
    for (size_t page : {size_t(0), size_t(1), size_t(2), good.size() / 4096 - 1}) {
        std::string scribbled = good;
        for (size_t b = page * 4096; b < std::min(scribbled.size(), (page + 1) * 4096); ++b)
            scribbled[b] = char(rng() & 0xff);
        cases.push_back({"garbage page " + std::to_string(page), scribbled});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().close();
        for (const auto& e : fs::directory_iterator(m_dir)) fs::remove_all(e.path());
        { std::ofstream(m_path, std::ios::binary | std::ios::trunc) << c.bytes; }
        EventLog::instance().clear();
        UserDefault::setStorePath(m_path);
        // Reads may find the old value or nothing; they must not crash.
        (void)store().getStringForKey("Key1");
        (void)store().getStringForKey("Key400");
        store().setIntegerForKey("Friday3", 4);
        store().flush();
        store().close();
        UserDefault::setStorePath(m_path);
        EXPECT_EQ(store().getIntegerForKey("Friday3"), 4);
        store().close();

        bool setAside = anySetAside();
        if (setAside) {
            std::ifstream in(m_path + ".corrupt-1", std::ios::binary);
            std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(kept, c.bytes) << "the broken file was not kept as it was";
        }
    }
}

}  // namespace
