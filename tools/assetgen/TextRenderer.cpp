/*
 * Draws text labels and colour emoji onto a Canvas through FreeType. The constructor opens one
 * library and up to two faces; a face that can't be opened stays null, and the draw call that
 * needs it then leaves the canvas untouched. Labels are decoded from UTF-8, wrapped at the largest
 * size that fits, rendered into a coverage mask and blended with a halo. Emoji are copied from the
 * font's bitmap and scaled into the box. Both FreeType faces carry a current size and glyph slot
 * that each load overwrites.
 */
#include "tools/assetgen/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace assetgen {

namespace {

// Turns UTF-8 into code points. The lead byte's high bits give the number of continuation bytes,
// and -1 marks a byte that can't start a sequence.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A stray byte, or a sequence that runs past the end of the string, costs one byte and
        // decoding goes on. With two bytes left and extra at 2, the test 2 <= 2 skips, which keeps
        // s[i + k] in range.
        if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) {
            ++i;
            continue;
        }
        // The lead byte keeps only its payload bits and each following byte adds six. C3 A9 gives
        // 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

FT_Face face(void* p) {
    return static_cast<FT_Face>(p);
}

}  // namespace

// Tries the likely folders directly, then walks the whole font tree and returns the first file
// with that name.
std::string findSystemFont(const std::string& fileName) {
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/noto", "/usr/share/fonts"}) {
        std::filesystem::path direct = std::filesystem::path(dir) / fileName;
        std::error_code ec;
        if (std::filesystem::is_regular_file(direct, ec)) return direct.string();
    }
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing; an error ends the
    // walk and the result is empty.
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == fileName) return it->path().string();
    }
    return {};
}

TextRenderer::TextRenderer() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return;
    m_library = lib;
    std::string textPath = findSystemFont("DejaVuSans-Bold.ttf");
    FT_Face f = nullptr;
    if (!textPath.empty() && FT_New_Face(lib, textPath.c_str(), 0, &f) == 0) m_text = f;
    std::string emojiPath = findSystemFont("NotoColorEmoji.ttf");
    f = nullptr;
    if (!emojiPath.empty() && FT_New_Face(lib, emojiPath.c_str(), 0, &f) == 0) {
        // Bitmap fonts come in fixed sizes and one must be selected before glyphs can load. A face
        // without one is closed at once, so m_emoji is set only when it is ready to draw.
        if (f->num_fixed_sizes > 0 && FT_Select_Size(f, 0) == 0) {
            m_emoji = f;
        } else {
            FT_Done_Face(f);
        }
    }
}

// The faces go first because FT_Done_FreeType also destroys any face still open in the library.
TextRenderer::~TextRenderer() {
    if (m_text) FT_Done_Face(face(m_text));
    if (m_emoji) FT_Done_Face(face(m_emoji));
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

// Tries sizes from large to small until the wrapped words fit, then renders that layout. No face,
// no words or no fitting size means nothing is drawn.
void TextRenderer::drawLabel(Canvas& canvas, const std::string& utf8, float x0, float y0, float x1, float y1,
                             Rgba color, Rgba halo) {
    if (!m_text || utf8.empty()) return;
    FT_Face f = face(m_text);
    std::vector<char32_t> text = decodeUtf8(utf8);
    // Words, split at blanks.
    std::vector<std::vector<char32_t>> words(1);
    for (char32_t cp : text) {
        if (cp == U' ') {
            if (!words.back().empty()) words.emplace_back();
        } else {
            words.back().push_back(cp);
        }
    }
    if (words.back().empty()) words.pop_back();
    if (words.empty()) return;

    float boxW = x1 - x0, boxH = y1 - y0;
    // Width in whole pixels at the size last set on the face, so FT_Set_Pixel_Sizes must come
    // first. FreeType counts in 1/64 pixel: 832 >> 6 is 13. A glyph that fails to load counts as
    // 0.
    auto advance = [&](char32_t cp) {
        if (FT_Load_Char(f, cp, FT_LOAD_DEFAULT) != 0) return 0L;
        return static_cast<long>(f->glyph->advance.x >> 6);
    };
    std::vector<std::vector<char32_t>> lines;
    int size = std::min(48, static_cast<int>(boxH));
    // Steps down by a tenth while large, then by one pixel: 48, 43, 38, 34, 30, 27, 24, 21, 18, 17
    // and so on to 6.
    for (; size >= 6; size = size > 20 ? size * 9 / 10 : size - 1) {
        FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(size));
        long space = advance(U' ');
        lines.clear();
        std::vector<char32_t> line;
        long lineW = 0;
        bool fits = true;
        for (const auto& w : words) {
            long ww = 0;
            for (char32_t cp : w) ww += advance(cp);
            // Words are never split, so one that is wider than the box rules out this size.
            if (ww > boxW) {
                fits = false;
                break;
            }
            if (!line.empty() && lineW + space + ww > boxW) {
                lines.push_back(line);
                line.clear();
                lineW = 0;
            }
            if (!line.empty()) {
                line.push_back(U' ');
                lineW += space;
            }
            line.insert(line.end(), w.begin(), w.end());
            lineW += ww;
        }
        if (!line.empty()) lines.push_back(line);
        float lineH = size * 1.15f;
        // At size 20 a line takes 23 pixels, so three lines need a box at least 69 high. Leaving
        // here keeps both size and lines for the drawing below.
        if (fits && lines.size() <= 3 && lines.size() * lineH <= boxH) break;
    }
    if (size < 6) return;
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(size));

    // The letters go into a coverage mask the size of the box plus the halo margin.
    int r = std::max(1, size / 10);
    // Canvas position of the mask's top-left pixel. The margin of r + 2 on each side leaves room
    // for the halo: with x0 = 10 and r = 4 the mask starts at 4.
    int ox = static_cast<int>(std::floor(x0)) - r - 2, oy = static_cast<int>(std::floor(y0)) - r - 2;
    int W = static_cast<int>(std::ceil(boxW)) + 2 * r + 4, H = static_cast<int>(std::ceil(boxH)) + 2 * r + 4;
    std::vector<float> mask(static_cast<size_t>(W) * H, 0.0f);
    float lineH = size * 1.15f;
    float top = y0 + (boxH - lines.size() * lineH) / 2;
    float ascent = static_cast<float>(f->size->metrics.ascender >> 6);
    float descent = static_cast<float>(-(f->size->metrics.descender >> 6));
    for (size_t li = 0; li < lines.size(); ++li) {
        long lineW = 0;
        for (char32_t cp : lines[li]) lineW += advance(cp);
        float penX = x0 + (boxW - lineW) / 2;
        // Centres the ascent-to-descent span in the line. With lineH 23, ascent 19 and descent 5
        // the baseline lies 18.5 below the line's top.
        float baseline = top + li * lineH + (lineH + ascent - descent) / 2;
        for (char32_t cp : lines[li]) {
            if (FT_Load_Char(f, cp, FT_LOAD_RENDER) != 0) continue;
            FT_GlyphSlot g = f->glyph;
            const FT_Bitmap& bm = g->bitmap;
            int gx = static_cast<int>(std::lround(penX)) + g->bitmap_left - ox;
            // bitmap_top counts upwards from the baseline while rows count downwards, hence the
            // subtraction.
            int gy = static_cast<int>(std::lround(baseline)) - g->bitmap_top - oy;
            for (unsigned row = 0; row < bm.rows; ++row) {
                for (unsigned col = 0; col < bm.width; ++col) {
                    int px = gx + static_cast<int>(col), py = gy + static_cast<int>(row);
                    if (px < 0 || py < 0 || px >= W || py >= H) continue;
                    float v = bm.buffer[row * bm.pitch + col] / 255.0f;
                    float& m = mask[static_cast<size_t>(py) * W + px];
                    // The maximum keeps neighbouring glyphs that overlap from erasing or doubling
                    // each other's edges.
                    m = std::max(m, v);
                }
            }
            penX += static_cast<float>(g->advance.x >> 6);
        }
    }
    // A halo a tenth of the letter size wide, so the label reads on any picture.
    std::vector<float> rowMax(mask.size(), 0.0f);
    // Spreads the mask by r pixels, first along rows, then down columns. The two passes give the
    // same result as searching the full square of 2r + 1 pixels, with far fewer reads.
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            float m = 0;
            for (int k = std::max(0, x - r); k <= std::min(W - 1, x + r); ++k)
                m = std::max(m, mask[y * W + k]);
            rowMax[y * W + x] = m;
        }
    }
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            float g = 0;
            for (int k = std::max(0, y - r); k <= std::min(H - 1, y + r); ++k)
                g = std::max(g, rowMax[k * W + x]);
            size_t i = static_cast<size_t>(y) * W + x;
            // The halo goes down first so that the letter covers it.
            if (g > 0) canvas.blend(x + ox, y + oy, halo, g);
            if (mask[i] > 0) canvas.blend(x + ox, y + oy, color, mask[i]);
        }
    }
}

// Draws only the first code point; later ones, such as joined parts or modifiers, are ignored.
// False means nothing was drawn, so the caller can fall back.
bool TextRenderer::drawEmoji(Canvas& canvas, const std::string& utf8, float x0, float y0, float x1,
                             float y1) {
    if (!m_emoji || utf8.empty()) return false;
    std::vector<char32_t> cps = decodeUtf8(utf8);
    if (cps.empty()) return false;
    FT_Face f = face(m_emoji);
    if (FT_Load_Char(f, cps[0], FT_LOAD_COLOR) != 0) return false;
    if (f->glyph->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return false;
    }
    const FT_Bitmap& bm = f->glyph->bitmap;
    // Only four-byte colour bitmaps suit the copy below; a grey or empty glyph is refused.
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) return false;
    Canvas glyph(static_cast<int>(bm.width), static_cast<int>(bm.rows));
    auto& px = glyph.pixels();
    for (unsigned r = 0; r < bm.rows; ++r) {
        for (unsigned c = 0; c < bm.width; ++c) {
            const unsigned char* s = bm.buffer + r * bm.pitch + c * 4;
            uint8_t* d = &px[(static_cast<size_t>(r) * bm.width + c) * 4];
            unsigned a = s[3];
            // The font stores premultiplied BGRA.
            d[0] = a ? static_cast<uint8_t>(std::min(255u, s[2] * 255u / a)) : 0;
            // Dividing by alpha restores the straight colour: 64 at alpha 128 becomes 127. Zero
            // alpha is handled apart to avoid dividing by zero.
            d[1] = a ? static_cast<uint8_t>(std::min(255u, s[1] * 255u / a)) : 0;
            d[2] = a ? static_cast<uint8_t>(std::min(255u, s[0] * 255u / a)) : 0;
            d[3] = static_cast<uint8_t>(a);
        }
    }
    float bw = x1 - x0, bh = y1 - y0;
    // The tighter side decides: a 100 by 50 glyph in a 40 by 40 box scales by 0.4 to 40 by 20,
    // centred.
    float scale = std::min(bw / bm.width, bh / bm.rows);
    float w = bm.width * scale, h = bm.rows * scale;
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    canvas.drawCanvas(glyph, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
    return true;
}

}  // namespace assetgen
