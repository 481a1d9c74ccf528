/*
 * Checks both directions of the bridge between the game and its host. Outgoing calls land in the
 * fixture's recording host and are compared by class, method, signature and argument. Incoming
 * AndroidJNI functions are called directly, as the host would call them, and judged by the globals
 * they write, the director's state or the calls they send back. The recorded list is shared within
 * a test, so it is cleared between calls that have to be judged one by one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/AndroidJNI.h"
#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/demoClass.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "tests/app/GameFixture.h"

using namespace stage;

namespace {
class HostBridge : public GameFixture {};
}  // namespace

TEST_F(HostBridge, EveryCallNamesItsHostClassMethodAndSignature) {
    struct Case {
        std::function<void()> call;
        std::string className, method, signature, argument;
    };
    // JNI descriptors: the first takes nothing and the second takes one Java String, and both
    // return void.
    const std::string noArgs = "()V", oneString = "(Ljava/lang/String;)V";
    // The popup's flag is not passed on: true and false each select a different host method, which
    // is why both rows expect no argument.
    const std::vector<Case> cases = {
        {[] { demoClass::VEKPromotion_ShowHomeScreenPopup(true); }, "AppActivity", "mainScreenTrue", noArgs,
         ""},
        {[] { demoClass::VEKPromotion_ShowHomeScreenPopup(false); }, "AppActivity", "mainScreenFalse", noArgs,
         ""},
        {[] { demoClass::VEKPromotion_ShowMoreButton(); }, "AppActivity", "showMore", noArgs, ""},
        {[] { demoClass::VEKPromotion_HideMoreButton(); }, "AppActivity", "hideMore", noArgs, ""},
        {[] { demoClass::ShowFullScreenAd(); }, "VEKActivity", "showInterstitialAd", noArgs, ""},
        {[] { demoClass::Show_Banner(); }, "AppActivity", "adshow", noArgs, ""},
        {[] { demoClass::Hide_Banner(); }, "AppActivity", "adhide", noArgs, ""},
        {[] { demoClass::MoreAppBTNOnClickListener(true); }, "AppActivity", "MoreAppBTNOnClickListenerF",
         noArgs, ""},
        {[] { demoClass::getInstance(); }, "AppActivity", "getInstance", noArgs, ""},
        {[] { GoogleAnalytics::sendScreen("Nuvelorima : SayPrayer"); }, "GoogleAnalytics", "sendScreen",
         oneString, "Nuvelorima : SayPrayer"},
        {[] { GoogleAnalytics::setTrackerWithTrackingId("UA-1"); }, "GoogleAnalytics",
         "setTrackerWithTrackingId", oneString, "UA-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        host().clear();
        c.call();
        // Exactly one record is asserted first because the next line indexes it, and a stray
        // second call fails here too.
        ASSERT_EQ(host().calls().size(), 1u);
        const auto& call = host().calls()[0];
        EXPECT_EQ(call.className, c.className);
        EXPECT_EQ(call.methodName, c.method);
        EXPECT_EQ(call.signature, c.signature);
        // Whether an argument is expected follows from the signature, so a row cannot contradict
        // itself.
        EXPECT_EQ(call.hasArgument, c.signature == oneString);
        EXPECT_EQ(call.argument, c.argument);
    }
}

TEST_F(HostBridge, AMissingAnalyticsMethodIsLoggedUnderTheAnalyticsTag) {
    host().removeMethod("GoogleAnalytics", "sendScreen");
    // Emptied so that the event found below can only come from the sendScreen call that follows.
    EventLog::instance().clear();
    GoogleAnalytics::sendScreen("Nuvelorima : BathView");
    bool found = false;
    for (const LogEvent& e : EventLog::instance().events())
        found |= e.kind == "trace" && e.name == "GoogleAnalyticsJni" &&
                 e.detail == "Failed to find static method of sendScreen";
    EXPECT_TRUE(found);
}

TEST_F(HostBridge, ExportsStoreWhatTheHostSends) {
    AndroidJNI::getMorePath("/data/promo/more.png");
    AndroidJNI::isMoreAppShowFromService(true);
    AndroidJNI::isshowFullAdAtLevelScreenFromService(true);
    AndroidJNI::FullAdClosedCallback(true);
    AndroidJNI::getMoreAppImgPath({"a.png", "b.png"}, {"com.a", "com.b"});
    AndroidJNI::getMoreAppBtnImgPath({"btn.png"}, {"com.btn"});
    // Unsorted on purpose of the check below: a sorted or reordered copy would not equal 3, 1, 4.
    AndroidJNI::getMoreAppExtras({3, 1, 4});
    AndroidJNI::InternetTrueCallback();
    AndroidJNI::InternetFalseCallback();
    AndroidJNI::SignInSuccessfully();
    AndroidJNI::SignOutSuccessfully();

    EXPECT_EQ(MoreAppPath, "/data/promo/more.png");
    EXPECT_TRUE(isMoreAppShowFromService);
    EXPECT_TRUE(isshowFullAdAtLevelScreenFromService);
    EXPECT_TRUE(isFullAdClosed);
    EXPECT_EQ(MoreAppImgPaths, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(MoreAppImgLinks, (std::vector<std::string>{"com.a", "com.b"}));
    EXPECT_EQ(MoreAppBtnImgPaths, std::vector<std::string>{"btn.png"});
    EXPECT_EQ(MoreAppBtnImgLinks, std::vector<std::string>{"com.btn"});
    EXPECT_EQ(MoreAppExtras, (std::vector<int>{3, 1, 4}));
    // None of the eleven functions called above may call the host back. For the internet and
    // sign-in callbacks this is the only check made.
    EXPECT_TRUE(host().calls().empty());

    // Sending false after true shows that the argument itself is stored, not merely that a call
    // sets the flag.
    AndroidJNI::isMoreAppShowFromService(false);
    AndroidJNI::isshowFullAdAtLevelScreenFromService(false);
    EXPECT_FALSE(isMoreAppShowFromService);
    EXPECT_FALSE(isshowFullAdAtLevelScreenFromService);
}

TEST_F(HostBridge, PauseAndResumeViewDriveTheDirector) {
    AndroidJNI::PauseView();
    EXPECT_TRUE(director()->isPaused());
    AndroidJNI::ResumeView();
    EXPECT_FALSE(director()->isPaused());
}

TEST_F(HostBridge, ScaleMyViewCallsBackOnlyBeforeAnySceneRuns) {
    AndroidJNI::ScaleMyView("1080x1920");
    ASSERT_EQ(host().calls().size(), 1u);
    EXPECT_EQ(host().calls()[0].className, "AndroidJNI");
    EXPECT_EQ(host().calls()[0].methodName, "taskbarRemoveCallback");
    EXPECT_EQ(host().calls()[0].signature, "()V");

    // Once a scene has been run, the same call with the same text must leave the host's record
    // empty.
    runScene(Scene::create());
    host().clear();
    AndroidJNI::ScaleMyView("1080x1920");
    EXPECT_TRUE(host().calls().empty());
}
