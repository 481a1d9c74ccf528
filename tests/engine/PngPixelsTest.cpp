// Every kind of PNG a painter's tool may save comes out as the same RGBA8
// pixels: a table of small files written with libpng (palette with and
// without transparency, grey with alpha or a transparent grey, fewer than 8
// or 16 bits a sample, interlaced), each decoded and compared pixel by pixel
// with what it shows; then the files a picture cannot be read from.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/DecodeQueue.h"
#include "engine/io/PictureShrink.h"
#include "engine/io/PlainPng.h"
#include "engine/io/PngPixels.h"

namespace fs = std::filesystem;

namespace {

struct PngKind {
    const char* name;
    int width, height;
    int colorType;  // PNG_COLOR_TYPE_…
    int bitDepth;
    bool interlaced;
    std::vector<unsigned> samples;   // row after row, one value a sample (a palette index for a palette)
    std::vector<png_color> palette;  // for palette files
    std::vector<uint8_t> paletteAlpha;
    bool transparentKey = false;  // grey or RGB files: this colour is transparent
    png_color_16 key{};
    std::vector<uint8_t> want;  // RGBA8
    int filters = 0;            // PNG_FILTER_…: the writer's own choice when 0
    int idatBytes = 0;          // the most each IDAT chunk holds: the writer's own choice when 0
};

void PrintTo(const PngKind& k, std::ostream* os) {
    *os << k.name;
}

int channels(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        default:
            return 1;
    }
}

// libpng's own writer, so the table's files are exactly the kinds it names.
bool writePng(const std::string& path, const PngKind& k, std::vector<png_bytep>& rows) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(k.width), png_uint_32(k.height), k.bitDepth, k.colorType,
                     k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        if (!k.palette.empty()) png_set_PLTE(png, info, k.palette.data(), int(k.palette.size()));
        if (!k.paletteAlpha.empty())
            png_set_tRNS(png, info, k.paletteAlpha.data(), int(k.paletteAlpha.size()), nullptr);
        if (k.transparentKey) png_set_tRNS(png, info, nullptr, 0, &k.key);
        if (k.filters) png_set_filter(png, PNG_FILTER_TYPE_BASE, k.filters);
        if (k.idatBytes) png_set_compression_buffer_size(png, size_t(k.idatBytes));
        png_write_info(png, info);
        if (k.bitDepth < 8) png_set_packing(png);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    std::fclose(file);
    return ok;
}

class PngFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("nuvelorima-png-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string write(const PngKind& k) {
        // One byte a sample below 16 bits (packed by libpng), two big-endian bytes at 16.
        const size_t perSample = k.bitDepth == 16 ? 2 : 1;
        const size_t rowBytes = size_t(k.width) * size_t(channels(k.colorType)) * perSample;
        m_bytes.assign(rowBytes * size_t(k.height), 0);
        for (size_t i = 0; i < k.samples.size(); ++i) {
            if (perSample == 2) {
                m_bytes[2 * i] = uint8_t(k.samples[i] >> 8);
                m_bytes[2 * i + 1] = uint8_t(k.samples[i]);
            } else {
                m_bytes[i] = uint8_t(k.samples[i]);
            }
        }
        std::vector<png_bytep> rows;
        for (int y = 0; y < k.height; ++y) rows.push_back(m_bytes.data() + size_t(y) * rowBytes);
        const std::string path = (m_dir / (std::string(k.name) + ".png")).string();
        EXPECT_TRUE(writePng(path, k, rows));
        return path;
    }

    fs::path m_dir;
    std::vector<uint8_t> m_bytes;
};

class PngPixels : public PngFiles, public ::testing::WithParamInterface<PngKind> {};

// A 5 × 5 interlaced picture: every Adam7 pass holds some of its pixels.
PngKind interlaced() {
    PngKind k{"InterlacedRgba", 5, 5, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, {}, {}, {}, false, {}, {}};
    for (unsigned y = 0; y < 5; ++y)
        for (unsigned x = 0; x < 5; ++x) {
            const unsigned px[4] = {x * 50, y * 50, 10 * x + y, 255 - 11 * (x + 5 * y)};
            for (unsigned v : px) {
                k.samples.push_back(v);
                k.want.push_back(uint8_t(v));
            }
        }
    return k;
}

// The pixels with their colour multiplied by their alpha, rounded to the nearest.
std::vector<uint8_t> premultiplied(std::vector<uint8_t> rgba) {
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) rgba[i + c] = uint8_t((rgba[i + c] * rgba[i + 3] + 127) / 255);
    return rgba;
}

const png_color kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

}  // namespace

TEST_P(PngPixels, DecodeToTheRgbaPixelsTheyShow) {
    const PngKind& k = GetParam();
    const std::string path = write(k);
    for (bool multiply : {false, true}) {
        stage::DecodedImage image = stage::decodeImageFile(path, k.width, k.height, multiply);
        ASSERT_EQ(image.error, "");
        const std::vector<uint8_t> want = multiply ? premultiplied(k.want) : k.want;
        ASSERT_EQ(image.rgba.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(int(image.rgba[i]), int(want[i]))
                << "pixel " << i / 4 << " byte " << i % 4 << (multiply ? " (premultiplied)" : "");
        EXPECT_EQ(image.multiplied, multiply);
    }
    // Stored narrower, as a window smaller than the design keeps large
    // pictures: shrunk row by row as read, the same as the whole shrunk.
    if (k.width < 2) return;
    const stage::DecodedImage whole = stage::decodeImageFile(path, k.width, k.height, true);
    const stage::DecodedImage narrow = stage::decodeImageFile(path, k.width, k.height, true, k.width - 1, 0);
    ASSERT_EQ(narrow.error, "");
    EXPECT_EQ(narrow.width, k.width - 1);
    EXPECT_EQ(narrow.height, k.height);
    EXPECT_EQ(narrow.rgba, stage::shrinkPicture(whole.rgba, k.width, k.height, k.width - 1, k.height));
}

TEST_P(PngPixels, TheAlphaMeasuredWhileDecodingIsThatOfThePixelsAsStored) {
    // Measured row by row as the rows are read (or after, when they are not
    // read in order), for every stored form.
    const PngKind& k = GetParam();
    const std::string path = write(k);
    const struct {
        const char* name;
        int storedWidth, storedHeight;
    } forms[] = {
        {"whole", 0, 0}, {"narrower", k.width - 1, 0}, {"smaller both ways", k.width - 1, k.height - 1}};
    for (const auto& f : forms) {
        if (f.storedWidth < 0 || f.storedHeight < 0 || (k.width < 2 && f.storedWidth)) continue;
        const stage::DecodedImage image =
            stage::decodeImageFile(path, k.width, k.height, true, f.storedWidth, f.storedHeight, true);
        ASSERT_EQ(image.error, "") << f.name;
        ASSERT_TRUE(image.alphaMeasured) << f.name;
        const stage::AlphaExtent want = stage::measureAlpha(image.rgba.data(), image.width, image.height);
        EXPECT_EQ(image.alpha.x, want.x) << f.name;
        EXPECT_EQ(image.alpha.y, want.y) << f.name;
        EXPECT_EQ(image.alpha.w, want.w) << f.name;
        EXPECT_EQ(image.alpha.h, want.h) << f.name;
        EXPECT_EQ(image.alpha.opaque, want.opaque) << f.name;
    }
    EXPECT_FALSE(stage::decodeImageFile(path, k.width, k.height, true).alphaMeasured)
        << "measured only when asked";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PngPixels,
    ::testing::Values(PngKind{"PaletteWithTransparency",
                              3,
                              2,
                              PNG_COLOR_TYPE_PALETTE,
                              8,
                              false,
                              {0, 1, 2, 3, 0, 1},
                              {kRed, kGreen, kBlue, kWhite},
                              {255, 128, 0},  // entries past the list are opaque
                              false,
                              {},
                              {255, 0,   0,   255, 0,   255, 0, 128, 0, 0,   255, 0,
                               255, 255, 255, 255, 255, 0,   0, 255, 0, 255, 0,   128}},
                      PngKind{"TwoBitPaletteOpaque",
                              5,
                              1,
                              PNG_COLOR_TYPE_PALETTE,
                              2,
                              false,
                              {3, 2, 1, 0, 3},
                              {kRed, kGreen, kBlue, kWhite},
                              {},
                              false,
                              {},
                              {255, 255, 255, 255, 0, 0,   255, 255, 0,   255,
                               0,   255, 255, 0,   0, 255, 255, 255, 255, 255}},
                      PngKind{"GreyWithAlpha",
                              2,
                              2,
                              PNG_COLOR_TYPE_GRAY_ALPHA,
                              8,
                              false,
                              {0, 255, 200, 0, 90, 64, 255, 1},
                              {},
                              {},
                              false,
                              {},
                              {0, 0, 0, 255, 200, 200, 200, 0, 90, 90, 90, 64, 255, 255, 255, 1}},
                      PngKind{"OneBitGrey",
                              3,
                              1,
                              PNG_COLOR_TYPE_GRAY,
                              1,
                              false,
                              {1, 0, 1},
                              {},
                              {},
                              false,
                              {},
                              {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
                      PngKind{"SixteenBitGreyWithATransparentGrey",
                              3,
                              1,
                              PNG_COLOR_TYPE_GRAY,
                              16,
                              false,
                              // 0x12FF is opaque although its high byte is the key's: the key is all 16 bits.
                              {0x1234, 0xABCD, 0x12FF},
                              {},
                              {},
                              true,
                              png_color_16{0, 0, 0, 0, 0x1234},
                              {0x12, 0x12, 0x12, 0, 0xAB, 0xAB, 0xAB, 255, 0x12, 0x12, 0x12, 255}},
                      PngKind{"SixteenBitRgba",
                              2,
                              1,
                              PNG_COLOR_TYPE_RGB_ALPHA,
                              16,
                              false,
                              {0xFFFF, 0x8000, 0x00FF, 0x7F80, 0x0100, 0x0000, 0xFE01, 0xFFFF},
                              {},
                              {},
                              false,
                              {},
                              {0xFF, 0x80, 0x00, 0x7F, 0x01, 0x00, 0xFE, 0xFF}},
                      PngKind{"RgbWithATransparentColour",
                              2,
                              1,
                              PNG_COLOR_TYPE_RGB,
                              8,
                              false,
                              {10, 20, 30, 10, 20, 31},
                              {},
                              {},
                              true,
                              png_color_16{0, 10, 20, 30, 0},
                              {10, 20, 30, 0, 10, 20, 31, 255}},
                      interlaced()),
    [](const ::testing::TestParamInfo<PngKind>& info) { return std::string(info.param.name); });

// Art is 8-bit RGBA, not interlaced: read without libpng. Each filter a row
// can be written with, on pixels that wrap round (sums past 255) and tie in
// the Paeth predictor, or that repeat along a row (clear margins, flat
// colour, runs ending inside and across a vector's four pixels), in one
// IDAT chunk or many, gives the pixels written: whole, row by row, and
// premultiplied as read. A file of that kind cut short or with its stream
// damaged is refused by that reader and fails with its reason.
TEST_F(PngFiles, PlainRgbaFilesGiveThePixelsWrittenWhateverTheFilter) {
    const struct {
        const char* name;
        int filters;
    } filters[] = {{"None", PNG_FILTER_NONE},   {"Sub", PNG_FILTER_SUB},     {"Up", PNG_FILTER_UP},
                   {"Average", PNG_FILTER_AVG}, {"Paeth", PNG_FILTER_PAETH}, {"Mixed", PNG_ALL_FILTERS}};
    const auto noise = [](int x, int y, uint32_t& seed) {
        seed = seed * 1103515245u + 12345u;
        // Flat runs (ties), steps and noise, a byte at a time.
        return x % 11 < 4 ? 200u + unsigned(y) : x % 11 < 7 ? unsigned(x * 9 + y * 50) : seed >> 24;
    };
    const auto repeats = [](int x, int y, uint32_t&) {
        const int pixel = x / 4, channel = x % 4;
        // Clear at the left, then runs of 1 to 4 pixels (longer lower
        // down), then one colour a row, another the row below.
        const unsigned run = pixel < 5 ? 0u : pixel < 26 ? unsigned((pixel - 5) / (1 + y % 4)) + 1 : 40u + y;
        return run == 0 ? 0u : run * (37u + 60u * unsigned(channel)) + unsigned(channel == 3) * 90u;
    };
    const struct {
        const char* name;
        unsigned (*value)(int x, int y, uint32_t& seed);
        int idatBytes;  // the writer's IDAT size; 0: its own
    } pictures[] = {{"Noise", +noise, 0}, {"Repeats", +repeats, 0}, {"NoiseInSmallChunks", +noise, 40}};
    for (const auto& picture : pictures)
        for (const auto& f : filters) {
            const std::string name = std::string(picture.name) + f.name;
            PngKind k{name.c_str(), 37, 9,        PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {}, false,
                      {},           {}, f.filters};
            k.idatBytes = picture.idatBytes;
            uint32_t seed = 12345;
            for (int y = 0; y < k.height; ++y)
                for (int x = 0; x < k.width * 4; ++x) {
                    const unsigned v = picture.value(x, y, seed);
                    k.samples.push_back(v & 0xFF);
                    k.want.push_back(uint8_t(v));
                }
            const std::string path = write(k);
            std::vector<uint8_t> whole;
            EXPECT_TRUE(stage::readPlainPngWhole(path, k.width, k.height, whole, nullptr)) << name;
            EXPECT_EQ(whole, k.want) << name;
            std::vector<uint8_t> rows, two(size_t(k.width) * 8);
            const std::function<uint8_t*(int)> at = [&](int y) {
                return two.data() + size_t(y & 1) * two.size() / 2;
            };
            const std::function<void(int, uint8_t*)> row = [&](int, uint8_t* r) {
                rows.insert(rows.end(), r, r + k.width * 4);
            };
            EXPECT_TRUE(stage::readPlainPng(path, k.width, k.height, at, &row)) << name;
            EXPECT_EQ(rows, k.want) << name << " (row by row)";
            // Premultiplied as each row is read, whole and stored narrower: the
            // rows below are still unfiltered from the rows as they were.
            const std::vector<uint8_t> multiplied = premultiplied(k.want);
            EXPECT_EQ(stage::decodeImageFile(path, k.width, k.height, true).rgba, multiplied) << name;
            EXPECT_EQ(stage::decodeImageFile(path, k.width, k.height, true, k.width - 1, 0).rgba,
                      stage::shrinkPicture(multiplied, k.width, k.height, k.width - 1, k.height))
                << name << " (narrower)";

            std::ifstream in(path, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string damaged = bytes;
            // The first block's head, after the IDAT chunk's head and the stream's: a kind that does not
            // exist.
            damaged[bytes.find("IDAT") + 4 + 2] = char(0xFF);
            const struct {
                const char* what;
                std::string content;
            } broken[] = {{"cut", bytes.substr(0, bytes.size() * 2 / 3)}, {"damaged", damaged}};
            for (const auto& b : broken) {
                const std::string file = (m_dir / (name + b.what + ".png")).string();
                std::ofstream(file, std::ios::binary) << b.content;
                std::vector<uint8_t> none;
                EXPECT_FALSE(stage::readPlainPngWhole(file, k.width, k.height, none, nullptr))
                    << name << b.what;
                stage::DecodedImage image = stage::decodeImageFile(file, k.width, k.height, true);
                EXPECT_TRUE(image.rgba.empty()) << name << " " << b.what;
                EXPECT_EQ(image.error.rfind("pixels unreadable (", 0), 0u)
                    << name << " " << b.what << ": " << image.error;
            }
        }
}

// A decode ahead writes into memory its submitting thread allocated (so that
// it goes back to that thread's heap): the pixels are the same as without it,
// and in that very memory when it is large enough; a form read whole and then
// shrunk keeps its copy. Both readers: the plain RGBA one and libpng's.
TEST_F(PngFiles, DecodesIntoTheMemoryItIsGiven) {
    PngKind plain{"PlainRgba", 6,  4,  PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {},
                  false,       {}, {}, PNG_ALL_FILTERS};
    for (unsigned i = 0; i < 6 * 4 * 4; ++i) {
        plain.samples.push_back((i * 37u + 11u) & 0xFF);
        plain.want.push_back(uint8_t((i * 37u + 11u) & 0xFF));
    }
    for (const PngKind& k : {plain, interlaced()}) {
        const std::string path = write(k);
        const struct {
            const char* name;
            int storedWidth, storedHeight;
            bool inPlace;
        } forms[] = {{"whole", 0, 0, true},
                     {"narrower", k.width - 1, 0, true},
                     {"smaller both ways", k.width - 1, k.height - 1, false}};
        for (const auto& f : forms) {
            const std::string what = std::string(k.name) + ", " + f.name;
            const stage::DecodedImage want =
                stage::decodeImageFile(path, k.width, k.height, true, f.storedWidth, f.storedHeight);
            ASSERT_EQ(want.error, "") << what;
            const size_t bytes = stage::decodeBytes(k.width, k.height, f.storedWidth, f.storedHeight);
            for (size_t given : {bytes, bytes - 4}) {
                std::vector<uint8_t> memory;
                memory.reserve(given);
                const uint8_t* at = memory.data();
                const stage::DecodedImage image = stage::decodeImageFile(
                    path, k.width, k.height, true, f.storedWidth, f.storedHeight, false, std::move(memory));
                ASSERT_EQ(image.error, "") << what;
                EXPECT_EQ(image.width, want.width) << what;
                EXPECT_EQ(image.height, want.height) << what;
                EXPECT_EQ(image.rgba, want.rgba) << what << ", " << given << " bytes given";
                if (given == bytes) {
                    EXPECT_EQ(image.rgba.data() == at, f.inPlace) << what;
                }
            }
        }
    }
}

// Files a picture cannot come from: each gives no pixels and says why.
TEST_F(PngFiles, ABrokenCutOrResizedFileGivesNoPixelsAndAReason) {
    const std::string good = write(interlaced());
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto variant = [&](const std::string& name, std::string content) {
        const std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    };
    std::string damaged = bytes;
    // Inside the first IDAT's compressed data (after signature, IHDR and the chunk's head).
    for (size_t i = 8 + 25 + 8 + 2; i < 8 + 25 + 8 + 12 && i < damaged.size(); ++i) damaged[i] = char(0xFF);
    const struct {
        const char* what;
        std::string path;
        int width, height;
        std::string reason;
    } cases[] = {
        {"cut inside its pixels", variant("Cut.png", bytes.substr(0, bytes.size() / 2)), 5, 5,
         "pixels unreadable ("},
        {"deflate stream damaged", variant("Damaged.png", damaged), 5, 5, "pixels unreadable ("},
        {"only a signature", variant("Signature.png", bytes.substr(0, 8)), 5, 5, "pixels unreadable ("},
        {"not a PNG", variant("Text.png", "hello"), 5, 5, "pixels unreadable ("},
        {"another size than its header gave", good, 5, 6, "pixel size differs from its header"},
        {"gone", (m_dir / "Missing.png").string(), 5, 5, "pixels unreadable ("},
    };
    for (const auto& c : cases) {
        stage::DecodedImage image = stage::decodeImageFile(c.path, c.width, c.height, true);
        EXPECT_TRUE(image.rgba.empty()) << c.what;
        EXPECT_EQ(image.error.rfind(c.reason, 0), 0u) << c.what << ": " << image.error;
    }
}
