// Two copies of the game on one store, a store that cannot take a write for
// a while, and stored numbers that do not fit the type they are read as.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/io/UserDefault.h"
#include "tests/engine/StoreFixture.h"

using namespace stage;

namespace {

class StoreSharingTest : public StoreFixture {
protected:
    // Runs `body` in a child process on the test's store; its exit code.
    int inChild(const std::function<int(UserDefault&)>& body) {
        store().close();
        pid_t child = ::fork();
        if (child == 0) {
            UserDefault::setStorePath(m_path);
            ::_exit(body(UserDefault::instance()));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    }

    int errorLines(const std::string& text) const {
        int n = 0;
        for (const LogEvent& e : EventLog::instance().events())
            if (e.kind == "error" && e.detail.find(text) != std::string::npos) ++n;
        return n;
    }

    // Writes a value as the store's own table holds it, with any kind and value.
    void storeRaw(const std::string& key, int kind, const std::string& sqlValue) {
        store().close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
        const std::string sql =
            "CREATE TABLE IF NOT EXISTS store (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
            "INSERT OR REPLACE INTO store VALUES ('" +
            key + "', " + std::to_string(kind) + ", " + sqlValue + ");";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
};

// One copy keeps reading, as the weekly screen does, while the other
// completes activities and flushes; then the reader writes too. Reads used to
// hold a transaction open until the next flush, so the writer's commits
// failed as "database is locked" and its record was lost at exit.
TEST_F(StoreSharingTest, TwoInstancesOnOneStoreBothWritingLoseNothing) {
    store().setIntegerForKey("Monday1", 1);
    store().close();
    int go[2], done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(done), 0);
    constexpr int kRounds = 30;

    pid_t reader = ::fork();
    if (reader == 0) {
        ::close(go[0]);
        ::close(done[1]);
        UserDefault::setStorePath(m_path);
        UserDefault& s = UserDefault::instance();
        s.getIntegerForKey("Monday1");
        char byte = 1;
        if (::write(go[1], &byte, 1) != 1) ::_exit(3);
        // Reads until the writer is done, a few writes of its own among them.
        for (int i = 0; ::read(done[0], &byte, 1) != 0; ++i) {
            for (int k = 1; k <= 20; ++k) s.getIntegerForKey("Monday" + std::to_string(k));
            s.setIntegerForKey("Reader" + std::to_string(i % 5), i);
        }
        s.setIntegerForKey("ReaderLast", 1);
        s.close();
        ::_exit(0);
    }
    ::close(go[1]);
    ::close(done[0]);
    char byte = 0;
    ASSERT_EQ(::read(go[0], &byte, 1), 1);

    pid_t writer = ::fork();
    if (writer == 0) {
        UserDefault::setStorePath(m_path);
        UserDefault& s = UserDefault::instance();
        for (int i = 1; i <= kRounds; ++i) {
            s.setIntegerForKey("Wednesday" + std::to_string(i), i);
            s.flush();
            if (::write(done[1], &byte, 1) != 1) ::_exit(3);
        }
        s.close();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(done[1]);
    ::waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(go[0]);

    reopen();
    for (int i = 1; i <= kRounds; ++i)
        EXPECT_EQ(store().getIntegerForKey("Wednesday" + std::to_string(i)), i);
    EXPECT_EQ(store().getIntegerForKey("ReaderLast"), 1);
    EXPECT_EQ(store().getIntegerForKey("Monday1"), 1);
}

// A file-size limit stands for a full disk: the flush cannot commit, says so
// once however often it is tried, keeps every value (reads still see them),
// and commits them all once there is room again.
TEST_F(StoreSharingTest, AFlushThatCannotCommitKeepsItsValuesAndSaysSoOnce) {
    const std::string big(64 * 1024, 'x');
    const int code = inChild([&](UserDefault& s) {
        s.setStringForKey("Small", "a");
        s.flush();
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        rlimit tight = limit;
        tight.rlim_cur = 16 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &tight);
        s.setStringForKey("Big", big);
        s.setIntegerForKey("Thursday4", 9);
        for (int i = 0; i < 9; ++i) s.flush();

        if (s.getIntegerForKey("Thursday4") != 9) return 2;
        int failures = 0;
        for (const LogEvent& e : EventLog::instance().events())
            if (e.kind == "error" && e.detail.find("flush failed") != std::string::npos) ++failures;
        if (failures != 1) return 10 + failures;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        s.flush();
        return 0;
    });
    ASSERT_EQ(code, 0);
    reopen();
    EXPECT_EQ(store().getStringForKey("Big"), big);
    EXPECT_EQ(store().getIntegerForKey("Thursday4"), 9);
}

// Stored numbers come from a file anyone can edit; a read converts with
// saturation instead of overflowing (which the sanitizers report).
TEST_F(StoreSharingTest, NumbersOutsideTheReadTypeSaturate) {
    struct Case {
        int kind;  // 1 bool, 2 integer, 3 float, 4 string
        const char* value;
        int asInt;
        float asFloat;
    };
    const Case cases[] = {
        {3, "1e30", INT_MAX, 1e30f},
        {3, "-1e30", INT_MIN, -1e30f},
        {3, "1e300", INT_MAX, FLT_MAX},
        {3, "-1e300", INT_MIN, -FLT_MAX},
        {3, "9e999", INT_MAX, HUGE_VALF},
        {2, "1099511627776", INT_MAX, 1099511627776.0f},
        {2, "-9223372036854775808", INT_MIN, -9223372036854775808.0f},
        {4, "'99999999999999999999999'", INT_MAX, 1e23f},
        {4, "'-1e400'", -1, -HUGE_VALF},
        {4, "'1e300'", 1, FLT_MAX},
        {3, "2147483000.5", 2147483000, 2147483000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value));
        storeRaw("CurrentWeek", c.kind, c.value);
        reopen();
        EXPECT_EQ(store().getIntegerForKey("CurrentWeek"), c.asInt);
        EXPECT_FLOAT_EQ(store().getFloatForKey("CurrentWeek"), c.asFloat);
    }
}

}  // namespace
