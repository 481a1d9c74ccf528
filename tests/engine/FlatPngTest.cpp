// The flat pictures the test art is made of are PNG files every reader
// takes: libpng (which checks every chunk's CRC and the stream's Adler sum)
// gives back a picture of their size with every channel at their value. The
// table's sizes put the end of a row on and either side of a whole number of
// 258-byte copies, take fewer than eight, eight to sixteen and thousands of
// copies, and go past the 32 KB window, where every row is written from
// scratch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/PngPixels.h"
#include "tests/support/FlatPng.h"

namespace fs = std::filesystem;

namespace {

struct FlatCase {
    int width, height;
    unsigned char value;
};

void PrintTo(const FlatCase& c, std::ostream* os) {
    *os << c.width << " x " << c.height << " of " << int(c.value);
}

class FlatPngTest : public ::testing::TestWithParam<FlatCase> {
protected:
    void SetUp() override {
        m_file = fs::temp_directory_path() / ("nuvelorima-flat-" + std::to_string(::getpid()) + ".png");
    }
    void TearDown() override { fs::remove(m_file); }
    fs::path m_file;
};

}  // namespace

TEST_P(FlatPngTest, ReadsBackAsItsSizeWithEveryChannelAtItsValue) {
    const FlatCase c = GetParam();
    std::ofstream(m_file, std::ios::binary) << flatPng(c.width, c.height, c.value);
    std::vector<uint8_t> rgba;
    std::string why;
    ASSERT_TRUE(stage::readPngPixels(m_file.string(), c.width, c.height, rgba, why)) << why;
    ASSERT_EQ(rgba.size(), size_t(c.width) * c.height * 4);
    const auto other = std::find_if(rgba.begin(), rgba.end(), [&](uint8_t v) { return v != c.value; });
    EXPECT_EQ(other, rgba.end()) << "byte " << (other - rgba.begin()) << " is " << int(*other);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FlatPngTest,
                         ::testing::Values(FlatCase{1, 1, 200}, FlatCase{3, 2, 0}, FlatCase{64, 5, 200},
                                           FlatCase{65, 7, 143}, FlatCase{129, 3, 144}, FlatCase{100, 8, 200},
                                           FlatCase{768, 1024, 200}, FlatCase{8191, 3, 255},
                                           FlatCase{8192, 3, 200}));

TEST(FlatPng, APictureWithoutPixelsHasNoFile) {
    EXPECT_TRUE(flatPng(0, 10, 200).empty());
    EXPECT_TRUE(flatPng(10, -1, 200).empty());
}
