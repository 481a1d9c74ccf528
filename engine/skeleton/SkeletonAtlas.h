#pragma once
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/io/Texture2D.h"

namespace stage {

// One image of an atlas ("Kiroan.png"), with its size from the atlas text.
struct SkeletonAtlasPage {
    std::string name;
    int width = 0, height = 0;
    bool premultipliedAlpha = false;
    RefPtr<Texture2D> texture;  // none until loaded
};

// A packed picture inside a page. Sizes are those of the picture upright; a
// rotated region is stored in the page turned 90° counter-clockwise, so it
// covers `height` × `width` pixels there. The packer may strip transparent
// borders: `offsetX/Y` place the packed pixels inside the original picture of
// `originalWidth` × `originalHeight` (offsetY counted from its bottom edge).
struct SkeletonAtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0;  // top-left pixel in the page
    int width = 0, height = 0;
    int originalWidth = 0, originalHeight = 0;
    float offsetX = 0, offsetY = 0;
    bool rotated = false;
    int index = -1;
    // Texture coordinates, v from the page's top: (u, v) is the top-left of
    // the region's area in the page, (u2, v2) its bottom-right.
    float u = 0, v = 0, u2 = 0, v2 = 0;

    // Texture coordinates of the upright picture's bottom-left, bottom-right,
    // top-left and top-right corners (the DrawQuad corner order).
    void cornerUVs(Vec2 out[4]) const;
};

// The libGDX-style text atlas that Spine exports next to a skeleton: pages
// separated by blank lines, each a file name, its fields, then its regions
// (a name line, then indented "key: values" lines). Both the older field
// names (xy, size, orig, offset, rotate: true) and the 4.x ones (bounds,
// offsets, rotate: 90) are read.
class SkeletonAtlas {
public:
    // Reads atlas text; false (and an empty atlas) when it is not an atlas,
    // with the reason in `error`.
    bool parse(const std::string& text, std::string* error = nullptr);
    // Loads the page images through the texture cache: next to the atlas
    // file first (`directory`), then by name through the search paths.
    void loadTextures(const std::string& directory);
    // Gives a page a picture made in memory (the fuzzers draw without files).
    void setPageTexture(size_t page, RefPtr<Texture2D> texture) {
        if (page < m_pages.size()) m_pages[page].texture = std::move(texture);
    }

    const SkeletonAtlasRegion* findRegion(const std::string& name) const;
    const std::vector<SkeletonAtlasPage>& pages() const { return m_pages; }
    const std::vector<SkeletonAtlasRegion>& regions() const { return m_regions; }
    bool empty() const { return m_pages.empty(); }
    void clear();

private:
    std::vector<SkeletonAtlasPage> m_pages;
    std::vector<SkeletonAtlasRegion> m_regions;
};

}  // namespace stage
