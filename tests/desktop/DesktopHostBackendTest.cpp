/*
 * Checks how the desktop host passes addresses to the browser and starts other programs. A fake
 * xdg-open put first on PATH records its argument, so openURL is judged by what reached a real
 * child process, and no browser opens. Refused addresses are counted in the event log, which the
 * whole process shares. Standard error is captured round the host calls, in one test to be checked
 * and in the others to keep the output quiet.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "desktop/DesktopHostBackend.h"
#include "engine/core/EventLog.h"

namespace fs = std::filesystem;

namespace {

// A stand-in xdg-open first on PATH that writes down the one argument it got
// (into a file renamed into place, so a reader never sees it half written).
class FakeBrowser {
public:
    FakeBrowser() {
        m_dir = fs::temp_directory_path() / ("nuvelorima-xdg-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        std::ofstream(m_dir / "xdg-open")
            << "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > \"$0.part\" && mv \"$0.part\" \"$0.seen\"\n";
        // Without the execute permission a PATH search would pass over the script and go on to a
        // real xdg-open.
        fs::permissions(m_dir / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        setenv("PATH", (m_dir.string() + ":" + m_oldPath).c_str(), 1);
    }
    ~FakeBrowser() {
        setenv("PATH", m_oldPath.c_str(), 1);
        fs::remove_all(m_dir);
    }
    // What it was given, once it has run (empty if it did not within the wait;
    // the wait is long because a loaded machine may take seconds to start it).
    std::string seen(int waitMs = 10000) const {
        // Looks every 10 ms, so the default wait is at most 1000 rounds. If the file never
        // appears, the stream does not open and the result is an empty string.
        for (int i = 0; i < waitMs / 10 && !fs::exists(m_dir / "xdg-open.seen"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(m_dir / "xdg-open.seen");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    fs::path m_dir;
    std::string m_oldPath;
};

}  // namespace

TEST(DesktopHostBackend, AnAddressReachesTheBrowserAsOneArgumentWithNoShellBetween) {
    FakeBrowser browser;
    desktop::DesktopHostBackend host;
    ::testing::internal::CaptureStderr();
    host.openURL("https://example.org/privacy?a=1;touch${IFS}owned&b='2'");
    ::testing::internal::GetCapturedStderr();
    // The part before the bar is the first argument and the 1 after it the argument count. A shell
    // in between would have cut the address at the semicolon and expanded ${IFS}.
    EXPECT_EQ(browser.seen(), "https://example.org/privacy?a=1;touch${IFS}owned&b='2'|1");
}

TEST(DesktopHostBackend, OnlyWebAddressesAreOpened) {
    FakeBrowser browser;
    desktop::DesktopHostBackend host;
    // The log outlives single tests, so it is emptied for the count below to start from zero.
    stage::EventLog::instance().clear();
    ::testing::internal::CaptureStderr();
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "", "http://example.org"})
        host.openURL(url);
    ::testing::internal::GetCapturedStderr();
    int refused = 0;
    for (const stage::LogEvent& e : stage::EventLog::instance().events())
        if (e.kind == "error" && e.name == "url") ++refused;
    // All five are refused, the empty address and the plain http one included.
    EXPECT_EQ(refused, 5);
    // Nothing is expected to arrive, so a tenth of a second is waited instead of the full ten.
    EXPECT_EQ(browser.seen(100), "");
}

TEST(DesktopHostBackend, HostCallsAreAcceptedAndProgramsThatAreMissingAreNotStarted) {
    desktop::DesktopHostBackend host;
    std::string argument = "Level Screen";
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(
        host.callStaticVoidMethod("GoogleAnalyticsJni", "sendScreen", "(Ljava/lang/String;)V", &argument));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("GoogleAnalyticsJni.sendScreen"),
              std::string::npos);

    // A started program's process id belongs to the caller, who has to reap it with waitpid; a
    // status of 0 means that it exited normally with code 0. A program that cannot be found gives
    // -1 to the caller.
    pid_t ok = desktop::spawnProgram("true", "x");
    ASSERT_GT(ok, 0);
    int status = -1;
    EXPECT_EQ(waitpid(ok, &status, 0), ok);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(desktop::spawnProgram("/no/such/program", "x"), -1);
}
