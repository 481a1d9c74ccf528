/*
 * Lays out short texts and checks the measured size, the line count, where the glyphs land and the
 * atlas pixels behind them. A TextStyle goes into FontLayout::layout(), which returns a content
 * size and glyph quads; each quad pairs a place in the text's box with a rectangle in one shared
 * atlas. FontLayout, the search paths and the event log all keep state between calls, so SetUp
 * resets them before each test. The fonts come from a system folder, so DejaVu Sans has to be
 * installed there.
 */
#include <gtest/gtest.h>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/io/FontLayout.h"
#include "engine/io/Texture2D.h"

using namespace stage;

namespace {

class FontLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::instance().resetForTests();
        FileUtils::instance().setSearchPaths({"/usr/share/fonts/truetype/dejavu"});
        FontLayout::resetForTests();
        EventLog::instance().clear();
    }
    void TearDown() override { FileUtils::instance().resetForTests(); }

    static TextStyle style(float size = 30) {
        TextStyle s;
        s.fontFile = "DejaVuSans.ttf";
        s.fontSize = size;
        return s;
    }
    static int errorCount() {
        int n = 0;
        // Counts only entries of kind "error", so other log entries do not disturb the check.
        for (const LogEvent& e : EventLog::instance().events()) n += e.kind == "error";
        return n;
    }
};

TEST_F(FontLayoutTest, WiderTextIsWiderAndLinesStackUp) {
    TextLayout one = FontLayout::layout("Yes", style());
    TextLayout longer = FontLayout::layout("Yes Yes Yes", style());
    TextLayout twoLines = FontLayout::layout("Yes\nYes", style());
    EXPECT_GT(one.contentSize.width, 0);
    // Three words and two spaces come to at least three times one word; 2.5 leaves room for
    // rounding.
    EXPECT_GT(longer.contentSize.width, 2.5f * one.contentSize.width);
    EXPECT_EQ(longer.contentSize.height, one.contentSize.height);
    EXPECT_EQ(twoLines.lineCount, 2);
    // The box is as wide as its widest line, and here both lines are the same.
    EXPECT_EQ(twoLines.contentSize.width, one.contentSize.width);
    EXPECT_NEAR(twoLines.contentSize.height, 2 * one.contentSize.height, 1.0f);
    // A 30-point line is about 30 units tall, whatever the renderer.
    EXPECT_NEAR(one.contentSize.height, 35, 6);
}

TEST_F(FontLayoutTest, BiggerPointSizeScalesTheText) {
    TextLayout small = FontLayout::layout("Level", style(20));
    TextLayout big = FontLayout::layout("Level", style(40));
    // Doubling the point size need not double each glyph exactly, since sizes may be rounded,
    // hence the tolerance.
    EXPECT_NEAR(big.contentSize.width / small.contentSize.width, 2.0f, 0.15f);
    EXPECT_NEAR(big.contentSize.height / small.contentSize.height, 2.0f, 0.15f);
}

TEST_F(FontLayoutTest, EmptyTextHasNoSizeUnlessTheBoxIsFixed) {
    EXPECT_EQ(FontLayout::layout("", style()).contentSize, Size(0, 0));
    TextStyle boxed = style();
    // A fixed box keeps its size even with no glyphs in it.
    boxed.dimensions = Size(166, 86);
    EXPECT_EQ(FontLayout::layout("", boxed).contentSize, Size(166, 86));
}

TEST_F(FontLayoutTest, FixedWidthWrapsAtWordsAndKeepsTheBox) {
    TextStyle boxed = style(30);
    boxed.dimensions = Size(400, 200);
    boxed.hAlign = TextHAlignment::Center;
    boxed.vAlign = TextVAlignment::Center;
    const std::string question = "Are you sure you want to leave the game now?";
    // Guards the test itself: if the text fitted into 400 on one line, nothing below would show
    // any wrapping.
    ASSERT_GT(FontLayout::layout(question, style(30)).contentSize.width, 400);

    TextLayout wrapped = FontLayout::layout(question, boxed);
    EXPECT_EQ(wrapped.contentSize, Size(400, 200));
    EXPECT_GE(wrapped.lineCount, 2);
    for (const GlyphQuad& q : wrapped.quads) {
        EXPECT_GE(q.dest.getMinX(), 0);
        EXPECT_LE(q.dest.getMaxX(), 400);
    }
}

TEST_F(FontLayoutTest, AWordLongerThanTheBoxIsCut) {
    TextStyle boxed = style(30);
    // A height of 0 leaves the height open: it grows with the lines while the width stays fixed at
    // 60.
    boxed.dimensions = Size(60, 0);
    TextLayout l = FontLayout::layout("Washroomwashroom", boxed);
    // The word has no space to wrap at, so the break has to fall between letters.
    EXPECT_GE(l.lineCount, 3);
    EXPECT_EQ(l.contentSize.width, 60);
    EXPECT_GT(l.contentSize.height, 60);
}

TEST_F(FontLayoutTest, AlignmentMovesTheGlyphsInsideTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    };
    auto firstQuad = [&](Case c) {
        TextStyle s = style(20);
        s.dimensions = Size(300, 200);
        s.hAlign = c.h;
        s.vAlign = c.v;
        TextLayout l = FontLayout::layout("Hi", s);
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. The next line
        // therefore has to cope with an empty list, where front() would be undefined.
        EXPECT_FALSE(l.quads.empty());
        return l.quads.empty() ? Rect() : l.quads.front().dest;
    };
    Rect topLeft = firstQuad({TextHAlignment::Left, TextVAlignment::Top});
    Rect centre = firstQuad({TextHAlignment::Center, TextVAlignment::Center});
    Rect bottomRight = firstQuad({TextHAlignment::Right, TextVAlignment::Bottom});
    EXPECT_LT(topLeft.getMinX(), 10);
    // y grows upwards, so text at the top lies near 200 and text at the bottom near 0.
    EXPECT_GT(topLeft.getMaxY(), 180);
    // Centred text starts half its width left of 150. The accepted range of 126 to 150 fits a text
    // up to 48 wide.
    EXPECT_NEAR(centre.getMinX(), 150 - 12, 12);
    EXPECT_NEAR(centre.getMidY(), 100, 15);
    EXPECT_GT(bottomRight.getMinX(), 260);
    EXPECT_LT(bottomRight.getMinY(), 20);
}

TEST_F(FontLayoutTest, BoldAndOutlineMakeTheTextBiggerAndOutlinesComeFirst) {
    TextLayout plain = FontLayout::layout("Yes", style(40));
    TextStyle b = style(40);
    b.bold = true;
    EXPECT_GT(FontLayout::layout("Yes", b).contentSize.width, plain.contentSize.width);

    TextStyle o = style(40);
    o.outlineWidth = 2;
    TextLayout outlined = FontLayout::layout("Yes", o);
    // An outline of 2 on both sides adds 4 to the width.
    EXPECT_NEAR(outlined.contentSize.width, plain.contentSize.width + 4, 1);
    // Three letters appear twice: all the outlines first, then the three fills, so that drawing in
    // list order puts the fills on top. Quad i and quad i + 3 belong to the same letter.
    ASSERT_EQ(outlined.quads.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(outlined.quads[i].outline);
        EXPECT_FALSE(outlined.quads[i + 3].outline);
        // The outline surrounds its glyph.
        EXPECT_GT(outlined.quads[i].dest.size.width, outlined.quads[i + 3].dest.size.width);
    }
}

TEST_F(FontLayoutTest, MissingFontFallsBackToDejaVuWithOneLogLine) {
    TextStyle s = style(30);
    s.fontFile = "Marker Felt.ttf";
    TextLayout a = FontLayout::layout("Play", s);
    TextLayout b = FontLayout::layout("Play again", s);
    EXPECT_TRUE(a.usedFallbackFont);
    EXPECT_GT(a.contentSize.width, 0);
    EXPECT_GT(b.contentSize.width, a.contentSize.width);
    // Two layouts asked for the missing font, but only the first may log it; otherwise a label
    // laid out again and again would flood the log.
    EXPECT_EQ(errorCount(), 1);
    // The fallback measures the same as DejaVu Sans asked for by name.
    EXPECT_EQ(FontLayout::layout("Play", style(30)).contentSize, a.contentSize);
}

TEST_F(FontLayoutTest, GlyphsLandInTheSharedAtlasAsCoverage) {
    Texture2D* atlas = FontLayout::atlas();
    unsigned before = atlas->getVersion();
    TextLayout l = FontLayout::layout("Ok", style(30));
    ASSERT_EQ(l.quads.size(), 2u);
    // New glyphs raise the version, which is how a change to the atlas can be noticed.
    EXPECT_GT(atlas->getVersion(), before);
    const GlyphQuad& q = l.quads[0];
    // Equal sizes mean that the glyph is drawn at one atlas pixel per unit, without scaling.
    EXPECT_EQ(q.dest.size, q.atlasRect.size);
    const auto& px = atlas->pixels();
    ASSERT_EQ(px.size(), size_t(atlas->getPixelsWide()) * atlas->getPixelsHigh() * 4);
    int covered = 0;
    for (int y = int(q.atlasRect.getMinY()); y < int(q.atlasRect.getMaxY()); ++y)
        for (int x = int(q.atlasRect.getMinX()); x < int(q.atlasRect.getMaxX()); ++x) {
            size_t i = (size_t(y) * atlas->getPixelsWide() + x) * 4;
            // The colour channel stays at 255 even where there is no ink; the glyph's shape is in
            // the alpha byte, at offset 3.
            EXPECT_EQ(px[i], 255);
            covered += px[i + 3] > 128;
        }
    // Requires real ink: more than 20 pixels over half covered, not just a reserved rectangle.
    EXPECT_GT(covered, 20);
    Vec2 uv[4];
    FontLayout::uvFor(q, uv);
    EXPECT_LT(uv[2].y, uv[0].y);  // top corners sample higher rows
    EXPECT_LT(uv[0].x, uv[1].x);
    // Laying the same text out again adds nothing.
    unsigned after = atlas->getVersion();
    FontLayout::layout("Ok", style(30));
    EXPECT_EQ(atlas->getVersion(), after);
}

TEST_F(FontLayoutTest, BrokenUtf8StillLaysOut) {
    // 0xff never occurs in valid UTF-8, and 0xc3 opens a two-byte character that the text ends
    // before completing. Both must be survived without reading past the end.
    TextLayout l = FontLayout::layout(std::string("A\xff\xc3", 3), style(20));
    EXPECT_EQ(l.lineCount, 1);
    EXPECT_GT(l.contentSize.width, 0);
}

}  // namespace
