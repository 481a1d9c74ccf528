/*
 * Drives the application's launch, background and foreground paths and checks the stored keys,
 * globals, view, scene and log they leave behind. Tests seed the store, launch on a view of a
 * chosen frame size, then read back either the values or the logged store writes. Table tests call
 * SetUp and TearDown around each case, because a launch changes keys and globals that the next
 * case would inherit. The configuration tests cover parsing, where settings may come from, and
 * which source wins.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameConfig.h"
#include "app/Globals.h"
#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "tests/app/GameFixture.h"

using namespace stage;

namespace {

// The scene factory is a global that outlives a test, so it is cleared on both sides. One test
// installs a lambda holding a reference to its own local, which must not be callable after that
// test ends.
class Launch : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        firstSceneFactory = nullptr;
    }
    void TearDown() override {
        firstSceneFactory = nullptr;
        GameFixture::TearDown();
    }
    // A launch on a device whose host has made a view of this frame size.
    void launchOnFrame(float w, float h) {
        // The view has to be in place before the launch, which reads its frame size. A failed
        // ASSERT here leaves only this helper, so the calling test still runs on to its own
        // checks.
        GLView* view = GLView::create("device");
        view->setFrameSize(w, h);
        director()->setOpenGLView(view);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }
    // Values come back in the order written, duplicates included, so comparing with a one-element
    // list also proves that the key was written just once.
    std::vector<std::string> storeWritesOf(const std::string& key) const {
        std::vector<std::string> values;
        for (const LogEvent& e : EventLog::instance().events())
            if (e.kind == "store" && e.name == key) values.push_back(e.detail);
        return values;
    }
    // Counts writes, not distinct flags: two writes to one flag count as two. The rfind at
    // position 0 is a prefix test.
    size_t flagWrites() const {
        size_t n = 0;
        for (const LogEvent& e : EventLog::instance().events())
            if (e.kind == "store" && e.name.rfind("SpineDataFlag_", 0) == 0) ++n;
        return n;
    }

    // Cases looping inside one test share this delegate; SetUp does not replace it.
    AppDelegate app;
};

}  // namespace

TEST_F(Launch, WritesTheLaunchKeysAndTheLayoutGlobals) {
    // The seeded values differ from those expected after the launch, so a launch that left these
    // keys alone would fail.
    store().setBoolForKey("IsAppOpenFirsTime_Spine", true);
    store().setFloatForKey("Scale_Ratio", 0.91f);
    store().setBoolForKey("Ad_Gravity_Bottom", true);
    launchOnFrame(768, 1024);

    EXPECT_EQ(store().getIntegerForKey("SpineIndex"), 1);
    // The default passed is the opposite of the expected value, so a missing key cannot pass for a
    // stored false.
    EXPECT_FALSE(store().getBoolForKey("IsAppOpenFirsTime_Spine", true));
    // This is the last key the next launch will reset, so with 1000 that launch clears a single
    // name's flag.
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000);
    EXPECT_FLOAT_EQ(store().getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_FALSE(store().getBoolForKey("Ad_Gravity_Bottom", true));

    EXPECT_FLOAT_EQ(BtnScaleY, 0.8f);
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Width, 120);
    EXPECT_EQ(I5_Height, 120);
    EXPECT_FALSE(director()->isDisplayStats());
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);

    // The attributes are static and outlive the test, so they are saved here and put back at the
    // end.
    const GLContextAttrs before = Application::getGLContextAttrs();
    // Starts every checked field at a wrong value, so each has to be set by the call below.
    Application::setGLContextAttrs({0, 0, 0, 0, 0, 0, 4});
    app.initGLContextAttrs();
    GLContextAttrs attrs = Application::getGLContextAttrs();
    // Only the total of the four channels is fixed at 32; how the bits are split among them is not
    // checked.
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
    Application::setGLContextAttrs(before);
}

// Names are stored under numeric keys from 1000, and the limit is inclusive: 1002 covers keys
// 1000, 1001 and 1002 and gives three flag writes, 1000 gives one, and 999 gives none.
TEST_F(Launch, ResetsTheSkeletonFlagsNamedUpToSpineResetData) {
    struct Case {
        const char* what;
        bool storeLimit;
        int limit;
        std::vector<std::string> reset;  // names whose flag the launch clears
    };
    const std::vector<Case> cases = {
        {"absent key reads 0", false, 0, {}},
        {"below 1000", true, 999, {}},
        {"exactly 1000", true, 1000, {"Dressup"}},
        {"1002", true, 1002, {"Dressup", "Kiroan", "%s%n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework's own SetUp and TearDown still run around the loop, so both must withstand
        // being run twice in a row.
        SetUp();
        store().setStringForKey("1000", "Dressup");
        store().setStringForKey("1001", "Kiroan");
        // A stored name is data, never a format.
        store().setStringForKey("1002", "%s%n");
        // Lies above the highest limit in the table, so its flag must survive every case.
        store().setStringForKey("1003", "Extra");
        for (const char* name : {"Dressup", "Kiroan", "%s%n", "Extra"})
            store().setBoolForKey(std::string("SpineDataFlag_") + name, true);
        // The first case leaves the key unwritten, to cover the value read when there is none.
        if (c.storeLimit) store().setIntegerForKey("SpineResetData", c.limit);
        // Comes after the seeding, whose four flag writes would otherwise be counted by
        // flagWrites.
        EventLog::instance().clear();

        launchOnFrame(768, 1024);

        EXPECT_EQ(flagWrites(), c.reset.size());
        for (const std::string& name : c.reset)
            EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_" + name, true));
        EXPECT_TRUE(store().getBoolForKey("SpineDataFlag_Extra"));
        // Whatever the limit was, the launch writes it once, as 1000.
        EXPECT_EQ(storeWritesOf("SpineResetData"), std::vector<std::string>{"1000"});
        TearDown();
    }
}

// A damaged "SpineResetData" used to walk every key up to it, flushing each:
// about twenty seconds of frozen launch at 20000, weeks at INT_MAX.
TEST_F(Launch, ADamagedSpineResetDataResetsAtMostTenThousandNamesAndSaysSo) {
    // With at most 10000 names from key 1000 on, the last one reached is 1000 + 9999 = 10999, and
    // 11000 is the first left alone. Both sides of that edge get a name.
    store().setStringForKey("1000", "Dressup");
    store().setStringForKey("10999", "Last");
    store().setStringForKey("11000", "Beyond");
    for (const char* name : {"Dressup", "Last", "Beyond"})
        store().setBoolForKey(std::string("SpineDataFlag_") + name, true);
    store().setIntegerForKey("SpineResetData", 2147483647);
    store().flush();
    EventLog::instance().clear();

    launchOnFrame(768, 1024);

    // Only two keys in the range hold a name, yet 10000 writes are expected: a key without a name
    // costs a write as well.
    EXPECT_EQ(flagWrites(), 10000u);
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_Dressup", true));
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_Last", true));
    EXPECT_TRUE(store().getBoolForKey("SpineDataFlag_Beyond"));
    EXPECT_EQ(storeWritesOf("SpineResetData"), std::vector<std::string>{"1000"});
    // The cut must also be logged as an error, not made silently.
    EXPECT_TRUE(EventLog::instance().contains("error", "launch"));
}

// The first launch clears both flags and lowers the limit from 1001 to 1000. Both flags are then
// raised again, so the second launch, reading 1000, clears Dressup and leaves Kiroan.
TEST_F(Launch, NextLaunchResetsExactlyTheFlagUnderKey1000) {
    store().setStringForKey("1000", "Dressup");
    store().setStringForKey("1001", "Kiroan");
    store().setIntegerForKey("SpineResetData", 1001);
    launchOnFrame(768, 1024);
    store().setBoolForKey("SpineDataFlag_Dressup", true);
    store().setBoolForKey("SpineDataFlag_Kiroan", true);

    // A second delegate stands for the next start of the app; the view from the first launch is
    // still with the director.
    AppDelegate second;
    ASSERT_TRUE(second.applicationDidFinishLaunching());
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_Dressup"));
    EXPECT_TRUE(store().getBoolForKey("SpineDataFlag_Kiroan"));
}

TEST_F(Launch, FrameShapeChoosesTheDesignResolution) {
    struct Case {
        float w, h, designW, designH;
    };
    // A frame wider than it is high gets 1024 x 768. The square 900 x 900 is not wider, so it
    // takes the upright 768 x 1024.
    for (const Case& c :
         {Case{1280, 800, 1024, 768}, Case{720, 1280, 768, 1024}, Case{900, 900, 768, 1024}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        SetUp();
        launchOnFrame(c.w, c.h);
        // The globals keep the frame's own size, not the design size: 1280 x 800 stays 1280 x 800.
        EXPECT_FLOAT_EQ(GlobalSizeX, c.w);
        EXPECT_FLOAT_EQ(GlobalSizeY, c.h);
        GLView* view = director()->getOpenGLView();
        EXPECT_EQ(view->getDesignResolutionSize(), Size(c.designW, c.designH));
        EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::ExactFit);
        TearDown();
    }
}

TEST_F(Launch, MakesItsOwnViewWhenTheHostHasNone) {
    // Launches directly instead of through launchOnFrame, which would supply a view.
    director()->setOpenGLView(nullptr);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(director()->getOpenGLView(), nullptr);
    EXPECT_EQ(director()->getOpenGLView()->getViewName(), "AndroidSampleProject");
}

TEST_F(Launch, TellsAnalyticsTheConfiguredTrackingId) {
    std::filesystem::create_directories(scratchDir() / "config" / "nuvelorima");
    // Written before the launch, which reads it. The stream is a temporary, so the file is closed
    // and complete when the statement ends. The comment line and the spaces around the equals sign
    // must not end up in the id.
    std::ofstream(scratchDir() / "config" / "nuvelorima" / "nuvelorima.cfg")
        << "# publisher settings\nanalytics_tracking_id = UA-123-4\n";
    launchOnFrame(768, 1024);
    ASSERT_EQ(host().countCalls("setTrackerWithTrackingId"), 1u);
    // Reading index 0 also requires the tracker call to be the first call the launch makes to the
    // host.
    EXPECT_EQ(host().calls()[0].argument, "UA-123-4");
}

// Three launches: no factory, a factory that makes a scene, and a factory that returns null. The
// first and the last must still end with a running scene.
TEST_F(Launch, RunsTheRegisteredFirstSceneOrAnEmptyOne) {
    launchOnFrame(768, 1024);
    runFrames(1);
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 0u);

    SetUp();
    Scene* made = nullptr;
    // Set after SetUp, which clears the factory. The scene is handed out through the captured
    // reference so that the running scene can be compared by pointer.
    firstSceneFactory = [&made] {
        made = Scene::create();
        made->setName("SplashScreen");
        return made;
    };
    launchOnFrame(768, 1024);
    runFrames(1);
    EXPECT_EQ(director()->getRunningScene(), made);

    SetUp();
    firstSceneFactory = [] { return static_cast<Scene*>(nullptr); };
    launchOnFrame(768, 1024);
    runFrames(1);
    EXPECT_NE(director()->getRunningScene(), nullptr);
}

TEST_F(Launch, ForegroundGivesBackOnlyTheVolumesTheSwitchesAllow) {
    struct Case {
        bool music, voice;
        float musicVolume, effectsVolume;
    };
    // All four switch combinations. For example, music off with voice on gives music volume 0 and
    // effects volume 1 on return.
    for (const Case& c : {Case{true, true, 1, 1}, Case{false, true, 0, 1}, Case{true, false, 1, 0},
                          Case{false, false, 0, 0}}) {
        SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", voice " +
                     (c.voice ? "on" : "off"));
        SetUp();
        isPlayBackground = c.music;
        isPlayVocal = c.voice;
        // Going to the background silences both channels whatever the switches say; they matter
        // only on the way back, and the pause is lifted in every case.
        app.applicationDidEnterBackground();
        EXPECT_TRUE(director()->isPaused());
        EXPECT_FLOAT_EQ(AudioEngine::instance().getBackgroundMusicVolume(), 0);
        EXPECT_FLOAT_EQ(AudioEngine::instance().getEffectsVolume(), 0);
        app.applicationWillEnterForeground();
        EXPECT_FALSE(director()->isPaused());
        EXPECT_FLOAT_EQ(AudioEngine::instance().getBackgroundMusicVolume(), c.musicVolume);
        EXPECT_FLOAT_EQ(AudioEngine::instance().getEffectsVolume(), c.effectsVolume);
        TearDown();
    }
}

TEST(NativeEntry, ReplacesTheDelegateItHeldAndLogsUnderMain) {
    EventLog::instance().clear();
    AppDelegate* first = nuvelorimaNativeInit();
    EXPECT_EQ(Application::getInstance(), first);
    // The first delegate is only compared before this call, since the call replaces the one held;
    // its pointer must not be used afterwards.
    AppDelegate* second = nuvelorimaNativeInit();
    EXPECT_EQ(Application::getInstance(), second);
    EXPECT_TRUE(EventLog::instance().contains("trace", "main"));
}

TEST(GameConfig, FileValuesAreReadAndTheEnvironmentWins) {
    GameConfig defaults;
    EXPECT_TRUE(defaults.analyticsTrackingId.empty());
    EXPECT_FALSE(defaults.privacyPolicyUrl.empty());

    GameConfig config;
    // Mixes a comment, a blank line, padded and unpadded settings, a line without an equals sign
    // and an unknown key. The tracking id comes last, so it is read only if the odd lines before
    // it do not stop the parse.
    config.parse(
        "# comment\n\n privacy_policy_url = https://example.org/p \nnot a setting\ncolour = red\n"
        "analytics_tracking_id=UA-9\n");
    EXPECT_EQ(config.privacyPolicyUrl, "https://example.org/p");
    EXPECT_EQ(config.analyticsTrackingId, "UA-9");

    ::setenv("NUVELORIMA_PRIVACY_POLICY_URL", "https://env.example/privacy", 1);
    // The environment is consulted by load, so this check goes through it rather than through
    // parse.
    GameConfig fromEnv = GameConfig::load();
    ::unsetenv("NUVELORIMA_PRIVACY_POLICY_URL");
    EXPECT_EQ(fromEnv.privacyPolicyUrl, "https://env.example/privacy");
}

// Configuration files the fuzzer keeps: parsed without a crash, and no address
// but an https one taken.
TEST(GameConfig, FilesThatTheFuzzerKeepsParseSafely) {
    const std::filesystem::path dir =
        std::filesystem::path(NUVELORIMA_SOURCE_DIR) / "tests/engine/fixtures/fuzz/config";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration. The file is opened as binary so that its bytes reach the parser unchanged.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        GameConfig config;
        config.parse(text);
        // The prefix must sit at position 0. A file that sets no accepted address leaves the
        // built-in one, which has to pass this too.
        EXPECT_EQ(config.privacyPolicyUrl.rfind("https://", 0), 0u);
    }
}

// Whoever supplies an art folder must not choose where the child's browser
// goes: a configuration there is never read, and only https addresses count.
TEST_F(Launch, TheConfigurationComesFromTheUsersFolderOrTheNamedFileNeverTheArt) {
    const std::filesystem::path art = scratchDir() / "art";
    const std::filesystem::path own = scratchDir() / "config" / "nuvelorima";
    std::filesystem::create_directories(art);
    std::filesystem::create_directories(own);
    std::ofstream(art / "nuvelorima.cfg") << "privacy_policy_url = https://art.example/\n";
    // Puts the art folder on the search path, so a load that looked its file up there would pick
    // up the art's address.
    FileUtils::instance().addSearchPath(art.string());
    // A default-made configuration gives the fallback that every refused source below must lead
    // to.
    const std::string builtIn = GameConfig().privacyPolicyUrl;
    EXPECT_EQ(GameConfig::load().privacyPolicyUrl, builtIn);

    std::ofstream(own / "nuvelorima.cfg") << "privacy_policy_url = https://own.example/\n";
    EXPECT_EQ(GameConfig::load().privacyPolicyUrl, "https://own.example/");

    std::ofstream(scratchDir() / "named.cfg") << "privacy_policy_url = https://named.example/\n";
    ::setenv("NUVELORIMA_CONFIG", (scratchDir() / "named.cfg").c_str(), 1);
    // The file in the user's folder still exists here, so this shows that the named file wins over
    // it.
    EXPECT_EQ(GameConfig::load().privacyPolicyUrl, "https://named.example/");
    // A relative name is the current folder's file, not one along the art's paths.
    ::setenv("NUVELORIMA_CONFIG", "nuvelorima.cfg", 1);
    EventLog::instance().clear();
    // The user's own file is still there as well, but a named file that cannot be found leads to
    // the built-in address and a logged error, not back to that file. This needs a current folder
    // without a nuvelorima.cfg.
    EXPECT_EQ(GameConfig::load().privacyPolicyUrl, builtIn);
    EXPECT_TRUE(EventLog::instance().contains("error", "config"));
    ::unsetenv("NUVELORIMA_CONFIG");

    struct Case {
        const char* line;
        const char* env;
    };
    for (Case c :
         {Case{"privacy_policy_url = http://plain.example/\n", nullptr}, Case{"", "http://plain.example/"},
          Case{"privacy_policy_url = file:///etc/passwd\n", nullptr},
          Case{"privacy_policy_url = javascript:alert(1)\n", nullptr}}) {
        SCOPED_TRACE(std::string(c.line) + (c.env ? c.env : ""));
        // Opening for output truncates, so each case replaces the line of the one before; the
        // environment case leaves the file empty.
        std::ofstream(own / "nuvelorima.cfg") << c.line;
        if (c.env) ::setenv("NUVELORIMA_PRIVACY_POLICY_URL", c.env, 1);
        // Clears the errors of earlier cases, so the one looked for below belongs to this address.
        EventLog::instance().clear();
        EXPECT_EQ(GameConfig::load().privacyPolicyUrl, builtIn);
        EXPECT_TRUE(EventLog::instance().contains("error", "config"));
        ::unsetenv("NUVELORIMA_PRIVACY_POLICY_URL");
    }
}
