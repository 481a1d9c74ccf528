/*
 * Finds, names and draws the vector drawings of emoji. findArtStyle decides once whether drawings
 * can be used, and the other functions take that style and report false when they cannot draw.
 * drawDrawing turns the emoji into a file name, lets an external program render it to a temporary
 * PNG, decodes that and blends it onto the canvas.
 */
#include "tools/assetgen/Drawings.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "tools/assetgen/SoundMaker.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace assetgen {

namespace {

// Decodes UTF-8. A bad lead byte or a sequence cut off by the end of the string empties the whole
// result, and callers take that as no drawing.
std::vector<uint32_t> codePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return {};
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. F0
        // 9F 95 B0 gives 0x1f570.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

std::string ArtStyle::fingerprint() const {
    return std::string(labels ? "labels" : "-") + "|" + (hasDrawings() ? drawings.string() : "-");
}

ArtStyle findArtStyle(const std::filesystem::path& drawingsDir, const std::filesystem::path& tmpDir,
                      bool labels) {
    ArtStyle style;
    style.labels = labels;
    style.tmpDir = tmpDir;
    std::error_code ec;
    // One file stands for the whole set. drawings is filled in only once the converter is found
    // too, so hasDrawings needs both.
    if (!drawingsDir.empty() && std::filesystem::exists(drawingsDir / "1f9fc.svg", ec)) {
        style.rsvg = findOnPath("rsvg-convert");
        if (!style.rsvg.empty()) style.drawings = drawingsDir;
    }
    return style;
}

std::string drawingFileName(const std::string& utf8) {
    std::vector<uint32_t> cps = codePoints(utf8);
    if (cps.empty()) return {};
    // U+200D is the joiner; its presence decides whether U+FE0F stays in the name.
    bool joined = std::find(cps.begin(), cps.end(), 0x200D) != cps.end();
    std::string name;
    for (uint32_t cp : cps) {
        if (cp == 0xFE0F && !joined) continue;
        char buf[12];
        std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(cp));
        name += (name.empty() ? "" : "-") + std::string(buf);
    }
    return name.empty() ? std::string() : name + ".svg";
}

bool hasDrawing(const std::string& emoji, const ArtStyle& style) {
    if (!style.hasDrawings() || emoji.empty()) return false;
    std::string file = drawingFileName(emoji);
    std::error_code ec;
    return !file.empty() && std::filesystem::exists(style.drawings / file, ec);
}

bool drawDrawing(Canvas& canvas, const std::string& emoji, float x0, float y0, float x1, float y1,
                 const ArtStyle& style) {
    if (!hasDrawing(emoji, style)) return false;
    std::string file = drawingFileName(emoji);
    std::error_code ec;
    // The shorter side, at least 1 pixel, so the square fits the box.
    int side = std::max(1, static_cast<int>(std::lround(std::min(x1 - x0, y1 - y0))));
    // One file per worker thread and process: workers may draw the same emoji at once.
    std::string stem = std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id())) + "_" +
                       std::to_string(getpid());
    std::filesystem::path png = style.tmpDir / ("drawing_" + stem + ".png");
    if (!runProgram({style.rsvg, "-w", std::to_string(side), "-h", std::to_string(side), "-a", "-f", "png",
                     "-o", png.string(), (style.drawings / file).string()}))
        return false;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    // Removed before the check, so a PNG that fails to decode is not left behind.
    std::filesystem::remove(png, ec);
    if (!data) return false;
    Canvas img(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, img.pixels().begin());
    stbi_image_free(data);
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Placed at its own pixel size around the box's centre, so it is not stretched.
    canvas.drawCanvas(img, cx - w / 2.0f, cy - h / 2.0f, cx + w / 2.0f, cy + h / 2.0f);
    return true;
}

}  // namespace assetgen
