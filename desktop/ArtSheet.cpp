/*
 * Composes contact sheets in memory and writes them as PNG files, one for each area that has art.
 * writeArtSheets sorts the report's pictures by area, loads each one and its placeholder, and
 * works out one scale for the pair. Canvas then draws the frames, the two pictures and the
 * captions into a single RGBA buffer, which is saved before the next area begins. Captions are
 * copied glyph by glyph from the engine's font atlas.
 */
#include "desktop/ArtSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>

#include "desktop/ArtFolder.h"
#include "desktop/ArtKindChecks.h"
#include "desktop/OffscreenCanvas.h"
#include "engine/io/FontLayout.h"
#include "engine/io/Texture2D.h"

namespace fs = std::filesystem;

namespace desktop {

namespace {

constexpr int kCell = 160;   // each picture of a pair fits a square this wide
constexpr int kGap = 8;      // between the two pictures of a pair
constexpr int kLabel = 34;   // the name under a pair (two lines)
constexpr int kMargin = 16;  // around each pair
constexpr int kColumns = 5;  // pairs a row
constexpr int kHead = 56;    // the area's title

// Four bytes a pixel, row after row from the top. A width of 0 marks a picture that could not be
// loaded, which Canvas::draw skips and writeArtSheets tests for.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
};

// An opaque picture with its origin at the top left and y running down. Boxes are half-open, and
// the drawing methods clip their target to the canvas before calling blend, which does no check of
// its own.
class Canvas {
public:
    // The 255 fills all four channels, so a sheet starts as opaque white.
    Canvas(int w, int h) : m_w(w), m_h(h), m_px(size_t(w) * size_t(h) * 4, 255) {}

    void fill(int x0, int y0, int x1, int y1, const uint8_t c[4]) {
        for (int y = std::max(0, y0); y < std::min(m_h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(m_w, x1); ++x) blend(x, y, c, c[3]);
    }
    // The four lines lie inside the box, at x1 - 1 and y1 - 1 on the far sides, so a frame covers
    // the edge of a fill of the same box.
    void frame(int x0, int y0, int x1, int y1, const uint8_t c[4]) {
        fill(x0, y0, x1, y0 + 1, c);
        fill(x0, y1 - 1, x1, y1, c);
        fill(x0, y0, x0 + 1, y1, c);
        fill(x1 - 1, y0, x1, y1, c);
    }
    // A picture scaled into the box (nearest pixel; alpha over what is there).
    void draw(const Picture& p, float x0, float y0, float w, float h) {
        if (p.w <= 0 || p.h <= 0 || w < 1 || h < 1) return;
        for (int y = std::max(0, int(y0)); y < std::min(m_h, int(y0 + h)); ++y) {
            int sy = std::min(p.h - 1, int((float(y) - y0) * float(p.h) / h));
            for (int x = std::max(0, int(x0)); x < std::min(m_w, int(x0 + w)); ++x) {
                int sx = std::min(p.w - 1, int((float(x) - x0) * float(p.w) / w));
                const unsigned char* s = &p.rgba[(size_t(sy) * size_t(p.w) + size_t(sx)) * 4];
                blend(x, y, s, s[3]);
            }
        }
    }
    // Text in the fallback font, its top-left at (x, y), cut at `maxWidth`.
    void text(const std::string& s, int x, int y, float size, int maxWidth, const uint8_t c[4]) {
        stage::TextStyle style;
        style.fontFile = stage::FontLayout::kFallbackFont;
        style.fontSize = size;
        stage::TextLayout layout = stage::FontLayout::layout(s, style);
        stage::Texture2D* atlas = stage::FontLayout::atlas();
        const std::vector<uint8_t>& glyphs = atlas->pixels();
        const int aw = atlas->getPixelsWide();
        for (const auto& q : layout.quads) {
            if (q.outline) continue;
            const int dx = x + int(std::lround(q.dest.getMinX()));
            // The layout measures y upwards from its bottom, the canvas downwards. In a layout 20
            // high, a glyph whose top is at 18 starts 2 pixels below `y`.
            const int dy = y + int(std::lround(layout.contentSize.height - q.dest.getMaxY()));
            // Ends the whole text at the first glyph that would pass the limit, so a name is cut
            // between glyphs and not through one.
            if (q.dest.getMaxX() > float(maxWidth)) break;
            for (int j = 0; j < int(q.atlasRect.size.height); ++j) {
                for (int i = 0; i < int(q.atlasRect.size.width); ++i) {
                    size_t at = (size_t(q.atlasRect.origin.y + float(j)) * size_t(aw) +
                                 size_t(q.atlasRect.origin.x + float(i))) *
                                4;
                    // A texel past the end of the atlas pixels is skipped instead of read.
                    if (at + 3 >= glyphs.size()) continue;
                    if (dx + i >= 0 && dx + i < m_w && dy + j >= 0 && dy + j < m_h)
                        blend(dx + i, dy + j, c, uint8_t(glyphs[at + 3] * c[3] / 255));
                }
            }
        }
    }
    bool save(const std::string& path, std::string* why) const { return writePng(path, m_px, m_w, m_h, why); }

private:
    // Mixes colour over the pixel by alpha: 20 at alpha 128 over white gives (20 * 128 + 255 *
    // 127) / 255 = 137. Alpha 0 keeps the pixel and 255 replaces it. The caller must pass a
    // position inside the canvas.
    void blend(int x, int y, const unsigned char* c, unsigned a) {
        uint8_t* d = &m_px[(size_t(y) * size_t(m_w) + size_t(x)) * 4];
        for (int k = 0; k < 3; ++k) d[k] = uint8_t((c[k] * a + d[k] * (255 - a)) / 255);
        d[3] = 255;
    }
    int m_w, m_h;
    std::vector<uint8_t> m_px;
};

// A file that is absent and one that does not decode both come back as an empty Picture. The reset
// drops any size the decoder may have set before it failed.
Picture load(const ArtFolder& folder, const std::string& name) {
    Picture p;
    std::string why;
    if (auto data = folder.read(name))
        if (!decodePicture(*data, &p.w, &p.h, &p.rgba, &why)) p = Picture{};
    return p;
}

}  // namespace

bool writeArtSheets(const ArtReport& report, const std::string& placeholderDir, const std::string& out,
                    std::vector<std::string>* written, std::string* why) {
    ArtFolder art, placeholders;
    if (!art.open(report.dir, why) || !placeholders.open(placeholderDir, why)) return false;
    // The lists point into report.assets, so the report must stay unchanged until the sheets are
    // done. `areas` keeps the order in which areas were first met, since the map itself sorts by
    // name.
    std::map<std::string, std::vector<const ArtAsset*>> byArea;  // in the report's order
    std::vector<std::string> areas;
    std::map<std::string, int> lacking;
    for (const auto& g : report.groups) {
        for (size_t i : g.assets) {
            const ArtAsset& a = report.assets[i];
            if (a.kind != "image" && a.kind != "frame") continue;
            // Must come before the [] below, which creates the entry and would make every area
            // look known.
            if (!byArea.count(g.area)) areas.push_back(g.area);
            auto& list = byArea[g.area];
            if (a.present)
                list.push_back(&a);
            else
                ++lacking[g.area];
        }
    }
    const uint8_t ink[4] = {20, 20, 30, 255}, red[4] = {190, 30, 30, 255}, line[4] = {190, 190, 200, 255},
                  back[4] = {236, 236, 242, 255}, grey[4] = {110, 110, 120, 255};
    // A pair takes 2 * 160 + 8 + 2 * 16 = 360 by 160 + 34 + 2 * 16 = 226 pixels, so a sheet of
    // five columns is 1800 wide.
    const int pairW = 2 * kCell + kGap + 2 * kMargin, pairH = kCell + kLabel + 2 * kMargin;
    fs::path base(out);
    for (const auto& area : areas) {
        const auto& list = byArea[area];
        // An area whose pictures are all still placeholders has an entry but an empty list, and
        // gets no sheet.
        if (list.empty()) continue;
        // Rounds up: 11 pictures give (11 + 4) / 5 = 3 rows.
        const int rows = int((list.size() + kColumns - 1) / kColumns);
        Canvas sheet(kColumns * pairW, kHead + rows * pairH);
        sheet.text(area + ": " + std::to_string(list.size()) +
                       " pictures of the folder (left) beside their placeholders (right), at one scale; " +
                       std::to_string(lacking[area]) + " still placeholders",
                   kMargin, 18, 16, kColumns * pairW - 2 * kMargin, ink);
        for (size_t k = 0; k < list.size(); ++k) {
            const ArtAsset& a = *list[k];
            // Picture 7 falls in column 2 of row 1, so x = 2 * 360 + 16 = 736 and y = 56 + 226 +
            // 16 = 298.
            const int x = int(k % kColumns) * pairW + kMargin,
                      y = kHead + int(k / kColumns) * pairH + kMargin;
            Picture real = load(art, a.name), placeholder = load(placeholders, a.name);
            // The design size wins on each axis where it is set; otherwise the placeholder's own
            // pixels count.
            const float pw = float(a.designSize[0] > 0 ? a.designSize[0] : placeholder.w),
                        ph = float(a.designSize[1] > 0 ? a.designSize[1] : placeholder.h);
            // The largest side of either picture sets the scale for both. A design of 400 x 200
            // beside real art of 800 x 400 gives 160 / 800 = 0.2, so they show 80 and 160 wide.
            // The 1.0 prevents a division by zero when neither has a size, and small pictures are
            // not enlarged.
            const float largest = std::max({pw, ph, float(real.w), float(real.h), 1.0f});
            const float scale = std::min(1.0f, float(kCell) / largest);
            for (int side = 0; side < 2; ++side) {
                const int cx = x + side * (kCell + kGap);
                sheet.fill(cx, y, cx + kCell, y + kCell, back);
                sheet.frame(cx, y, cx + kCell, y + kCell, line);
            }
            if (real.w > 0) {
                const float w = float(real.w) * scale, h = float(real.h) * scale;
                sheet.draw(real, float(x) + (kCell - w) / 2, float(y) + (kCell - h) / 2, w, h);
            } else {
                sheet.text("cannot be read", x + 8, y + kCell / 2 - 8, 13, kCell - 16, red);
            }
            const float w = pw * scale, h = ph * scale;
            sheet.draw(placeholder, float(x + kCell + kGap) + (kCell - w) / 2, float(y) + (kCell - h) / 2, w,
                       h);
            const bool faulty = !a.errors.empty() || !a.warnings.empty();
            sheet.text(a.name, x, y + kCell + 4, 12, 2 * kCell + kGap, faulty ? red : ink);
            sheet.text(std::to_string(real.w) + " x " + std::to_string(real.h) + "  (design " +
                           std::to_string(int(pw)) + " x " + std::to_string(int(ph)) + ")",
                       x, y + kCell + 19, 11, 2 * kCell + kGap, faulty ? red : grey);
        }
        // With `out` as "x/art.png" and the area "menus", the sheet goes to "x/art_menus.png".
        fs::path file = base.parent_path() / (base.stem().string() + "_" + area + ".png");
        if (!sheet.save(file.string(), why)) return false;
        // Recorded only after a successful save, so when a later sheet fails the list still names
        // those finished.
        written->push_back(file.string());
    }
    return true;
}

}  // namespace desktop
