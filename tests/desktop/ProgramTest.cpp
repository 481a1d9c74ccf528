/*
 * Runs the whole program inside the test process, mostly headless, and judges it from outside by
 * its exit code, its output, its screenshots, its log and its store. The fixture gives each test a
 * folder of its own; run() writes the script there, adds the usual arguments and captures both
 * output streams. The exit codes tell outcomes apart: 0 when the expects hold, 1 when one fails,
 * and 2 when the command line, the script or a file is at fault. Two tests open a window on SDL's
 * off-screen driver instead, and one runs the program in a forked child.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "desktop/OffscreenCanvas.h"
#include "desktop/Program.h"
#include "desktop/SmokeScene.h"

namespace fs = std::filesystem;

namespace {

// A headless run of the program's own smoke scene in a fresh folder.
class ProgramRun : public ::testing::Test {
protected:
    // The process id and the test's name keep test processes that run side by side out of each
    // other's folders. Clearing it first removes what a killed run with the same id may have left.
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("nuvelorima-program-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Returns the exit code and replaces m_out and m_err, so check those before the next call.
    // Several runs in one test share the folder, and with it the store.
    int run(const std::string& script, std::vector<std::string> extra = {}) {
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before the program reads it.
        std::ofstream(m_dir / "t.replay") << script;
        std::vector<std::string> args = arguments(std::move(extra));
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        // Runs in this process, not in a child, which is what lets the two captures see its
        // output.
        int code = desktop::runProgram(args, desktop::smokeSceneEntry());
        m_out = ::testing::internal::GetCapturedStdout();
        m_err = ::testing::internal::GetCapturedStderr();
        return code;
    }

    // A replay of t.replay in the test's folder, with its store, shots and log.
    std::vector<std::string> arguments(std::vector<std::string> extra) const {
        // The seed and the clock are fixed so that runs can be repeated. The store's folder "data"
        // is not made here; the program has to make it.
        std::vector<std::string> args = {"--headless",
                                         "--replay",
                                         (m_dir / "t.replay").string(),
                                         "--store",
                                         (m_dir / "data" / "store.sqlite").string(),
                                         "--shots",
                                         (m_dir / "shots").string(),
                                         "--log",
                                         (m_dir / "events.jsonl").string(),
                                         "--seed",
                                         "1",
                                         "--now",
                                         "2026-12-22T09:00:00"};
        // Appended last on purpose: tests pass --replay, --log or --store a second time and rely
        // on the later value replacing the one above.
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    // The pixel size of a screenshot.
    std::pair<int, int> shotSize(const std::string& shot) {
        int w = 0, h = 0, n = 0;
        // Reads the size from the file's header without decoding the picture.
        EXPECT_TRUE(stbi_info((m_dir / "shots" / shot).string().c_str(), &w, &h, &n)) << shot;
        return {w, h};
    }
    // RGB of a design point (768 × 1024, origin bottom-left) of a screenshot of any size.
    std::array<int, 3> pixel(const std::string& shot, int x, int y) {
        // Takes x from 0 to 767 and y from 0 to 1023; a y of 1024 would land one row above the
        // picture.
        int w = 0, h = 0, n = 0;
        // The last argument asks for three channels whatever the file holds, which is why the
        // index below steps by 3. The file's own count goes to n and is not used.
        unsigned char* data = stbi_load((m_dir / "shots" / shot).string().c_str(), &w, &h, &n, 3);
        EXPECT_TRUE(data) << shot;
        // No colour has negative parts, so the caller's comparison fails too, without reading
        // through a null pointer.
        if (!data) return {-1, -1, -1};
        // Scales the point to the picture and turns y over, as rows are stored from the top. For
        // (4, 1019) in a 576 × 1024 picture, px is 4 * 576 / 768 = 3 and py is 1023 - 1019 = 4; in
        // a 384 × 512 one both come out as 2.
        int px = x * w / 768, py = h - 1 - y * h / 1024;
        const unsigned char* p = data + (size_t(py) * size_t(w) + size_t(px)) * 3;
        std::array<int, 3> rgb = {p[0], p[1], p[2]};
        stbi_image_free(data);
        return rgb;
    }

    fs::path m_dir;
    std::string m_out, m_err;
};

}  // namespace

// The tap, the drag and the rub count as one touch each, hence SmokeTaps == 3. The 5 in the
// closing message is the number of expect lines, so adding one to the script changes it.
TEST_F(ProgramRun, AReplayWhoseExpectsHoldExitsZeroWithShotsAndALog) {
    int code =
        run("wait 0.5\n"
            "expect scene SmokeScene\n"
            "tap 384 300\n"
            "drag 100 100 600 900 5\n"
            "rub 384 512 20 10 6\n"
            "expect played Turn on the tap.mp3\n"
            "expect store SmokeTaps == 3\n"
            "expect no popup\n"
            "shot first.png\n"
            "open 5\n"
            "wait 1.2\n"
            "expect scene SmokeActivity\n"
            "shot second.png\n");
    EXPECT_EQ(code, 0) << m_err;
    EXPECT_NE(m_out.find("every expect held (5)"), std::string::npos) << m_out;
    // Headless screenshots have the tall shape of a phone, which the game's tall layout is drawn for.
    EXPECT_EQ(shotSize("first.png"), std::make_pair(576, 1024));
    // The top-left corner shows each scene's sky: blue first, orange once the wipe is over.
    EXPECT_EQ(pixel("first.png", 4, 1019), (std::array<int, 3>{120, 190, 255}));
    // The script waits 1.2 seconds after "open 5" so that the wipe is over; a shot taken earlier
    // could still show the first scene's sky in this corner.
    EXPECT_EQ(pixel("second.png", 4, 1019), (std::array<int, 3>{255, 200, 120}));

    std::ifstream log(m_dir / "events.jsonl");
    std::string line;
    int lines = 0;
    bool sawScene = false;
    // The log holds one JSON object on a line. A line that is not valid JSON makes parse() throw,
    // which fails the test.
    while (std::getline(log, line)) {
        nlohmann::json e = nlohmann::json::parse(line);
        ASSERT_TRUE(e.contains("frame") && e.contains("time") && e.contains("kind")) << line;
        if (e["kind"] == "scene" && e["name"] == "SmokeActivity") sawScene = true;
        ++lines;
    }
    // A lower bound, so that new kinds of events do not break the test.
    EXPECT_GT(lines, 5);
    EXPECT_TRUE(sawScene);
    EXPECT_TRUE(fs::exists(m_dir / "data" / "store.sqlite"));
}

TEST_F(ProgramRun, AFailedExpectExitsOneNamingTheLine) {
    EXPECT_EQ(run("wait 0.1\n\nexpect scene LevelScreen\nexpect scene SmokeScene\n"), 1);
    EXPECT_NE(m_err.find("t.replay:3: expect scene LevelScreen: failed; found scene SmokeScene"),
              std::string::npos)
        << m_err;
}

// Covers a command the parser does not know, a target that is not found on the screen, an activity
// that cannot be opened and a missing folder. They give 2, which keeps them apart from a failed
// expect.
TEST_F(ProgramRun, ScriptErrorsExitTwo) {
    EXPECT_EQ(run("wait 0.1\nhop 1 2\n"), 2);
    EXPECT_NE(m_err.find("t.replay:2: unknown command \"hop\""), std::string::npos) << m_err;
    EXPECT_EQ(run("wait 0.1\ntap @Nowhere.png\n"), 2);
    EXPECT_NE(m_err.find("t.replay:2: tap @Nowhere.png: target not found"), std::string::npos) << m_err;
    EXPECT_EQ(run("open 99\n"), 2);
    EXPECT_EQ(run("wait 1\n", {"--assets", (m_dir / "missing").string()}), 2);
    EXPECT_NE(m_err.find("--assets: no such folder"), std::string::npos) << m_err;
}

// A script or log that cannot be read or written ends the run with code 2
// and a line saying so, instead of "every expect held (0)", an abort or a
// silent run without its log.
TEST_F(ProgramRun, AReplayOrLogThatCannotBeReadOrWrittenExitsTwo) {
    fs::create_directories(m_dir / "folder");
    // 2 << 20 is 2,097,152 bytes, about twice the limit named in the message.
    std::ofstream(m_dir / "huge.replay") << std::string(2 << 20, '#');
    // /dev/zero has no end, so the limit must hold while reading and cannot rest on a file size.
    // /dev/full can be opened but refuses what is written, so its error shows up at the write and
    // not at the open.
    struct Case {
        std::vector<std::string> extra;
        const char* says;
    } cases[] = {
        {{"--replay", (m_dir / "folder").string()}, "is a folder"},
        {{"--replay", "/dev/zero"}, "longer than 1 MB"},
        {{"--replay", (m_dir / "huge.replay").string()}, "longer than 1 MB"},
        {{"--replay", (m_dir / "absent.replay").string()}, "cannot read the replay"},
        {{"--log", "/dev/full"}, "cannot write the log /dev/full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // The script itself is good, so the code 2 can come only from the path added after it.
        EXPECT_EQ(run("wait 0.1\n", c.extra), 2);
        EXPECT_NE(m_err.find(c.says), std::string::npos) << m_err;
    }
}

// Under a file-size limit the write fails as on a full disk; the game is not
// killed by the limit's signal.
TEST_F(ProgramRun, AFileSizeLimitIsAWriteErrorNotTheEndOfTheGame) {
    // Written before the fork, because the child can no longer write to files once its limit is
    // zero.
    std::ofstream(m_dir / "t.replay") << "wait 0.1\n";
    // The limit goes on a child process: in this one it would stay in force for the later tests.
    // _exit() ends the child without running the exit handlers or the fixture's TearDown, which
    // would delete the folder the parent still uses.
    pid_t child = ::fork();
    if (child == 0) {
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        ::_exit(desktop::runProgram(arguments({}), desktop::smokeSceneEntry()));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // By default the signal for passing the limit ends a process, so a normal exit is what shows
    // that it was dealt with. WEXITSTATUS below has a meaning only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

// A store whose folder cannot be made leaves the child a game to play; the
// record lives in memory for the run.
TEST_F(ProgramRun, AStoreFolderThatCannotBeMadeKeepsTheRecordInMemory) {
    // /dev/null is not a folder, so nothing can be made beneath it, not even by root. The expect
    // in the script shows that the value can still be written and read back within the run, and
    // the code 0 that this is a warning and not a failure.
    EXPECT_EQ(
        run("tap 384 300\nexpect store SmokeTaps == 1\n", {"--store", "/dev/null/nuvelorima/store.sqlite"}),
        0)
        << m_err;
    EXPECT_NE(m_err.find("cannot make the store's folder /dev/null/nuvelorima"), std::string::npos) << m_err;
    EXPECT_NE(m_err.find("kept in memory"), std::string::npos) << m_err;
}

TEST_F(ProgramRun, ArtInTheAssetsFolderComesBeforeThePlaceholdersAndCanBeTapped) {
    // A plain red picture under the placeholder's name.
    fs::create_directories(m_dir / "art");
    std::vector<uint8_t> red(100 * 100 * 4);
    // The vector starts as zeros, so setting the first and the fourth byte of each pixel gives
    // opaque red.
    for (size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 255;
    std::string why;
    ASSERT_TRUE(desktop::writePng((m_dir / "art" / "Splash.png").string(), red, 100, 100, &why)) << why;

    int code =
        run("wait 0.1\n"
            "expect visible @Splash.png\n"
            "expect hidden @Splash.png#2\n"
            "shot art.png\n"
            "tap @Splash.png+0,0\n"
            "expect store SmokeTaps == 1\n",
            {"--assets", (m_dir / "art").string()});
    EXPECT_EQ(code, 0) << m_err;
    // Pure red proves that the picture from the folder was drawn and not the placeholder of the
    // same name, which the visible and tap lines of the script could not tell apart.
    EXPECT_EQ(pixel("art.png", 120, 120), (std::array<int, 3>{255, 0, 0}));
}

// Needs no folder, as both runs end before a game starts. A bad command line puts the reason and
// the usage on stderr; asked-for help goes to stdout.
TEST(Program, BadCommandLinesExitTwoAndHelpExitsZero) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(desktop::runProgram({"--window", "huge"}, desktop::smokeSceneEntry()), 2);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("--window wants"), std::string::npos) << err;
    EXPECT_NE(err.find("Usage: nuvelorima"), std::string::npos) << err;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(desktop::runProgram({"--help"}, desktop::smokeSceneEntry()), 0);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("--replay FILE"), std::string::npos);
}

TEST_F(ProgramRun, AWindowedRunDrawsEveryFrameThroughTheSameRenderer) {
    // SDL's off-screen driver, asked for by name, stands in for a display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Set before the program runs, since SDL looks at these variables when it starts video and
    // audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Without --headless the same replay goes through a window. The list is written out here
    // because arguments() puts --headless first.
    std::vector<std::string> args = {
        "--replay", (m_dir / "t.replay").string(), "--store",  (m_dir / "store.sqlite").string(),
        "--shots",  (m_dir / "shots").string(),    "--window", "384x512",
        "--stats"};
    std::ofstream(m_dir / "t.replay")
        << "wait 0.2\ntap 384 300\nexpect played Turn on the tap.mp3\nshot w.png\n";
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    int code = desktop::runProgram(args, desktop::smokeSceneEntry());
    m_out = ::testing::internal::GetCapturedStdout();
    m_err = ::testing::internal::GetCapturedStderr();
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(code, 0) << m_err;
    EXPECT_NE(m_err.find("rendered)"), std::string::npos) << m_err;
    // The check above matches "(0 rendered)" as well, so this one is needed to rule out a run that
    // drew no frame.
    EXPECT_EQ(m_err.find("(0 rendered)"), std::string::npos) << "the window draws every frame: " << m_err;
    EXPECT_NE(m_err.find("SmokeScene"), std::string::npos) << "--stats names each scene visit: " << m_err;
    EXPECT_NE(m_err.find("max RSS"), std::string::npos) << m_err;
    EXPECT_EQ(shotSize("w.png"), std::make_pair(384, 512));
    EXPECT_EQ(pixel("w.png", 4, 1019), (std::array<int, 3>{120, 190, 255}));
}

// The tap stays in design coordinates and must still be heard when the picture is 300 × 400, so
// the window's size changes the picture and not where things are touched.
TEST_F(ProgramRun, HeadlessScreenshotsTakeTheWindowOptionsSize) {
    EXPECT_EQ(
        run("wait 0.2\nshot small.png\ntap 384 300\nexpect store SmokeTaps == 1\n", {"--window", "300x400"}),
        0)
        << m_err;
    EXPECT_EQ(shotSize("small.png"), std::make_pair(300, 400));
    EXPECT_EQ(pixel("small.png", 4, 1019), (std::array<int, 3>{120, 190, 255}));
}

TEST_F(ProgramRun, WindowEventsBecomeTouchesTheBackKeyAndTheBackgroundHooks) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The event queue must exist before something can be pushed. SDL counts how often a subsystem
    // is started, so the program's own start joins this one and finds the waiting events.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    // What a person does in a 384 × 512 window, queued before the program
    // starts; the window delivers it all on its first frame and then closes.
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // The window is half the design size and counts y from the top: 96 * 2 = 192, and 1024 - 128 *
    // 2 = 768.
    e.button.x = 96;   // design x 192
    e.button.y = 128;  // design y 768
    push(e);
    // Reuses the button and the position from the press, so the release happens at the same spot
    // and makes a tap.
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a finger: dropped
    e.button.button = SDL_BUTTON_LEFT;
    push(e);
    // A finger on a touch screen (normalised coordinates); a second finger meanwhile is not heard.
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    // Goes down while finger 7 is still held and comes up first. Neither event may start a second
    // touch or end the one of finger 7, so the two fingers together add one tap.
    e.tfinger.fingerId = 8;
    push(e);
    e.type = SDL_FINGERUP;
    push(e);
    e.tfinger.fingerId = 7;
    push(e);
    e = {};
    e.type = SDL_KEYUP;
    // Escape stands for the back key and is sent as a release, which yields the "smoke back key"
    // line expected at the end.
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    // Minimising should set both volumes to 0 and restoring should bring them back to 1, the first
    // four lines expected below.
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(e);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    push(e);
    e = {};
    // There is no replay to come to an end here, so this event is what closes the window and lets
    // runProgram() return.
    e.type = SDL_QUIT;
    push(e);

    std::vector<std::string> args = {"--store",  (m_dir / "store.sqlite").string(),
                                     "--log",    (m_dir / "events.jsonl").string(),
                                     "--window", "384x512"};
    ::testing::internal::CaptureStderr();
    int code = desktop::runProgram(args, desktop::smokeSceneEntry());
    m_err = ::testing::internal::GetCapturedStderr();
    // Pairs with the SDL_InitSubSystem call above, so the count of starts comes out even for later
    // tests.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(code, 0) << m_err;

    std::vector<std::string> seen;
    std::ifstream log(m_dir / "events.jsonl");
    std::string line;
    while (std::getline(log, line)) {
        nlohmann::json j = nlohmann::json::parse(line);
        std::string kind = j["kind"], name = j["name"], detail = j["detail"];
        // Keeps just the kinds this test is about, so that other log lines, such as scene changes,
        // do not disturb the exact comparison.
        if (kind == "store" || kind == "volume" || (kind == "trace" && name == "smoke"))
            seen.push_back(kind + " " + name + " " + detail);
    }
    // The hooks run as the events come; the touch and the key reach the game in its next frame.
    std::vector<std::string> want = {"volume music 0",      "volume effects 0",  "volume music 1",
                                     "volume effects 1",    "store SmokeTaps 1", "store SmokeTaps 2",
                                     "trace smoke back key"};
    // Compares order as well as content. SmokeTaps ends at 2, one for the mouse and one for finger
    // 7; a third would mean that SDL's mouse copy or the second finger had got through.
    EXPECT_EQ(seen, want) << m_err;
}
