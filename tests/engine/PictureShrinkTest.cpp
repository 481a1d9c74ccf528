// Pictures stored smaller than they are: each stored pixel is the mean of the
// part of the picture it covers, a flat colour stays exactly itself, colours
// never exceed their alpha, and a picture shrunk row by row as it is read
// equals one shrunk whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/io/PictureShrink.h"

namespace {

std::vector<uint8_t> flat(int w, int h, std::vector<uint8_t> rgba) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), rgba.begin(), rgba.end());
    return px;
}

// Premultiplied pixels that change at every pixel: colour ≤ alpha.
std::vector<uint8_t> busy(int w, int h) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t a = uint8_t((x * 37 + y * 11) % 256);
            px.insert(px.end(), {uint8_t(a * ((x + y) % 5) / 4), uint8_t(a / 2), uint8_t(x % 2 ? a : 0), a});
        }
    return px;
}

}  // namespace

TEST(PictureShrink, AFlatColourStaysExactlyItselfAtEverySize) {
    struct Case {
        int w, h, newW, newH;
    };
    for (const Case& c : {Case{768, 4, 576, 4}, Case{7, 5, 3, 5}, Case{5, 9, 1, 4}, Case{10, 10, 10, 3},
                          Case{1, 1, 1, 1}, Case{513, 2, 385, 1}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " -> " << c.newW << "x" << c.newH);
        const std::vector<uint8_t> out =
            stage::shrinkPicture(flat(c.w, c.h, {200, 90, 17, 201}), c.w, c.h, c.newW, c.newH);
        EXPECT_EQ(out, flat(c.newW, c.newH, {200, 90, 17, 201}));
    }
}

TEST(PictureShrink, EachStoredPixelIsTheMeanOfThePartItCovers) {
    // One row of four pixels, 0, 60, 120, 240 in every channel.
    std::vector<uint8_t> row;
    for (uint8_t v : {0, 60, 120, 240}) row.insert(row.end(), {v, v, v, v});
    struct Case {
        int newW;
        std::vector<int> want;  // one channel of each stored pixel
    };
    for (const Case& c : {Case{2, {30, 180}},
                          // Each covers a pixel and a third: ¾ of one and ¼ of the next, then halves.
                          Case{3, {(0 * 3 + 60) / 4, (60 * 2 + 120 * 2) / 4, (120 + 240 * 3) / 4}},
                          Case{1, {105}}, Case{4, {0, 60, 120, 240}}}) {
        SCOPED_TRACE(c.newW);
        const std::vector<uint8_t> out = stage::shrinkPicture(row, 4, 1, c.newW, 1);
        ASSERT_EQ(out.size(), c.want.size() * 4);
        for (size_t i = 0; i < c.want.size(); ++i)
            for (int ch = 0; ch < 4; ++ch) EXPECT_NEAR(out[i * 4 + size_t(ch)], c.want[i], 1) << i;
    }
    // Down a column the same.
    const std::vector<uint8_t> column = stage::shrinkPicture(row, 1, 4, 1, 2);
    ASSERT_EQ(column.size(), 8u);
    EXPECT_EQ(column[0], 30);
    EXPECT_EQ(column[4], 180);
}

TEST(PictureShrink, ColoursNeverExceedTheirAlphaAndRowsShrinkAsTheWhole) {
    struct Case {
        int w, h, newW, newH;
    };
    for (const Case& c :
         {Case{768, 6, 576, 6}, Case{31, 17, 23, 17}, Case{31, 17, 23, 9}, Case{600, 3, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " -> " << c.newW << "x" << c.newH);
        const std::vector<uint8_t> in = busy(c.w, c.h);
        const std::vector<uint8_t> out = stage::shrinkPicture(in, c.w, c.h, c.newW, c.newH);
        ASSERT_EQ(out.size(), size_t(c.newW) * size_t(c.newH) * 4);
        for (size_t i = 0; i < out.size(); i += 4)
            for (int ch = 0; ch < 3; ++ch) EXPECT_LE(out[i + size_t(ch)], out[i + 3]) << i / 4;
        if (c.newH != c.h) continue;
        const stage::RowShrink shrink(c.w, c.newW);
        ASSERT_EQ(shrink.newWidth(), c.newW);
        std::vector<uint8_t> rows(out.size());
        for (int y = 0; y < c.h; ++y)
            shrink(in.data() + size_t(y) * size_t(c.w) * 4, rows.data() + size_t(y) * size_t(c.newW) * 4);
        EXPECT_EQ(rows, out);
    }
}

TEST(PictureShrink, StoredSidesRoundAndNeverGrow) {
    struct Case {
        int side;
        float scale;
        int want;
    };
    for (const Case& c : {Case{768, 0.75f, 576}, Case{1280, 1.0f, 1280}, Case{600, 1.5f, 600},
                          Case{3, 0.1f, 1}, Case{1001, 0.75f, 751}, Case{513, 0.999f, 512}}) {
        EXPECT_EQ(stage::shrunkSide(c.side, c.scale), c.want) << c.side << " at " << c.scale;
    }
}
