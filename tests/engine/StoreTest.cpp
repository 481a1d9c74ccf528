/*
 * Checks a key-value store kept in an SQLite file, from typed reads and writes to what survives a
 * close, a reopen or a killed process. The tests reach the store through the fixture's store() and
 * look at the file itself through m_path. The usual path is to write, flush, reopen and read back,
 * so that the values have to come from the file. The last tests put other content at m_path first
 * and check whether the store uses that file or moves it to a numbered ".corrupt-" name. Tests
 * that replace the file close the store beforehand.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/EventLog.h"
#include "engine/io/UserDefault.h"
#include "tests/engine/StoreFixture.h"

using namespace stage;
namespace fs = std::filesystem;

namespace {

using StoreTest = StoreFixture;

// A missing key gives false, zero or an empty string, unless the caller passes a default of its
// own, as with the 7 for CurrentWeek.
TEST_F(StoreTest, AbsentKeysReadAsTheirTypesDefault) {
    EXPECT_FALSE(store().getBoolForKey("isGameLaunchFirstTime"));
    EXPECT_EQ(store().getIntegerForKey("Monday1"), 0);
    EXPECT_EQ(store().getFloatForKey("Scale_Ratio"), 0.0f);
    EXPECT_EQ(store().getStringForKey("1000"), "");
    EXPECT_EQ(store().getIntegerForKey("CurrentWeek", 7), 7);
    // Monday1 was read above; reading an absent key must not create it.
    EXPECT_FALSE(store().hasKey("Monday1"));
}

TEST_F(StoreTest, TypedValuesRoundTripAcrossReopen) {
    store().setBoolForKey("isResetUserInMain", true);
    store().setIntegerForKey("Tuesday2", 17);
    store().setIntegerForKey("SpineResetData", -1000);
    // 0.91 has no exact binary form and the check after the reopen is for equality, so the file
    // must give back the very same float, not a rounded one.
    store().setFloatForKey("Scale_Ratio", 0.91f);
    store().setStringForKey("1000", "Kiroan");
    store().setStringForKey("empty", "");
    store().flush();
    reopen();
    EXPECT_TRUE(store().getBoolForKey("isResetUserInMain"));
    EXPECT_EQ(store().getIntegerForKey("Tuesday2"), 17);
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), -1000);
    EXPECT_EQ(store().getFloatForKey("Scale_Ratio"), 0.91f);
    EXPECT_EQ(store().getStringForKey("1000"), "Kiroan");
    EXPECT_TRUE(store().hasKey("empty"));
    EXPECT_EQ(store().getStringForKey("empty", "x"), "");
}

// Nothing is flushed here, so each read has to see writes that are still pending. A key holds one
// value whatever its type: after 3 and then 12, storing false replaces the number and reads back
// as the integer 0. A delete is seen just as early.
TEST_F(StoreTest, LaterWritesOverwriteAndReadBackBeforeAFlush) {
    store().setIntegerForKey("Monday5", 3);
    store().setIntegerForKey("Monday5", 12);
    EXPECT_EQ(store().getIntegerForKey("Monday5"), 12);
    store().setBoolForKey("Monday5", false);
    EXPECT_EQ(store().getIntegerForKey("Monday5"), 0);
    store().deleteValueForKey("Monday5");
    EXPECT_FALSE(store().hasKey("Monday5"));
}

// Keys and values go in as data, never as part of the SQL or of a format string. The six keys get
// the numbers 1 to 6, so two keys that were cut or merged into one would show up as a wrong
// number.
TEST_F(StoreTest, KeysAndValuesWithQuotesAndSemicolonsAreStoredLiterally) {
    const std::string keys[] = {"it's", "a\"b", "x'; DROP TABLE store; --", "%s%d", "", "Ünïcode ✓"};
    int n = 0;
    for (const std::string& k : keys) store().setIntegerForKey(k, ++n);
    store().setStringForKey("value", "'); DELETE FROM store; --");
    store().flush();
    reopen();
    // Counting starts again so that each key meets the number it was given in the first loop.
    n = 0;
    for (const std::string& k : keys) EXPECT_EQ(store().getIntegerForKey(k), ++n) << k;
    EXPECT_EQ(store().getStringForKey("value"), "'); DELETE FROM store; --");
    // A key "it's" that ended at its quote would have been stored as "it".
    EXPECT_FALSE(store().hasKey("it"));
}

// Each set call logs one event at once, without waiting for a flush: the key as the name and the
// value as text, so 20 gives "20", true gives "true" and 1.0f gives "1". The count of three relies
// on the log being empty when the test starts.
TEST_F(StoreTest, EveryWriteIsInTheEventLog) {
    store().setIntegerForKey("Sunday43", 20);
    store().setBoolForKey("isGameLaunchFirstTime", true);
    store().setFloatForKey("AdScaleRatio", 1.0f);
    const auto& ev = EventLog::instance().events();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, "store");
    EXPECT_EQ(ev[0].name, "Sunday43");
    EXPECT_EQ(ev[0].detail, "20");
    EXPECT_EQ(ev[1].detail, "true");
    EXPECT_EQ(ev[2].detail, "1");
}

// close() has to write out what is pending. The store is then used again with no reopen() in
// between, so the first access after a close must open the file by itself.
TEST_F(StoreTest, ACleanCloseKeepsUnflushedWrites) {
    store().setIntegerForKey("CurrentWeek", 12);
    store().close();
    EXPECT_EQ(store().getIntegerForKey("CurrentWeek"), 12);
}

// A child writes, flushes and reports each flushed value through a pipe, and
// is killed at an arbitrary moment; everything it reported must be there.
TEST_F(StoreTest, AProcessKilledMidWayLosesNothingItFlushed) {
    // An SQLite connection must not be carried across a fork, so the parent closes its own first
    // and the child opens a new one.
    store().close();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        UserDefault::setStorePath(m_path);
        // The loop has no end of its own: the child leaves it by the kill or by a failed write to
        // the pipe.
        for (int i = 1;; ++i) {
            UserDefault::instance().setIntegerForKey("Monday" + std::to_string(i), i);
            UserDefault::instance().setIntegerForKey("CurrentWeek", i);
            // The flush comes before the report, so a number in the pipe means that both keys of
            // that round are already in the file.
            UserDefault::instance().flush();
            // _exit skips the exit handlers and the rest of the test run, which the child
            // inherited from the parent.
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            // Left unflushed, so the kill often lands with a write kept.
            UserDefault::instance().setIntegerForKey("pending", i);
        }
    }
    ::close(fds[1]);
    // With the parent's write end closed, the child holds the last one, so the second loop ends
    // when the child is dead and the pipe is empty. If it were still open here, that read would
    // block for good.
    int last = 0, got = 0;
    while (last < 40 && ::read(fds[0], &got, sizeof got) == sizeof got) last = got;
    ::kill(child, SIGKILL);
    // Values flushed after the last one we read may also be there; read what is left.
    while (::read(fds[0], &got, sizeof got) == sizeof got) last = got;
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    // Shows that the child died from the signal and did not leave through its own _exit(1).
    ASSERT_TRUE(WIFSIGNALED(status));

    EventLog::instance().clear();
    reopen();
    for (int i = 1; i <= last; ++i) EXPECT_EQ(store().getIntegerForKey("Monday" + std::to_string(i)), i);
    // The child may have flushed one more round and died before reporting it: with 57 as the last
    // number read, CurrentWeek can be 57 or 58.
    EXPECT_GE(store().getIntegerForKey("CurrentWeek"), last);
    // An interrupted transaction is rolled back, not taken for a broken file.
    EXPECT_FALSE(fs::exists(m_path + ".corrupt-1"));
    EXPECT_FALSE(EventLog::instance().contains("error", "key-value store " + m_path));
}

TEST_F(StoreTest, AFileThatIsNoStoreIsSetAsideAndKept) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The truncated header is given its length, 18, because it contains zero bytes; without it the
    // string would end at the first of them, after 15 characters.
    const Case cases[] = {
        {"text", "this is not a database at all, just some words\n"},
        {"garbage", std::string(4096, '\x7f')},
        {"truncated header", std::string("SQLite format 3\0\x10\x00", 18)},
    };
    // Files set aside earlier stay where they are, so the n-th case must land on suffix n.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().close();
        { std::ofstream(m_path, std::ios::binary) << c.bytes; }
        EventLog::instance().clear();
        reopen();
        store().setIntegerForKey("Friday3", 4);
        store().flush();
        ++n;
        const std::string aside = m_path + ".corrupt-" + std::to_string(n);
        ASSERT_TRUE(fs::exists(aside));
        std::ifstream in(aside, std::ios::binary);
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The old content must be kept byte for byte, not merely moved in part.
        EXPECT_EQ(kept, c.bytes);
        EXPECT_TRUE(EventLog::instance().contains("error", "key-value store " + m_path));
        reopen();
        EXPECT_EQ(store().getIntegerForKey("Friday3"), 4);
        fs::remove(m_path);
    }
}

TEST_F(StoreTest, AnotherSQLiteDatabaseIsUsedButOneWithAForeignStoreTableIsSetAside) {
    store().close();
    // Starts from no file at all, so the CREATE cannot clash with a table left from before. A
    // failed ASSERT in here leaves just the lambda, and the test goes on.
    auto makeDb = [&](const char* sql) {
        fs::remove(m_path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    // A database the host made with tables of its own: the store adds its table beside them.
    makeDb("CREATE TABLE host (a INTEGER); INSERT INTO host VALUES (5);");
    reopen();
    store().setIntegerForKey("Monday1", 2);
    store().close();
    EXPECT_FALSE(fs::exists(m_path + ".corrupt-1"));
    EXPECT_EQ(store().getIntegerForKey("Monday1"), 2);
    store().close();

    // A "store" table that is not ours cannot be read: set aside, fresh store.
    makeDb("CREATE TABLE store (name TEXT, other BLOB);");
    reopen();
    EXPECT_EQ(store().getIntegerForKey("Monday1"), 0);
    // The suffix is 1 because the host's database, in the first half, was not set aside.
    EXPECT_TRUE(fs::exists(m_path + ".corrupt-1"));
}

}  // namespace
