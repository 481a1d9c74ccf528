/*
 * Checks what leaves the engine through Host, using a backend that records calls and addresses
 * instead of carrying them out. Each test starts with a fresh backend and an empty event log,
 * makes its calls, and then looks in both places. A call that goes through shows up in the record
 * and the log; a refused one leaves the record empty and is seen in the log alone.
 */
#include <gtest/gtest.h>

#include "engine/core/EventLog.h"
#include "engine/host/Host.h"
#include "engine/host/RecordingHostBackend.h"

using namespace stage;

namespace {

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is cleared after the reset, so the tests can count events from zero.
        Host::resetForTests();
        EventLog::instance().clear();
    }
    void TearDown() override { Host::resetForTests(); }
    // Fetched anew on each use, because resetForTests may replace the backend; a reference must
    // not be kept across a reset.
    static RecordingHostBackend& rec() { return *Host::recording(); }
};

TEST_F(HostTest, CallsReachTheHostAndTheEventLog) {
    EXPECT_TRUE(Host::callStaticVoidMethod("AppActivity", "hideMore", "()V"));
    EXPECT_TRUE(
        Host::callStaticVoidMethod("Analytics", "sendScreen", "(Ljava/lang/String;)V", "Level Screen"));
    ASSERT_EQ(rec().calls().size(), 2u);
    EXPECT_EQ(rec().calls()[0].className, "AppActivity");
    EXPECT_FALSE(rec().calls()[0].hasArgument);
    EXPECT_EQ(rec().calls()[1].argument, "Level Screen");
    EXPECT_EQ(rec().countCalls("sendScreen"), 1u);

    const auto& ev = EventLog::instance().events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, "host");
    EXPECT_EQ(ev[0].name, "hideMore");
    EXPECT_EQ(ev[1].name, "sendScreen");
    EXPECT_EQ(ev[1].detail, "Level Screen");
}

// The method is taken out of the backend first, so the call returns false and is not recorded. The
// trace carries the tag set for the class, not the class name.
TEST_F(HostTest, AMissingMethodIsLoggedUnderItsClassTag) {
    rec().removeMethod("Analytics", "sendScreen");
    Host::setLogTag("Analytics", "GoogleAnalyticsJni");
    EXPECT_FALSE(Host::callStaticVoidMethod("Analytics", "sendScreen", "(Ljava/lang/String;)V", "Main"));
    EXPECT_TRUE(rec().calls().empty());
    bool traced = false;
    for (const LogEvent& e : EventLog::instance().events())
        traced |= e.kind == "trace" && e.name == "GoogleAnalyticsJni" &&
                  e.detail == "Failed to find static method of sendScreen";
    EXPECT_TRUE(traced);
}

// Class and method stay the same; only signature and argument disagree: a string announced but not
// passed, one passed but not announced, and an int announced with nothing passed.
TEST_F(HostTest, ASignatureThatDoesNotMatchTheArgumentsFindsNoMethod) {
    struct Case {
        const char* signature;
        bool withArgument;
    };
    for (Case c : {Case{"(Ljava/lang/String;)V", false}, Case{"()V", true}, Case{"(I)V", false}}) {
        SCOPED_TRACE(c.signature);
        bool ok = c.withArgument ? Host::callStaticVoidMethod("AppActivity", "adshow", c.signature, "x")
                                 : Host::callStaticVoidMethod("AppActivity", "adshow", c.signature);
        EXPECT_FALSE(ok);
    }
    EXPECT_TRUE(rec().calls().empty());
    EXPECT_TRUE(EventLog::instance().contains("trace", "Host"));
}

TEST_F(HostTest, OpenUrlIsRecordedAndLogged) {
    Host::openURL("https://example.org/privacy");
    ASSERT_EQ(rec().urls().size(), 1u);
    EXPECT_EQ(rec().urls()[0], "https://example.org/privacy");
    EXPECT_TRUE(EventLog::instance().contains("url", "https://example.org/privacy"));
}

TEST_F(HostTest, OnlyHttpsAddressesReachTheHost) {
    // The check takes the text literally: capital letters in the scheme or a leading blank are
    // enough for a refusal.
    for (const char* url : {"http://example.org/privacy", "HTTPS://example.org", "file:///etc/passwd", "",
                            " https://example.org"})
        Host::openURL(url);
    EXPECT_TRUE(rec().urls().empty());
    int refused = 0;
    for (const LogEvent& e : EventLog::instance().events())
        if (e.kind == "error" && e.name == "url") ++refused;
    // One error for each of the five addresses, so none is dropped silently.
    EXPECT_EQ(refused, 5);
}

}  // namespace
