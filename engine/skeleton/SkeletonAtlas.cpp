/*
 * Turns the text of an atlas into pages and regions and attaches the page images. parse() walks
 * the text line by line, fills both lists and works out each region's texture coordinates from its
 * page's size. loadTextures() comes after it, as it needs the parsed pages, and redoes the
 * coordinates of pages whose size only the image can tell. Regions refer to their page by index,
 * while findRegion() hands out pointers into the region list, so clear() or another parse() leaves
 * such pointers dangling.
 */
#include "engine/skeleton/SkeletonAtlas.h"

#include <charconv>
#include <sstream>

#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"

namespace stage {

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// An empty string gives no values and a trailing comma adds none: "1, 2," gives "1" and "2".
std::vector<std::string> splitValues(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ',')) out.push_back(trim(part));
    return out;
}

// The whole string must be the number: "12px" and "" fail, and so does a value too large for an
// int.
bool toInt(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Reads exactly `count` integers from a field's values.
bool readInts(const std::vector<std::string>& values, size_t count, int* out) {
    // Too few values fail; extra ones are ignored.
    if (values.size() < count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!toInt(values[i], out[i])) return false;
    return true;
}

// A rotated region covers height × width pixels of its page, so the sides swap before the
// division: a 30 × 10 picture stored turned at x = 0 in a page 100 wide ends at u2 = 0.1. Without
// a page size the coordinates stay as they are until loadTextures() has the image's size.
void computeUVs(SkeletonAtlasRegion& r, const SkeletonAtlasPage& page) {
    if (page.width <= 0 || page.height <= 0) return;
    int areaW = r.rotated ? r.height : r.width;
    int areaH = r.rotated ? r.width : r.height;
    r.u = float(r.x) / float(page.width);
    r.v = float(r.y) / float(page.height);
    r.u2 = float(r.x + areaW) / float(page.width);
    r.v2 = float(r.y + areaH) / float(page.height);
}

}  // namespace

void SkeletonAtlasRegion::cornerUVs(Vec2 out[4]) const {
    if (rotated) {
        // Turned counter-clockwise in the page: the picture's bottom edge runs
        // up the area's right side.
        out[0] = {u2, v2};
        out[1] = {u2, v};
        out[2] = {u, v2};
        out[3] = {u, v};
    } else {
        out[0] = {u, v2};
        out[1] = {u2, v2};
        out[2] = {u, v};
        out[3] = {u2, v};
    }
}

void SkeletonAtlas::clear() {
    m_pages.clear();
    m_regions.clear();
}

bool SkeletonAtlas::parse(const std::string& text, std::string* error) {
    clear();
    std::string problem;
    std::stringstream in(text);
    std::string raw;
    // A line without a colon is a name: a page's at the start of the text and after a blank line,
    // otherwise a region's.
    bool expectPage = true;
    // Points into m_regions; null while the fields being read belong to the page.
    SkeletonAtlasRegion* region = nullptr;
    bool regionHasOrig = false;
    int lineNo = 0;

    // Without an "orig" or "offsets" field the original size is the packed size. This has to run
    // before m_regions grows, because growing may move the region the pointer refers to.
    auto finishRegion = [&] {
        if (!region) return;
        if (!regionHasOrig) {
            region->originalWidth = region->width;
            region->originalHeight = region->height;
        }
        region = nullptr;
    };

    while (problem.empty() && std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty()) {
            finishRegion();
            expectPage = true;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            finishRegion();
            if (expectPage) {
                m_pages.emplace_back();
                m_pages.back().name = line;
                expectPage = false;
            } else {
                m_regions.emplace_back();
                region = &m_regions.back();
                region->name = line;
                // Never -1: a region name is accepted only once a page exists, so the index is
                // valid for the lookups in m_pages later on.
                region->page = int(m_pages.size()) - 1;
                regionHasOrig = false;
            }
            continue;
        }
        if (m_pages.empty()) {
            problem = "line " + std::to_string(lineNo) + ": a field before any page";
            break;
        }
        // A field after a blank line still belongs to the last page, and the next name is then a
        // region's.
        expectPage = false;
        std::string key = trim(line.substr(0, colon));
        std::vector<std::string> values = splitValues(line.substr(colon + 1));
        bool ok = true;
        int n[4] = {0, 0, 0, 0};
        if (!region) {
            SkeletonAtlasPage& page = m_pages.back();
            if (key == "size") {
                ok = readInts(values, 2, n);
                page.width = n[0];
                page.height = n[1];
            } else if (key == "pma") {
                page.premultipliedAlpha = !values.empty() && values[0] == "true";
            }
        } else if (key == "xy") {
            ok = readInts(values, 2, n);
            region->x = n[0];
            region->y = n[1];
        } else if (key == "size") {
            ok = readInts(values, 2, n);
            region->width = n[0];
            region->height = n[1];
        } else if (key == "bounds") {
            ok = readInts(values, 4, n);
            region->x = n[0];
            region->y = n[1];
            region->width = n[2];
            region->height = n[3];
        } else if (key == "orig") {
            ok = readInts(values, 2, n);
            region->originalWidth = n[0];
            region->originalHeight = n[1];
            regionHasOrig = true;
        } else if (key == "offset") {
            ok = readInts(values, 2, n);
            region->offsetX = float(n[0]);
            region->offsetY = float(n[1]);
        } else if (key == "offsets") {
            ok = readInts(values, 4, n);
            region->offsetX = float(n[0]);
            region->offsetY = float(n[1]);
            region->originalWidth = n[2];
            region->originalHeight = n[3];
            regionHasOrig = true;
        } else if (key == "rotate") {
            // Takes both the true/false form and the form in degrees; 90 sets the flag and other
            // numbers clear it.
            std::string v = values.empty() ? "" : values[0];
            int degrees = 0;
            if (v == "true")
                region->rotated = true;
            else if (v == "false")
                region->rotated = false;
            else if (toInt(v, degrees))
                region->rotated = degrees == 90;
            else
                ok = false;
        } else if (key == "index") {
            ok = readInts(values, 1, n);
            region->index = n[0];
        }
        // Setting the problem ends the loop at its next test, so the first bad line is the one
        // reported.
        if (!ok) problem = "line " + std::to_string(lineNo) + ": bad value for '" + key + "'";
    }
    finishRegion();

    if (problem.empty() && m_pages.empty()) problem = "no pages";
    for (const SkeletonAtlasRegion& r : m_regions) {
        if (!problem.empty()) break;
        if (r.width <= 0 || r.height <= 0) problem = "region '" + r.name + "' has no size";
    }
    if (!problem.empty()) {
        clear();
        if (error) *error = problem;
        return false;
    }
    for (SkeletonAtlasRegion& r : m_regions) computeUVs(r, m_pages[size_t(r.page)]);
    return true;
}

void SkeletonAtlas::loadTextures(const std::string& directory) {
    FileUtils& files = FileUtils::instance();
    for (SkeletonAtlasPage& page : m_pages) {
        // The two strings are joined as they are, so `directory` has to end in a slash.
        std::string beside = directory.empty() ? page.name : directory + page.name;
        std::string file = files.isFileExist(beside) ? beside : page.name;
        page.texture = RefPtr<Texture2D>(TextureCache::instance().addImage(file, page.premultipliedAlpha));
        // Atlases without a "size" line take the page's size from the image.
        if ((page.width <= 0 || page.height <= 0) && !page.texture->isEmpty()) {
            page.width = page.texture->getPixelsWide();
            page.height = page.texture->getPixelsHigh();
            for (SkeletonAtlasRegion& r : m_regions)
                if (&m_pages[size_t(r.page)] == &page) computeUVs(r, page);
        }
    }
}

const SkeletonAtlasRegion* SkeletonAtlas::findRegion(const std::string& name) const {
    for (const SkeletonAtlasRegion& r : m_regions)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace stage
