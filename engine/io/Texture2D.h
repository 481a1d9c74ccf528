#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/TextureTrim.h"

namespace stage {

class DecodeJob;

// A header may claim any size; the game's pictures are far smaller than this,
// and a broken file claiming more would ask for gigabytes at its first draw.
// Images embedded in particle files are held to it too.
inline constexpr int kMaxImageSide = 8192;

// An image known by its file. Its size is read at once (sizes drive hit
// tests); its pixels are decoded on first use (only a renderer asks), or
// ahead of it on a worker (DecodeQueue). A renderer that has its own copy
// lets a file's pixels go (they are read again if ever asked for); pictures
// made in memory keep theirs, there is nothing to read them from.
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
    // For a renderer: the pixels as decoded, without a copy; `*multiplied`
    // tells whether their colours are multiplied by alpha (decoded ahead for a
    // premultiplying renderer, or asked so by `multiply` when decoded now).
    // Premultiplied pixels of a large picture may be stored smaller than the
    // picture (TextureCache::Packing's large scale): storedWide × storedHigh.
    const std::vector<uint8_t>& pixelsForUpload(bool multiply, bool* multiplied) const;
    // The size of the pixels held: the picture's own (always so after
    // pixels()), or smaller after pixelsForUpload.
    // (Pictures made in memory are never stored otherwise.)
    int storedWide() const { return m_fromFile ? m_storedWidth : m_width; }
    int storedHigh() const { return m_fromFile ? m_storedHeight : m_height; }
    // The renderer has uploaded the pixels: a picture read from a file drops
    // them (and any decode still on its way).
    void releasePixels() const;
    // Whether memory for pixels is held now (a buffer emptied but not freed
    // counts: that is memory all the same).
    bool holdsPixels() const { return m_pixels.capacity() > 0; }
    bool isDecodingAhead() const { return m_decode != nullptr; }
    // The decode ahead not taken yet (nullptr when none), for a renderer that
    // waits for several pictures at once.
    const std::shared_ptr<DecodeJob>& decodeAhead() const { return m_decode; }
    // The pixels' alpha as measured where they were decoded ahead; nullptr
    // when decoded on demand (the renderer measures it then).
    const AlphaExtent* measuredAlpha() const { return m_alphaMeasured ? &m_alpha : nullptr; }
    // The file's colours are multiplied by alpha already (atlas pages that say so).
    bool isPremultipliedFile() const { return m_premultipliedFile; }
    // Renderers count the copies they hold, so that a picture none holds any
    // more is decoded ahead again when a scene asks for it.
    void noteCopyMade() const { ++m_copies; }
    static void noteCopyDropped(unsigned textureId);
    bool hasCopies() const { return m_copies > 0; }
    // Whether anything but the texture cache holds the texture of that id (a
    // node shows it, an atlas keeps it); false for a texture that is gone.
    static bool isHeldOutsideCache(unsigned textureId);
    // When the texture cache was last asked for the texture of that id, as
    // its count of asks then (TextureCache::asks); 0 for one never asked for
    // (made in memory) or gone. A renderer tells by it the pictures a new
    // scene asked for from those only the scene it replaces showed.
    static unsigned long lastAsked(unsigned textureId);
    // Changes whenever the pixels change (glyph atlases grow), so a renderer
    // knows when to upload again.
    unsigned getVersion() const { return m_version; }
    unsigned getId() const { return m_id; }

    // For textures made in memory (glyph atlases, generated images).
    static Texture2D* createWithPixels(const std::string& name, int w, int h, std::vector<uint8_t> rgba);
    void replacePixels(int w, int h, std::vector<uint8_t> rgba);

    ~Texture2D() override;

protected:
    Texture2D();
    friend class TextureCache;
    // Decodes (or takes the decode ahead) once; `multiply` as pixelsForUpload;
    // `forRenderer`: premultiplied pixels may be stored smaller.
    void load(bool multiply, bool forRenderer) const;
    // Frees the pixels (read again from the file when next needed).
    void dropPixels() const;
    std::string m_path;
    int m_width = 0, m_height = 0;
    mutable bool m_loaded = false;
    mutable std::vector<uint8_t> m_pixels;
    mutable bool m_multiplied = false;
    mutable int m_storedWidth = 0, m_storedHeight = 0;
    mutable AlphaExtent m_alpha;
    mutable bool m_alphaMeasured = false;  // m_alpha holds the file's alpha
    bool m_fromFile = false;               // a readable file: its pixels can be read again
    bool m_premultipliedFile = false;
    mutable std::shared_ptr<DecodeJob> m_decode;
    mutable int m_copies = 0;
    unsigned long m_asked = 0;  // TextureCache::asks() when last asked for
    unsigned m_version = 1;
    unsigned m_id;
};

}  // namespace stage
