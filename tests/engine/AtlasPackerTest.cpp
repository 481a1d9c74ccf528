/*
 * Puts a rectangle packer for one square page through placing, refusing and releasing, and judges
 * it by the places it hands back. They have to lie inside the page and stay apart, and room given
 * back has to be usable again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/AtlasPacker.h"

using stage::AtlasPacker;

namespace {

// Strict comparisons make shared edges count as apart: a place at x 0 with width 64 and one at x
// 64 do not overlap, because 64 < 64 is false.
bool overlap(const AtlasPacker::Place& a, const AtlasPacker::Place& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void expectApartAndInside(const std::vector<AtlasPacker::Place>& places, int side) {
    for (size_t i = 0; i < places.size(); ++i) {
        const AtlasPacker::Place& p = places[i];
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.w <= side && p.y + p.h <= side) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(p, places[j])) << i << " and " << j;
    }
}

}  // namespace

TEST(AtlasPackerTest, MixedSizesFillAPageWithoutOverlapUntilItIsFull) {
    AtlasPacker packer(256);
    std::vector<AtlasPacker::Place> places;
    const int sizes[][2] = {{100, 60}, {20, 20}, {64, 64}, {256, 10}, {30, 58}, {90, 45}};
    for (int round = 0; round < 40; ++round) {
        const int* s = sizes[round % 6];
        AtlasPacker::Place p;
        // A refusal only skips this size, since a smaller one may still fit. The forty rounds ask
        // for 126132 pixels of area and the page has 65536, so some must be refused.
        if (!packer.place(s[0], s[1], &p)) continue;
        EXPECT_EQ(p.w, s[0]);
        EXPECT_EQ(p.h, s[1]);
        places.push_back(p);
    }
    expectApartAndInside(places, 256);
    EXPECT_EQ(packer.placed(), int(places.size()));
    // Much of the page is used, and at its end a small picture still finds room.
    long area = 0;
    for (const auto& p : places) area += long(p.w) * p.h;
    EXPECT_GT(area, 256L * 256 / 2);
    AtlasPacker::Place tiny;
    EXPECT_TRUE(packer.place(4, 4, &tiny));
}

TEST(AtlasPackerTest, RefusesWhatCannotFit) {
    AtlasPacker packer(128);
    AtlasPacker::Place p;
    EXPECT_FALSE(packer.place(129, 10, &p));
    EXPECT_FALSE(packer.place(0, 10, &p));
    // The whole page still fits here, so the two refused requests took no room.
    EXPECT_TRUE(packer.place(128, 128, &p));
    EXPECT_FALSE(packer.place(1, 1, &p));
}

TEST(AtlasPackerTest, AReleasedPlaceIsUsedAgainAndAnEmptiedPageStartsOver) {
    AtlasPacker packer(128);
    AtlasPacker::Place a, b, c;
    ASSERT_TRUE(packer.place(64, 128, &a));
    ASSERT_TRUE(packer.place(64, 128, &b));
    ASSERT_FALSE(packer.place(10, 10, &c));
    packer.release(a);
    ASSERT_TRUE(packer.place(32, 100, &c));
    EXPECT_EQ(c.x, a.x);
    EXPECT_EQ(c.y, a.y);
    AtlasPacker::Place d;
    ASSERT_TRUE(packer.place(32, 128, &d));  // what was left of the released place, beside c
    EXPECT_FALSE(overlap(c, d));
    EXPECT_FALSE(overlap(d, b));
    packer.release(b);
    packer.release(c);
    packer.release(d);
    EXPECT_TRUE(packer.empty());
    // A picture of the full page size fits only if the released pieces count as one free area
    // again.
    ASSERT_TRUE(packer.place(128, 128, &a));
}
