#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace stage {

// A header may claim any size; the game's pictures are far smaller than this,
// and a broken file claiming more would ask for gigabytes at its first draw.
// Images embedded in particle files are held to it too.
inline constexpr int kMaxImageSide = 8192;

// An image known by its file. Its size is read at once (sizes drive hit
// tests); its pixels are decoded on first use (only a renderer asks).
// A missing or unreadable file gives an empty texture of size 0 × 0.
class Texture2D : public Ref {
public:
    const std::string& getPath() const { return m_path; }
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    // RGBA8, straight alpha, first row at the top; empty when unreadable.
    const std::vector<uint8_t>& pixels() const;
    // Changes whenever the pixels change (glyph atlases grow), so a renderer
    // knows when to upload again.
    unsigned getVersion() const { return m_version; }
    unsigned getId() const { return m_id; }

    // For textures made in memory (glyph atlases, generated images).
    static Texture2D* createWithPixels(const std::string& name, int w, int h, std::vector<uint8_t> rgba);
    void replacePixels(int w, int h, std::vector<uint8_t> rgba);

protected:
    Texture2D();
    friend class TextureCache;
    std::string m_path;
    int m_width = 0, m_height = 0;
    mutable bool m_loaded = false;
    mutable std::vector<uint8_t> m_pixels;
    unsigned m_version = 1;
    unsigned m_id;
};

}  // namespace stage
