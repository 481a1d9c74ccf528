/*
 * Parses property lists held in strings or files into a ValueMap and checks the values, their
 * types and the errors logged, then checks the parsers for points, rects and sizes written as
 * strings. Failures are seen through EventLog, one instance shared by all the tests here, so a
 * count means something only after a clear: the fixture clears before each of its tests, while the
 * loop over malformed input and the plain TEST clear it themselves. The file test also changes the
 * shared FileUtils instance and resets it on both sides of its reads.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"

using namespace stage;
namespace fs = std::filesystem;

namespace {

const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// The body goes in verbatim, with nothing escaped or checked, which lets the malformed cases pass
// broken markup through the same wrapper.
std::string plist(const std::string& body) {
    // Both kHeader and the literal are char pointers, which cannot be added, so one has to become
    // a std::string first.
    return std::string(kHeader) + "<plist version=\"1.0\">" + body + "</plist>";
}

// The tags balance: a depth of 2 gives two opening tags, then two closing ones. Each level takes
// 15 characters, so the 100000 levels used below make 1.5 million.
std::string deeplyNested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<array>";
    for (int i = 0; i < depth; ++i) s += "</array>";
    return s;
}

int errorCount() {
    int n = 0;
    // The comparison adds 1 or 0, so events of other kinds are passed over and the result covers
    // everything since the last clear.
    for (const LogEvent& e : EventLog::instance().events()) n += e.kind == "error";
    return n;
}

class PlistReaderTest : public ::testing::Test {
protected:
    void SetUp() override { EventLog::instance().clear(); }
};

TEST_F(PlistReaderTest, ReadsEveryKindOfValueAndNesting) {
    // The raw string keeps its line breaks and indentation, so this also requires blank text
    // between elements to be accepted, unlike the stray word in the malformed cases.
    ValueMap m = PlistReader::getValueMapFromData(plist(R"(
<dict>
  <key>maxParticles</key><integer>250</integer>
  <key>angle</key><real>-90.5</real>
  <key>blendAdditive</key><true/>
  <key>ignored</key><false/>
  <key>textureFileName</key><string>Water_Color_Bubble3.png</string>
  <key>textureImageData</key><data>
    H4sIAAAAAAAAA+3d
  </data>
  <key>made</key><date>2016-03-01T10:00:00Z</date>
  <key>bodies</key>
  <dict>
    <key>panel</key>
    <dict>
      <key>anchorpoint</key><string>{ 0.5,0.5 }</string>
      <key>fixtures</key>
      <array>
        <dict><key>polygons</key><array><array><string>{-10,4}</string><string>{3, -2.5}</string></array></array></dict>
      </array>
    </dict>
  </dict>
  <key>empty</key><string></string>
  <key>list</key><array/>
</dict>)"));
    EXPECT_EQ(errorCount(), 0);
    EXPECT_EQ(valueAt(m, "maxParticles").asInt(), 250);
    // The number alone would not show that it was stored as an Integer.
    EXPECT_EQ(valueAt(m, "maxParticles").type(), Value::Type::Integer);
    EXPECT_DOUBLE_EQ(valueAt(m, "angle").asDouble(), -90.5);
    EXPECT_TRUE(valueAt(m, "blendAdditive").asBool());
    EXPECT_EQ(valueAt(m, "ignored").type(), Value::Type::Boolean);
    EXPECT_FALSE(valueAt(m, "ignored").asBool());
    EXPECT_EQ(valueAt(m, "textureFileName").asString(), "Water_Color_Bubble3.png");
    // The data element comes back as its base64 text, not decoded. A search is used because the
    // element also has line breaks and spaces around that text.
    EXPECT_NE(valueAt(m, "textureImageData").asString().find("H4sIAAAAAAAAA+3d"), std::string::npos);
    EXPECT_EQ(valueAt(m, "made").asString(), "2016-03-01T10:00:00Z");
    EXPECT_TRUE(valueAt(m, "empty").asString().empty());
    EXPECT_EQ(valueAt(m, "list").type(), Value::Type::Array);

    const ValueMap& panel = valueAt(valueAt(m, "bodies").asValueMap(), "panel").asValueMap();
    EXPECT_EQ(pointFromString(valueAt(panel, "anchorpoint").asString()), Vec2(0.5f, 0.5f));
    const ValueVector& fixtures = valueAt(panel, "fixtures").asValueVector();
    // Stops the test here if the array is empty, before fixtures[0] is read.
    ASSERT_EQ(fixtures.size(), 1u);
    const ValueVector& polygon =
        valueAt(fixtures[0].asValueMap(), "polygons").asValueVector()[0].asValueVector();
    ASSERT_EQ(polygon.size(), 2u);
    EXPECT_EQ(pointFromString(polygon[1].asString()), Vec2(3, -2.5f));
}

TEST_F(PlistReaderTest, MalformedInputGivesAnEmptyMapAndOneLogLine) {
    // A valid document, from which the two cut cases are made: the cut inside a tag keeps four
    // characters of the integer tag, ending in "<int".
    const std::string good =
        plist("<dict><key>a</key><integer>1</integer><key>b</key><string>x</string></dict>");
    struct Case {
        const char* what;
        std::string data;
    };
    // Each entry must fail by itself with one error. The garbage entry gives its length, 14,
    // because it starts with a zero byte and a plain C string would end there.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"cut inside a tag", good.substr(0, good.find("<integer>") + 4)},
        {"binary garbage", std::string("\x00\x01\xff\xfe\x89PNG\r\n\x1a\n\x00\x00", 14)},
        {"binary plist", "bplist00\xd1\x01\x02Q"},
        {"key without value", plist("<dict><key>a</key></dict>")},
        {"value without key", plist("<dict><integer>1</integer></dict>")},
        {"two keys in a row", plist("<dict><key>a</key><key>b</key><true/></dict>")},
        {"element inside a string", plist("<dict><key>a</key><string><dict/></string></dict>")},
        {"element inside a key", plist("<dict><key><string>a</string></key><true/></dict>")},
        {"key in an array", plist("<array><key>a</key></array>")},
        {"unknown element", plist("<dict><key>a</key><float>1</float></dict>")},
        {"bad integer", plist("<dict><key>a</key><integer>12abc</integer></dict>")},
        {"bad real", plist("<dict><key>a</key><real></real></dict>")},
        {"stray text", plist("<dict>hello<key>a</key><true/></dict>")},
        {"mismatched tags", std::string(kHeader) + "<plist><dict><key>a</key><true/></array></plist>"},
        {"root is an array", plist("<array><integer>1</integer></array>")},
        {"two roots in plist", plist("<dict/><dict/>")},
        {"empty plist", plist("")},
        {"deep nesting", plist(deeplyNested(100000))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, not once a case; without this the second case would
        // count 2 errors.
        EventLog::instance().clear();
        // The second argument names the source in the log: it returns in the event name checked
        // below.
        ValueMap m = PlistReader::getValueMapFromData(c.data, "shape.plist");
        EXPECT_TRUE(m.empty());
        EXPECT_EQ(errorCount(), 1);
        // Calling back() on an empty container is undefined, so this has to be an ASSERT; it ends
        // the whole test, leaving later cases unrun.
        ASSERT_FALSE(EventLog::instance().events().empty());
        EXPECT_EQ(EventLog::instance().events().back().name, "property list shape.plist");
    }
}

TEST_F(PlistReaderTest, ADictionaryWithoutThePlistWrapperIsRead) {
    ValueMap m = PlistReader::getValueMapFromData("<dict><key>duration</key><real>-1</real></dict>");
    EXPECT_EQ(valueAt(m, "duration").asFloat(), -1.0f);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(PlistReaderTest, FilesAreFoundThroughTheSearchPaths) {
    // The process id keeps test processes running at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("nuvelorima-plist-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before it is read below.
    std::ofstream(dir / "panel.plist") << plist("<dict><key>format</key><integer>1</integer></dict>");
    FileUtils::instance().resetForTests();
    FileUtils::instance().setSearchPaths({dir.string()});
    EXPECT_EQ(valueAt(FileUtils::instance().getValueMapFromFile("panel.plist"), "format").asInt(), 1);
    EXPECT_TRUE(PlistReader::getValueMapFromFile("nothing.plist").empty());
    // Only the missing file may log: a total of 1 also shows that reading panel.plist logged no
    // error.
    EXPECT_EQ(errorCount(), 1);
    FileUtils::instance().resetForTests();
    fs::remove_all(dir);
}

TEST(PointString, ParsesPointsSizesAndRects) {
    struct Case {
        const char* text;
        bool ok;
        Vec2 point;
    };
    // Spaces inside the braces and exponents are accepted (3e1 is 30); a missing brace, another
    // separator or text after the closing brace is refused.
    const Case points[] = {
        {"{1,2}", true, {1, 2}},
        {"{ -10.5 , 3e1 }", true, {-10.5f, 30}},
        {"{0.5,0.5}", true, {0.5f, 0.5f}},
        {"{1,2", false, {}},
        {"1,2", false, {}},
        {"{1;2}", false, {}},
        {"{a,b}", false, {}},
        {"{1,2}x", false, {}},
        {"", false, {}},
        {"{}", false, {}},
    };
    for (const Case& c : points) {
        SCOPED_TRACE(c.text);
        // No expected point is (99, 99), so a parse that reports success without writing its
        // result fails the comparison.
        Vec2 p(99, 99);
        EXPECT_EQ(parsePoint(c.text, p), c.ok);
        if (c.ok) {
            EXPECT_EQ(p, c.point);
        }
    }
    Rect r;
    EXPECT_TRUE(parseRect("{{2, 4}, {30, 40}}", r));
    EXPECT_EQ(r, Rect(2, 4, 30, 40));
    EXPECT_FALSE(parseRect("{{2,4},{30}}", r));
    Size s;
    EXPECT_TRUE(parseSize("{166,86}", s));
    EXPECT_EQ(s, Size(166, 86));

    // This test has no fixture to clear the log, and the count below must cover just the next two
    // calls.
    EventLog::instance().clear();
    EXPECT_EQ(pointFromString("garbage"), Vec2(0, 0));
    EXPECT_EQ(rectFromString("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
    // Unreadable text gives the zero point and logs one event; the valid rect adds none.
    EXPECT_EQ(EventLog::instance().events().size(), 1u);
}

}  // namespace
