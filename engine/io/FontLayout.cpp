/*
 * Turns styled UTF-8 text into positioned quads over a shared glyph texture, with FreeType
 * measuring, drawing and stroking the glyphs. A layout picks a face and sets its size, decodes the
 * text, breaks it into lines while rendering each new glyph into a cache, sizes the box and then
 * places the quads. Faces, glyphs and atlas are shared by all layouts without a lock, so layouts
 * must run on one thread at a time. Quads hold atlas positions in pixels; texture coordinates are
 * worked out separately, because the atlas may grow in between.
 */
#include "engine/io/FontLayout.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Texture2D.h"

namespace stage {

namespace {

// --- the glyph atlas ---------------------------------------------------------------

// Glyphs are packed in shelves (rows of equal height) into a fixed width; the
// atlas doubles its height when it runs out of room, keeping what is in it.
class GlyphAtlas : public Texture2D {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kMaxHeight = 4096;
    // Free pixels kept between glyphs, so sampling at one glyph's edge does not pick up its
    // neighbour.
    static constexpr int kPadding = 1;

    GlyphAtlas() {
        m_path = "<glyph atlas>";
        m_width = kWidth;
        m_height = 256;
        m_pixels.assign(size_t(m_width) * m_height * 4, 0);
        // White everywhere: only alpha carries the glyphs' coverage.
        for (size_t i = 0; i < m_pixels.size(); i += 4) m_pixels[i] = m_pixels[i + 1] = m_pixels[i + 2] = 255;
        m_loaded = true;
    }

    // Copies an 8-bit coverage bitmap in; false when the atlas is full.
    bool insert(const FT_Bitmap& bmp, Rect& where) {
        int w = int(bmp.width), h = int(bmp.rows);
        if (w == 0 || h == 0) {
            where = Rect();
            return true;
        }
        // Growing only adds height, so a glyph wider than 1022 pixels can never fit.
        if (w + 2 * kPadding > kWidth) return false;
        // The shelf is full, so the next one starts below its tallest glyph. At x 1000 a glyph 30
        // wide gives 1031 > 1024 and moves down.
        if (m_shelfX + w + kPadding > kWidth) {
            m_shelfY += m_shelfH + kPadding;
            m_shelfX = kPadding;
            m_shelfH = 0;
        }
        // A tall glyph may need more than one doubling. A refusal leaves the stored glyphs intact,
        // and a later, lower glyph may still fit.
        while (m_shelfY + h + kPadding > m_height) {
            if (m_height * 2 > kMaxHeight) return false;
            grow();
        }
        for (int row = 0; row < h; ++row) {
            // Rows are stepped by pitch, not by width, since FreeType may pad them.
            const unsigned char* src = bmp.buffer + row * bmp.pitch;
            uint8_t* dst = &m_pixels[(size_t(m_shelfY + row) * m_width + m_shelfX) * 4];
            for (int col = 0; col < w; ++col) dst[col * 4 + 3] = src[col];
        }
        where = Rect(float(m_shelfX), float(m_shelfY), float(w), float(h));
        m_shelfX += w + kPadding;
        m_shelfH = std::max(m_shelfH, h);
        ++m_version;
        return true;
    }

private:
    void grow() {
        int newHeight = m_height * 2;
        // The width is fixed and rows are appended at the end, so stored glyphs keep their pixel
        // positions and cached rectangles stay valid.
        m_pixels.resize(size_t(m_width) * newHeight * 4, 0);
        for (size_t i = size_t(m_width) * m_height * 4; i < m_pixels.size(); i += 4)
            m_pixels[i] = m_pixels[i + 1] = m_pixels[i + 2] = 255;
        m_height = newHeight;
    }

    // The next free spot, and the height of the tallest glyph on the current shelf so far.
    int m_shelfX = kPadding, m_shelfY = kPadding, m_shelfH = 0;
};

// --- fonts and glyphs --------------------------------------------------------------

struct Glyph {
    float advance = 0;  // pen advance in units
    // Fill and outline images: offset of the image's top-left corner from the
    // pen position on the baseline (y up), and where it sits in the atlas.
    float left = 0, top = 0;
    Rect rect;
    float outlineLeft = 0, outlineTop = 0;
    Rect outlineRect;
    // False when the glyph could not be loaded or one of its images did not fit. It then yields no
    // quads, but a measured advance still takes up room in the line.
    bool inAtlas = false;
};

// The same character at another size, weight or outline width is a separate entry. Sizes are in
// 1/64 units, so 12.5 is stored as 800.
struct GlyphKey {
    FT_Face face;
    long size26_6;
    bool bold;
    long outline26_6;
    FT_UInt index;
    auto operator<=>(const GlyphKey&) const = default;
};

// Holds the FreeType library, the opened faces, the rendered glyphs and the atlas. Glyph keys
// contain face pointers, so glyphs must be dropped before their faces are closed.
class FontLibrary {
public:
    static FontLibrary& instance() {
        static FontLibrary lib;
        return lib;
    }

    FT_Library ft() const { return m_ft; }

    // The face for a font name, or a fallback; nullptr when even DejaVu is missing.
    FT_Face faceFor(const std::string& fontFile, bool bold, bool& fallback, bool& syntheticBold) {
        fallback = false;
        // A named font file is emboldened artificially when bold is asked for; only the real bold
        // fallback face turns this off.
        syntheticBold = bold;
        std::string path = FileUtils::instance().fullPathForFilename(fontFile);
        if (!path.empty())
            if (FT_Face f = open(path)) return f;
        fallback = true;
        // insert says whether the name is new, so a missing font is logged once until closeFonts
        // forgets the names.
        if (m_reportedMissing.insert(fontFile).second)
            logError("font " + (fontFile.empty() ? std::string("(none)") : fontFile),
                     "not found or unreadable; using DejaVu Sans");
        // If the bold file does not open, the regular fallback is used with syntheticBold still
        // set, so the text is bold all the same.
        if (bold) {
            if (FT_Face f = open(FontLayout::kFallbackBoldFont)) {
                syntheticBold = false;
                return f;
            }
        }
        return open(FontLayout::kFallbackFont);
    }

    // Renders on first use. A failed render is cached too and not tried again until a reset. The
    // reference stays valid while other glyphs are added, because map entries do not move;
    // laid-out lines rely on this when they keep pointers.
    Glyph& glyph(const GlyphKey& key) {
        auto it = m_glyphs.find(key);
        if (it != m_glyphs.end()) return it->second;
        Glyph& g = m_glyphs[key];
        render(key, g);
        return g;
    }

    GlyphAtlas* atlas() {
        if (!m_atlas) m_atlas = new GlyphAtlas();
        return m_atlas;
    }

    // Glyphs and atlas go together, since the cached rectangles are positions in that atlas. Quads
    // laid out before a reset no longer match the new one.
    void reset() {
        m_glyphs.clear();
        if (m_atlas) m_atlas->release();
        m_atlas = nullptr;
        m_atlasFullReported = false;
    }

    void closeFonts() {
        // Must come first: a face opened later could get the address of a closed one and match its
        // old glyphs.
        reset();
        for (auto& [path, face] : m_faces)
            if (face) FT_Done_Face(face);
        m_faces.clear();
        m_reportedMissing.clear();
    }

private:
    FontLibrary() {
        if (FT_Init_FreeType(&m_ft) != 0) {
            logError("fonts", "FreeType could not start; text has no size");
            // With a null library every open fails, so layouts return a box without quads.
            m_ft = nullptr;
        }
    }

    // Failures are cached as nullptr, so a bad file is tried once until closeFonts.
    FT_Face open(const std::string& path) {
        auto it = m_faces.find(path);
        if (it != m_faces.end()) return it->second;
        FT_Face face = nullptr;
        // Fonts with only fixed bitmaps are turned down, since free sizes and stroked outlines
        // need scalable shapes.
        if (!m_ft || FT_New_Face(m_ft, path.c_str(), 0, &face) != 0 || !FT_IS_SCALABLE(face)) {
            if (face) FT_Done_Face(face);
            face = nullptr;
        } else {
            FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        }
        m_faces[path] = face;
        return face;
    }

    // Draws at the face's current size, not at the key's, so the caller must have set the face to
    // that size beforehand.
    void render(const GlyphKey& key, Glyph& g) {
        FT_Face face = key.face;
        // Embedded bitmaps are refused, because they have no outline to stroke.
        if (FT_Load_Glyph(face, key.index, FT_LOAD_NO_BITMAP) != 0) return;
        // Done before the advance is read, since emboldening widens that as well.
        if (key.bold) FT_GlyphSlot_Embolden(face->glyph);
        g.advance = float(face->glyph->advance.x) / 64.0f;

        FT_Glyph shape = nullptr;
        if (FT_Get_Glyph(face->glyph, &shape) != 0) return;
        GlyphAtlas* a = atlas();
        bool ok = true;

        FT_Glyph fill = nullptr;
        // The conversion replaces the glyph it is given and frees the original, so fill and border
        // each start from a copy of the shape.
        if (FT_Glyph_Copy(shape, &fill) == 0 &&
            FT_Glyph_To_Bitmap(&fill, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
            auto* bmp = reinterpret_cast<FT_BitmapGlyph>(fill);
            g.left = float(bmp->left);
            g.top = float(bmp->top);
            ok = a->insert(bmp->bitmap, g.rect) && ok;
        }
        if (fill) FT_Done_Glyph(fill);

        if (key.outline26_6 > 0 && shape->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Stroker stroker = nullptr;
            if (FT_Stroker_New(m_ft, &stroker) == 0) {
                FT_Stroker_Set(stroker, key.outline26_6, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                               0);
                FT_Glyph border = nullptr;
                // Only the outside border is taken: a silhouette larger than the glyph, which the
                // fill later covers. The stroke radius is in 1/64 units, so an outline of 2 is
                // 128.
                if (FT_Glyph_Copy(shape, &border) == 0 &&
                    FT_Glyph_StrokeBorder(&border, stroker, 0, 1) == 0 &&
                    FT_Glyph_To_Bitmap(&border, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
                    auto* bmp = reinterpret_cast<FT_BitmapGlyph>(border);
                    g.outlineLeft = float(bmp->left);
                    g.outlineTop = float(bmp->top);
                    // insert stands left of &&, so the outline is packed even when the fill did
                    // not fit.
                    ok = a->insert(bmp->bitmap, g.outlineRect) && ok;
                }
                if (border) FT_Done_Glyph(border);
                FT_Stroker_Done(stroker);
            }
        }
        FT_Done_Glyph(shape);
        g.inAtlas = ok;
        if (!ok && !m_atlasFullReported) {
            m_atlasFullReported = true;
            logError("fonts", "glyph atlas is full; further new glyphs are measured but not drawn");
        }
    }

    FT_Library m_ft = nullptr;
    std::map<std::string, FT_Face> m_faces;
    std::map<GlyphKey, Glyph> m_glyphs;
    std::set<std::string> m_reportedMissing;
    GlyphAtlas* m_atlas = nullptr;
    bool m_atlasFullReported = false;
};

// --- text ----------------------------------------------------------------------------

// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        // The lead byte's high bits tell how many bytes follow, each adding six bits. For E2 82
        // AC, E2 gives 2, 82 makes it 0x82, and AC makes it 0x20AC.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra;
        char32_t cp;
        if (c < 0x80) {
            extra = 0, cp = c;
        } else if ((c >> 5) == 0x6) {
            extra = 1, cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            extra = 2, cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            extra = 3, cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // i + extra is the sequence's last byte; checking it here keeps the loop from reading past
        // the text.
        bool bad = i + extra >= n;
        for (size_t k = 1; !bad && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2)
                bad = true;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        if (bad) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so valid text right after a broken sequence survives: E2
            // 82 41 reads as U+FFFD, U+FFFD, A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

struct PlacedGlyph {
    char32_t cp;
    FT_UInt index;
    float x;  // pen position from the line's start
    // Points into the glyph cache, so it is valid only until the library is reset.
    const Glyph* glyph;
};

struct Line {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;  // without trailing blanks
};

bool isBlank(char32_t c) {
    return c == ' ' || c == '\t';
}

// The face at the style's size, and what the steps below need of it.
struct SizedFace {
    FT_Face face = nullptr;
    long size26_6 = 0;
    long outline26_6 = 0;
    bool syntheticBold = false;
    bool kerning = false;
    float ascender = 0;
    float lineHeight = 0;
};

// Width of a line without its trailing blanks.
void finishLine(Line& line) {
    // Blanks between words count through the position of the glyph after them. A word ending at 40
    // and followed by a space of 5 gives 40, not 45.
    float w = 0;
    for (const PlacedGlyph& p : line.glyphs)
        if (!isBlank(p.cp)) w = std::max(w, p.x + p.glyph->advance);
    line.width = w;
}

// The pen position after the last glyph of a line, kerned against `next`.
float penAfter(const Line& line, const SizedFace& sized, FT_UInt next) {
    if (line.glyphs.empty()) return 0;
    const PlacedGlyph& prev = line.glyphs.back();
    float x = prev.x + prev.glyph->advance;
    FT_Vector k;
    // Kerning comes in 1/64 units and may be negative: a pen at 30 with a kerning of -64 moves to
    // 29.
    if (sized.kerning && FT_Get_Kerning(sized.face, prev.index, next, FT_KERNING_DEFAULT, &k) == 0)
        x += float(k.x) / 64.0f;
    return x;
}

// Moves the word being written at the end of `line` to a new line (or cuts it
// there when it fills the line alone); returns the new line.
Line& wrapWord(std::vector<Line>& lines) {
    Line& line = lines.back();
    size_t wordStart = line.glyphs.size();
    while (wordStart > 0 && !isBlank(line.glyphs[wordStart - 1].cp)) --wordStart;
    std::vector<PlacedGlyph> carried;
    // At 0 the word fills the line alone, so nothing is carried and the line is cut here. Nothing
    // is carried after a trailing blank either, as the next word has not begun.
    if (wordStart > 0) {
        carried.assign(line.glyphs.begin() + long(wordStart), line.glyphs.end());
        line.glyphs.resize(wordStart);
    }
    // Must come before emplace_back, which may move the lines in memory and invalidate `line`.
    finishLine(line);
    Line& next = lines.emplace_back();
    // The carried glyphs keep their spacing: pens at 50, 58 and 66 become 0, 8 and 16.
    const float shift = carried.empty() ? 0 : carried.front().x;
    for (PlacedGlyph p : carried) {
        p.x -= shift;
        next.glyphs.push_back(p);
    }
    return next;
}

// The text broken into lines: at '\n', and at blanks where a fixed width
// (`wrapWidth` > 0) would be exceeded.
std::vector<Line> breakLines(const std::vector<char32_t>& text, const SizedFace& sized, float wrapWidth) {
    FontLibrary& lib = FontLibrary::instance();
    // One line exists from the start, so lines.back() is valid even before the first character.
    std::vector<Line> lines(1);
    for (char32_t cp : text) {
        // Dropped so that "\r\n" breaks the line once.
        if (cp == '\r') continue;
        if (cp == '\n') {
            finishLine(lines.back());
            lines.emplace_back();
            continue;
        }
        if (cp == '\t') cp = ' ';
        Line* line = &lines.back();
        const FT_UInt index = FT_Get_Char_Index(sized.face, cp);
        const Glyph& g =
            lib.glyph({sized.face, sized.size26_6, sized.syntheticBold, sized.outline26_6, index});
        float x = penAfter(*line, sized, index);
        // Blanks may run past the edge without wrapping, and an empty line takes a glyph however
        // wide. At width 100, a pen at 95 and an advance of 8 give 103 and wrap.
        if (wrapWidth > 0 && !isBlank(cp) && !line->glyphs.empty() && x + g.advance > wrapWidth) {
            // The vector may have moved, so `line` is taken afresh; the pen then follows the
            // carried part of the word or starts at 0.
            line = &wrapWord(lines);
            x = line->glyphs.empty() ? 0 : line->glyphs.back().x + line->glyphs.back().glyph->advance;
        }
        line->glyphs.push_back({cp, index, x, &g});
    }
    finishLine(lines.back());
    return lines;
}

// The glyph quads of the laid-out lines inside `content`: outlines first,
// then the fills, so that every fill draws over every outline.
std::vector<GlyphQuad> placeGlyphs(const std::vector<Line>& lines, const SizedFace& sized,
                                   const TextStyle& style, const Size& content, float outline) {
    const float blockHeight = sized.lineHeight * float(lines.size());
    const float innerW = content.width - 2 * outline;
    const float innerH = content.height - 2 * outline;
    // Measured down from the box's top edge. It goes negative when the block is taller than the
    // room, so centred text then overflows evenly.
    float top = outline;
    if (style.vAlign == TextVAlignment::Center)
        top += (innerH - blockHeight) / 2;
    else if (style.vAlign == TextVAlignment::Bottom)
        top += innerH - blockHeight;

    std::vector<GlyphQuad> outlines, fills;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x0 = outline;
        if (style.hAlign == TextHAlignment::Center)
            x0 += (innerW - line.width) / 2;
        else if (style.hAlign == TextHAlignment::Right)
            x0 += innerW - line.width;
        // Quads use y up, hence the subtraction. With height 100, top 10, ascender 15 and line
        // height 20, the second line's baseline is 100 - 45 = 55.
        const float baseline = content.height - (top + sized.ascender + sized.lineHeight * float(li));
        for (const PlacedGlyph& p : line.glyphs) {
            const Glyph& g = *p.glyph;
            if (!g.inAtlas) continue;
            // Rounded only here, so the fractions do not add up along the line.
            const float penX = std::round(x0 + p.x);
            const float penY = std::round(baseline);
            // Blanks and glyphs without an outline have empty rectangles and yield no quad. The
            // image offset gives the top edge, so the height is subtracted to reach the bottom.
            if (g.outlineRect.size.width > 0)
                outlines.push_back(
                    {Rect(penX + g.outlineLeft, penY + g.outlineTop - g.outlineRect.size.height,
                          g.outlineRect.size.width, g.outlineRect.size.height),
                     g.outlineRect, true});
            if (g.rect.size.width > 0)
                fills.push_back({Rect(penX + g.left, penY + g.top - g.rect.size.height, g.rect.size.width,
                                      g.rect.size.height),
                                 g.rect, false});
        }
    }
    outlines.insert(outlines.end(), fills.begin(), fills.end());
    return outlines;
}

}  // namespace

// Steps: the face at its size, the lines, the box, the glyph quads.
TextLayout FontLayout::layout(const std::string& utf8Text, const TextStyle& style) {
    TextLayout result;
    FontLibrary& lib = FontLibrary::instance();
    const float outline = std::max(0.0f, style.outlineWidth);
    const Size& dims = style.dimensions;

    // Used when there is no usable size or face: fixed dimensions are kept and free ones become 0.
    auto boxOnly = [&] {
        result.contentSize = Size(std::max(0.0f, dims.width), std::max(0.0f, dims.height));
        return result;
    };
    if (style.fontSize <= 0) return boxOnly();

    bool fallback = false;
    SizedFace sized;
    sized.face = lib.faceFor(style.fontFile, style.bold, fallback, sized.syntheticBold);
    result.usedFallbackFont = fallback;
    if (!sized.face) return boxOnly();
    sized.size26_6 = std::lround(style.fontSize * 64.0f);
    // Faces are shared between styles, so the size is set on every layout, before metrics are read
    // or glyphs rendered. At 72 dpi a point is one pixel.
    if (FT_Set_Char_Size(sized.face, 0, sized.size26_6, 72, 72) != 0) return boxOnly();
    sized.outline26_6 = std::lround(outline * 64.0f);
    sized.ascender = float(sized.face->size->metrics.ascender) / 64.0f;
    sized.lineHeight = float(sized.face->size->metrics.height) / 64.0f;
    sized.kerning = FT_HAS_KERNING(sized.face);

    const std::vector<char32_t> text = decodeUtf8(utf8Text);
    // The outline takes room on both sides: width 200 with outline 3 leaves 194. A result of 0
    // means no wrapping.
    const float wrapWidth = dims.width > 0 ? std::max(0.0f, dims.width - 2 * outline) : 0;
    const std::vector<Line> lines = breakLines(text, sized, wrapWidth);

    const bool empty = text.empty();
    float textWidth = 0;
    for (const Line& l : lines) textWidth = std::max(textWidth, l.width);
    const float blockHeight = empty ? 0 : sized.lineHeight * float(lines.size());
    // A text width of 80.3 with outline 2 gives 81 + 4 = 85. A fixed dimension then replaces the
    // measured one, and longer text may stick out.
    Size content(empty ? 0 : std::ceil(textWidth) + 2 * outline,
                 empty ? 0 : std::ceil(blockHeight) + 2 * outline);
    if (dims.width > 0) content.width = dims.width;
    if (dims.height > 0) content.height = dims.height;
    result.contentSize = content;
    result.lineCount = empty ? 0 : int(lines.size());
    if (empty) return result;

    result.quads = placeGlyphs(lines, sized, style, content, outline);
    return result;
}

Texture2D* FontLayout::atlas() {
    return FontLibrary::instance().atlas();
}

// Divides by the atlas's present size, so coordinates must be asked for again once it has grown: y
// 128 is 0.5 at height 256 but 0.25 at 512.
void FontLayout::uvFor(const GlyphQuad& quad, Vec2 uv[4]) {
    const Texture2D* a = atlas();
    const float w = float(std::max(1, a->getPixelsWide())), h = float(std::max(1, a->getPixelsHigh()));
    const Rect& r = quad.atlasRect;
    const float u0 = r.getMinX() / w, u1 = r.getMaxX() / w;
    const float vTop = r.getMinY() / h, vBottom = r.getMaxY() / h;
    // Bottom left, bottom right, top left, top right. Atlas rows run downwards, so the rectangle's
    // smallest y is the glyph's top.
    uv[0] = {u0, vBottom};
    uv[1] = {u1, vBottom};
    uv[2] = {u0, vTop};
    uv[3] = {u1, vTop};
}

// Opened faces and the names of missing fonts are kept; closeFonts drops those too.
void FontLayout::resetForTests() {
    FontLibrary::instance().reset();
}

void FontLayout::closeFonts() {
    FontLibrary::instance().closeFonts();
}

}  // namespace stage
