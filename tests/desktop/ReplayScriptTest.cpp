/*
 * Checks how script text becomes commands, without running any of them. parseReplayScript gives
 * either a list of commands, each with its line number and source text, or an error with the line
 * it is on and no commands at all. parseNodeTarget reads the part of a picture or bone target
 * after the "@" and returns an empty string on success. The tests go from whole commands to their
 * arguments, then to comments, limits and error messages.
 */
#include <gtest/gtest.h>

#include "desktop/ReplayScript.h"

using desktop::parseNodeTarget;
using desktop::parseReplayScript;
using desktop::ReplayCommand;
using desktop::ReplayPoint;
using desktop::StoreOp;
using Kind = ReplayCommand::Kind;

namespace {

// Parses a line that must give exactly one command. On failure it reports the line and returns a
// default command, so the caller's checks go on instead of indexing an empty list.
ReplayCommand only(const std::string& line) {
    desktop::ReplayScript s = parseReplayScript(line);
    EXPECT_EQ(s.error, "") << line;
    EXPECT_EQ(s.commands.size(), 1u) << line;
    return s.commands.empty() ? ReplayCommand{} : s.commands[0];
}

}  // namespace

TEST(ReplayScript, EveryCommandParsesToItsKind) {
    struct Case {
        const char* line;
        Kind kind;
    } cases[] = {
        {"wait 1.5", Kind::Wait},
        {"tap 100 200", Kind::Tap},
        {"down 1 2", Kind::Down},
        {"move 1 2", Kind::Move},
        {"up 1 2", Kind::Up},
        {"drag 1 2 3 4 10", Kind::Drag},
        {"rub 300 400 20 0 30", Kind::Rub},
        {"key back", Kind::KeyBack},
        {"open 12", Kind::Open},
        {"shot level.png", Kind::Shot},
        {"expect scene LevelScreen", Kind::ExpectScene},
        {"expect popup", Kind::ExpectPopup},
        {"expect no popup", Kind::ExpectNoPopup},
        {"expect store Tuesday2 in 1..20", Kind::ExpectStore},
        {"expect played Tap.mp3", Kind::ExpectPlayed},
        {"expect host showFullAd", Kind::ExpectHost},
        {"expect visible @Brush.png", Kind::ExpectVisible},
        {"expect hidden @Brush.png#2", Kind::ExpectHidden},
    };
    // only() also checks that each line parses without error, so a wrong kind and a refused line
    // give different failures.
    for (const Case& c : cases) EXPECT_EQ(only(c.line).kind, c.kind) << c.line;
}

TEST(ReplayScript, NumbersAndPointsAreRead) {
    ReplayCommand wait = only("wait 0.25");
    EXPECT_DOUBLE_EQ(wait.seconds, 0.25);

    // "at" is the start, "to" the end and "count" the number of moves. The fraction .5 is exact in
    // a float, so the points can be compared with ==.
    ReplayCommand drag = only("drag 10 20.5 -30 40 7");
    EXPECT_EQ(drag.at.kind, ReplayPoint::Kind::Literal);
    EXPECT_EQ(drag.at.position, stage::Vec2(10, 20.5f));
    EXPECT_EQ(drag.to.position, stage::Vec2(-30, 40));
    EXPECT_EQ(drag.count, 7);

    // Here the two numbers after the target are a delta, kept with its sign, and not a second
    // point.
    ReplayCommand rub = only("rub @Mouth.png 15 -5 40");
    EXPECT_EQ(rub.at.kind, ReplayPoint::Kind::Image);
    EXPECT_EQ(rub.at.file, "Mouth.png");
    EXPECT_EQ(rub.delta, stage::Vec2(15, -5));
    EXPECT_EQ(rub.count, 40);

    // The ends of a drag are read independently: one may be a picture and the other a literal
    // point.
    ReplayCommand mixed = only("drag @Brush.png 384 512 20");
    EXPECT_EQ(mixed.at.file, "Brush.png");
    EXPECT_EQ(mixed.to.position, stage::Vec2(384, 512));

    EXPECT_EQ(only("open 43").activity, 43);
}

TEST(ReplayScript, NodeTargetsCarryIndexOffsetQuotesAndBones) {
    // The order is file, then #k, then +dx,dy. Without them the index is 1 and the offset zero.
    // The "+" only opens the offset, so a negative dx is written "+-1.5,2". Quotes are needed for
    // names with spaces and are not part of the file name.
    struct Case {
        const char* text;
        ReplayPoint::Kind kind;
        const char* file;
        const char* bone;
        int index;
        stage::Vec2 offset;
    } cases[] = {
        {"File.png", ReplayPoint::Kind::Image, "File.png", "", 1, {}},
        {"File.png#2", ReplayPoint::Kind::Image, "File.png", "", 2, {}},
        {"File.png+10,-20", ReplayPoint::Kind::Image, "File.png", "", 1, {10, -20}},
        {"File.png#3+-1.5,2", ReplayPoint::Kind::Image, "File.png", "", 3, {-1.5f, 2}},
        {"\"RCV_Mop_ani_dust_clean copy.png\"",
         ReplayPoint::Kind::Image,
         "RCV_Mop_ani_dust_clean copy.png",
         "",
         1,
         {}},
        {"\"a b.png\"#2+1,1", ReplayPoint::Kind::Image, "a b.png", "", 2, {1, 1}},
        {"skel:Dressup.json:hand_R", ReplayPoint::Kind::Bone, "Dressup.json", "hand_R", 1, {}},
        {"skel:Dressup.json:head+0,30", ReplayPoint::Kind::Bone, "Dressup.json", "head", 1, {0, 30}},
    };
    for (const Case& c : cases) {
        // A new point for each case, so an index or offset left from the case before cannot hide a
        // default that was not set.
        ReplayPoint p;
        EXPECT_EQ(parseNodeTarget(c.text, &p), "") << c.text;
        EXPECT_EQ(p.kind, c.kind) << c.text;
        EXPECT_EQ(p.file, c.file) << c.text;
        EXPECT_EQ(p.bone, c.bone) << c.text;
        EXPECT_EQ(p.index, c.index) << c.text;
        EXPECT_EQ(p.offset, c.offset) << c.text;
    }
    // A quoted name with spaces stays one token on a script line.
    ReplayCommand tap = only("tap @\"RCV_Mop_ani_dust_clean copy.png\"#2");
    EXPECT_EQ(tap.at.file, "RCV_Mop_ani_dust_clean copy.png");
    EXPECT_EQ(tap.at.index, 2);
}

TEST(ReplayScript, ExpectationsKeepTheirArguments) {
    // "1..20" is split at the dots into value and upper. Both stay text; whether they compare as
    // numbers is settled when the script runs.
    ReplayCommand store = only("expect store Tuesday2 in 1..20");
    EXPECT_EQ(store.name, "Tuesday2");
    EXPECT_EQ(store.op, StoreOp::In);
    EXPECT_EQ(store.value, "1");
    EXPECT_EQ(store.upper, "20");

    // The quotes around a value are dropped, so "51" and 51 give the same text.
    ReplayCommand text = only("expect store CurrentWeek != \"51\"");
    EXPECT_EQ(text.op, StoreOp::NotEqual);
    EXPECT_EQ(text.value, "51");

    EXPECT_EQ(only("expect store Scale_Ratio >= 0.9").op, StoreOp::GreaterEqual);
    EXPECT_EQ(only("expect store SpineIndex <= 1").op, StoreOp::LessEqual);
    EXPECT_EQ(only("expect store SpineIndex == 1").op, StoreOp::Equal);

    // played and host take the rest of the line, spaces included.
    EXPECT_EQ(only("expect played Well done my friend.mp3").name, "Well done my friend.mp3");
    EXPECT_EQ(only("expect host sendScreenName Level Screen").name, "sendScreenName Level Screen");
    EXPECT_EQ(only("expect scene Hand_wash_view").name, "Hand_wash_view");
}

TEST(ReplayScript, CommentsAndBlankLinesAreSkippedAndLinesAreCounted) {
    desktop::ReplayScript s = parseReplayScript(
        "# brush the teeth\n"
        "\n"
        "open 2   # the washroom\n"
        "   tap @Brush.png#2  # second brush\n"
        "expect played Brush.mp3 # the rest is a comment\n");
    ASSERT_EQ(s.error, "");
    // Fatal, because the lines below index the list.
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[0].source, "open 2");
    EXPECT_EQ(s.commands[1].line, 4);
    EXPECT_EQ(s.commands[1].at.index, 2);
    EXPECT_EQ(s.commands[2].name, "Brush.mp3");
}

// Each row gives a bad line and a fragment of the message it must cause. The limits are 1 to
// 100000 moves, 0 to 3600 seconds and coordinates up to 1000000. 2147483647 still fits an int, so
// it is the limit and not a failed conversion that refuses it. A shot takes a bare file name
// ending in .png, with no folders.
TEST(ReplayScript, MalformedLinesNameTheirLine) {
    struct Case {
        const char* line;
        const char* errorPart;
    } cases[] = {
        {"jump 1 2", "unknown command \"jump\""},
        {"wait", "missing seconds"},
        {"wait soon", "bad number \"soon\""},
        {"wait -1", "0 or more"},
        {"tap 100", "missing y"},
        {"tap 100 200 300", "unexpected \"300\""},
        {"drag 1 2 3 4 0", "at least 1"},
        {"drag 1 2 3 4 2147483647", "at most 100000"},
        {"rub 1 2 3 4 2147483647", "at most 100000"},
        {"wait 1e12", "at most 3600"},
        {"wait 1e18", "at most 3600"},
        {"tap 1e300 5", "at most 1000000"},
        {"tap @File.png+1e300,0", "+dx,dy"},
        {"drag 1 2 3 4 2.5", "count of moves"},
        {"rub 1 2 3 4", "missing count of moves"},
        {"key home", "unknown key"},
        {"open zero", "activity number"},
        {"shot ../../etc/x.png", "no folders"},
        {"shot picture.jpg", "ending in .png"},
        {"expect sky blue", "unknown expectation"},
        {"expect no popups", "expect no popup"},
        {"expect store Key ~= 3", "unknown comparison"},
        {"expect store Key in 3", "range like 1..20"},
        {"expect store Key >= many", "wants a number"},
        {"expect store Key ==", "missing the value"},
        {"expect store", "wants: expect store KEY OP VALUE"},
        {"expect played", "missing the file name"},
        {"expect visible 10 20", "node target"},
        {"tap @File.png#0", "#k"},
        {"tap @File.png+1", "+dx,dy"},
        {"tap @skel:File.json", "@skel:File.json:bone"},
        {"tap @\"open quote.png", "quote is not closed"},
    };
    for (const Case& c : cases) {
        // The bad line stands third, after a good command and a comment, so errorLine 3 shows that
        // comments are counted. The good waits around it must vanish too: one error empties the
        // whole command list.
        desktop::ReplayScript s = parseReplayScript(std::string("wait 1\n# fine\n") + c.line + "\nwait 1\n");
        EXPECT_EQ(s.errorLine, 3) << c.line;
        EXPECT_NE(s.error.find(c.errorPart), std::string::npos) << c.line << " → " << s.error;
        EXPECT_TRUE(s.commands.empty()) << c.line;
    }
}

TEST(ReplayScript, ErrorsShowLongTokensCut) {
    const std::string longWord(5000, 'x');
    // The long word stands in turn as the command, as an extra token, as a number and as a key
    // name, since each is quoted by a different message.
    for (const std::string& line : {longWord, "tap 1 2 " + longWord, "wait " + longWord, "key " + longWord}) {
        desktop::ReplayScript s = parseReplayScript(line + "\n");
        EXPECT_EQ(s.errorLine, 1);
        // The size is in bytes, and the ellipsis takes three of them in UTF-8. The next check
        // wants at least four characters of the word kept before the cut, so the message still
        // shows what was wrong.
        EXPECT_LT(s.error.size(), 200u) << s.error.substr(0, 80);
        EXPECT_NE(s.error.find("xxxx…"), std::string::npos) << s.error.substr(0, 80);
    }
}
