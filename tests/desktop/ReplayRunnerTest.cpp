/*
 * Runs short replay scripts against a fake program and checks what reached it. run() parses the
 * text and hands it to runReplay, which drives a FakeDriver; the tests then compare the exit code,
 * the message and the driver's records. Exit code 0 means the script held, 1 that an expect failed
 * or the run was stopped, 2 that the script itself could not be carried out. The driver answers
 * from its plain fields, so a test fills them before calling run().
 */
#include <gtest/gtest.h>

#include <map>

#include "desktop/ReplayRunner.h"

using desktop::NodeView;
using desktop::ReplayOutcome;
using stage::Vec2;

namespace {

// Records what a replay does and answers its questions from plain fields.
class FakeDriver : public desktop::ReplayDriver {
public:
    // Holds touches and the back key in one list, so their order can be compared; opened
    // activities and shots go to lists of their own.
    std::vector<std::string> calls;
    int frames = 0;
    std::string scene = "LevelScreen";
    bool popup = false;
    std::map<std::string, std::string> store;
    std::vector<stage::LogEvent> log;
    std::vector<NodeView> drawn;
    std::vector<int> opened;
    std::vector<std::string> shots;
    // Number of frames after which interrupted() turns true; a negative value lets the replay run
    // to its end.
    int stopAfterFrames = -1;

    void runFrame() override { ++frames; }
    void touchDown(Vec2 p) override { calls.push_back("down " + text(p)); }
    void touchMove(Vec2 p) override { calls.push_back("move " + text(p)); }
    void touchUp(Vec2 p) override { calls.push_back("up " + text(p)); }
    void keyBack() override { calls.push_back("back"); }
    std::string openActivity(int n) override {
        // An empty string means success. Other text is the reason, which the runner puts after the
        // script line: "t.replay:2: open 99: no activity 99".
        if (n > 43) return "no activity " + std::to_string(n);
        opened.push_back(n);
        return {};
    }
    std::string shot(const std::string& name) override {
        shots.push_back(name);
        return {};
    }
    std::string sceneName() override { return scene; }
    bool hasPopup() override { return popup; }
    std::optional<std::string> storeValue(const std::string& key) override {
        auto it = store.find(key);
        // A missing key is told apart from an empty value, because expectations treat absence as a
        // case of its own.
        if (it == store.end()) return std::nullopt;
        return it->second;
    }
    const std::vector<stage::LogEvent>& events() override { return log; }
    std::vector<NodeView> nodes() override { return drawn; }
    bool interrupted() override { return stopAfterFrames >= 0 && frames >= stopAfterFrames; }

    // Cuts coordinates to whole numbers, so 50.9 would be recorded as 50; scripts here use points
    // that come out whole.
    static std::string text(Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
};

// The name passed last is the prefix of messages, as in "t.replay:2:". Parse errors take the same
// path, since the parsed script goes to runReplay unchecked.
ReplayOutcome run(FakeDriver& d, const std::string& script) {
    return desktop::runReplay(desktop::parseReplayScript(script), d, "t.replay");
}

}  // namespace

TEST(ReplayRunner, TouchCommandsGoDownMoveUpOneFrameEach) {
    FakeDriver d;
    ReplayOutcome out = run(d, "tap 10 20\ndrag 0 0 100 50 2\nkey back\n");
    EXPECT_EQ(out.exitCode, 0) << out.message;
    std::vector<std::string> want = {"down 10,20",  "up 10,20",  "down 0,0", "move 50,25",
                                     "move 100,50", "up 100,50", "back"};
    EXPECT_EQ(d.calls, want);
    // Two frames for the tap (down, up), four for the drag (down, two moves, up) and one for the
    // key. The drag covers its way in equal steps: half of 100,50 is 50,25, and the last move
    // lands on the end point.
    EXPECT_EQ(d.frames, 2 + 4 + 1);
}

// Moves alternate between centre plus delta and centre minus delta, starting with plus. With
// centre 100,100 and delta 10,5 three moves give 110,105, 90,95 and 110,105, and the finger lifts
// where the last one ended. When a finger is already down, rub adds neither a down nor an up, so
// the script's own pair stays in charge.
TEST(ReplayRunner, RubMovesBackAndForthAndKeepsAHeldFingerDown) {
    FakeDriver alone;
    EXPECT_EQ(run(alone, "rub 100 100 10 5 3").exitCode, 0);
    std::vector<std::string> want = {"down 100,100", "move 110,105", "move 90,95", "move 110,105",
                                     "up 110,105"};
    EXPECT_EQ(alone.calls, want);

    FakeDriver held;
    EXPECT_EQ(run(held, "down 100 100\nrub 100 100 10 0 2\nup 100 100").exitCode, 0);
    std::vector<std::string> wantHeld = {"down 100,100", "move 110,100", "move 90,100", "up 100,100"};
    EXPECT_EQ(held.calls, wantHeld);
}

TEST(ReplayRunner, WaitAdvancesWholeFramesOfGameTime) {
    FakeDriver d;
    EXPECT_EQ(run(d, "wait 1\nwait 0.5\nwait 0").exitCode, 0);
    // Game time runs at 60 frames a second: 60 + 30 + 0.
    EXPECT_EQ(d.frames, 90);
}

TEST(ReplayRunner, NodeTargetsResolveToTheCentreOfVisibleNodesInDrawOrder) {
    FakeDriver d;
    // Index #k counts visible matches from 1, so #2 skips the hidden node and finds the fourth
    // entry, centre 300 + 50, 50. Paste.png has its centre at 210,210, and the offset 5,-10 makes
    // that 215,200. There is no third visible Brush.png, which is enough for "expect hidden" to
    // hold.
    d.drawn = {
        {"Brush.png", true, {0, 0, 100, 100}},
        {"Paste.png", true, {200, 200, 20, 20}},
        {"folder/Brush.png", false, {500, 500, 10, 10}},  // hidden: not counted
        {"Brush.png", true, {300, 0, 100, 100}},
    };
    ReplayOutcome out = run(d,
                            "tap @Brush.png\ntap @Brush.png#2\ntap @Paste.png+5,-10\n"
                            "expect visible @Brush.png#2\nexpect hidden @Brush.png#3");
    EXPECT_EQ(out.exitCode, 0) << out.message;
    std::vector<std::string> want = {"down 50,50", "up 50,50",     "down 350,50",
                                     "up 350,50",  "down 215,200", "up 215,200"};
    EXPECT_EQ(d.calls, want);
    // Counts the expects that passed; taps do not add to it.
    EXPECT_EQ(out.expectsHeld, 2);
}

TEST(ReplayRunner, AMissingTargetIsAScriptErrorWithItsLine) {
    FakeDriver d;
    d.drawn = {{"Brush.png", false, {0, 0, 10, 10}}};
    ReplayOutcome out = run(d, "wait 0\ntap @Brush.png\ntap 1 1");
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_NE(out.message.find("t.replay:2: tap @Brush.png: target not found"), std::string::npos)
        << out.message;
    EXPECT_NE(out.message.find("1 hidden"), std::string::npos) << out.message;
    // Neither half of the failed tap nor the tap on the next line was sent.
    EXPECT_TRUE(d.calls.empty());

    // This driver has no nodes and overrides nothing for bones, so a skel target cannot be
    // resolved and ends like a missing picture.
    FakeDriver bones;
    ReplayOutcome noBones = run(bones, "tap @skel:Dressup.json:hand");
    EXPECT_EQ(noBones.exitCode, 2);
}

TEST(ReplayRunner, AFailedExpectStopsTheRunAndSaysWhatWasFound) {
    // Store values compare as numbers where both sides are numeric (7 equals 7.0), otherwise as
    // text, and "true" equals 1. A missing key fails "== 0" but satisfies "!= 3". An empty
    // messagePart is found in any string, so those rows check the exit code alone.
    struct Case {
        const char* script;
        int exitCode;
        const char* messagePart;
    } cases[] = {
        {"expect scene LevelScreen", 0, ""},
        {"expect scene MainScreen\ntap 1 1", 1,
         "t.replay:1: expect scene MainScreen: failed; found scene LevelScreen"},
        {"expect popup", 1, "no popup on LevelScreen"},
        {"expect no popup", 0, ""},
        {"expect store Tuesday2 in 1..20", 0, ""},
        {"expect store Tuesday2 == 7", 0, ""},
        {"expect store Tuesday2 == 7.0", 0, ""},
        {"expect store Tuesday2 >= 8", 1, "Tuesday2 = 7"},
        {"expect store Tuesday2 in 8..20", 1, "Tuesday2 = 7"},
        {"expect store Monday2 == 0", 1, "Monday2 not in the store"},
        {"expect store Monday2 != 3", 0, ""},
        {"expect store CurrentWeek == 52", 0, ""},
        {"expect store Day == Tuesday", 0, ""},
        {"expect store Day != Tuesday", 1, "Day = Tuesday"},
        {"expect store Flag == true", 0, ""},
        {"expect store Flag == 1", 0, ""},
        {"expect played Brush.mp3", 0, ""},
        {"expect played Well done.mp3", 0, ""},
        {"expect played Splash.mp3", 1,
         "no sound or music \"Splash.mp3\" started (last: sounds/Brush.mp3 play 1"},
        {"expect played Tap.mp3", 1, "no sound or music \"Tap.mp3\" started"},
        {"expect host sendScreenName", 0, ""},
        {"expect host sendScreenName Level Screen", 0, ""},
        {"expect host showFullAd", 1, "no host call \"showFullAd\""},
        {"expect visible @Brush.png", 1, "no visible node #1 drawn with \"Brush.png\""},
        {"open 2\nopen 99", 2, "t.replay:2: open 99: no activity 99"},
    };
    for (const Case& c : cases) {
        FakeDriver d;
        d.store = {{"Tuesday2", "7"}, {"CurrentWeek", "52"}, {"Day", "Tuesday"}, {"Flag", "true"}};
        // "played" finds a file without its folder, in sound and music alike, but needs a start:
        // Tap.mp3 has only a "stop" entry and so does not count.
        d.log = {{1, 0.1, "sound", "sounds/Brush.mp3", "play 1"},
                 {2, 0.2, "music", "Well done.mp3", "play loop"},
                 {2, 0.2, "sound", "Tap.mp3", "stop 2"},
                 {3, 0.3, "host", "sendScreenName", "Level Screen"}};
        ReplayOutcome out = run(d, c.script);
        EXPECT_EQ(out.exitCode, c.exitCode) << c.script << " → " << out.message;
        EXPECT_NE(out.message.find(c.messagePart), std::string::npos) << c.script << " → " << out.message;
        // The MainScreen row is the one that puts a tap after its failing expect, so it is the row
        // that shows the run stops there.
        if (c.exitCode == 1) {
            EXPECT_TRUE(d.calls.empty()) << "the run goes on after a failed expect";
        }
    }
}

TEST(ReplayRunner, AMalformedScriptRunsNothing) {
    FakeDriver d;
    ReplayOutcome out = run(d, "tap 1 1\nfly 2 2\n");
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_EQ(out.message, "t.replay:2: unknown command \"fly\"");
    EXPECT_TRUE(d.calls.empty());
}

TEST(ReplayRunner, OpenAndShotReachTheProgram) {
    FakeDriver d;
    EXPECT_EQ(run(d, "open 5\nshot a.png\nopen 43").exitCode, 0);
    EXPECT_EQ(d.opened, (std::vector<int>{5, 43}));
    EXPECT_EQ(d.shots, (std::vector<std::string>{"a.png"}));
}

TEST(ReplayRunner, AStoppedReplayRunsNoFurtherLineAndDoesNotPass) {
    FakeDriver d;
    d.stopAfterFrames = 60;
    ReplayOutcome out = run(d, "wait 1\ntap 5 5\nexpect scene LevelScreen\n");
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_NE(out.message.find("t.replay:2: tap 5 5: not run"), std::string::npos) << out.message;
    EXPECT_TRUE(d.calls.empty());
}
