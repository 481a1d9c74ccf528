#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/io/Texture2D.h"

namespace stage {

// Textures by file, loaded once. addImage never fails: a missing or
// unreadable file gives an empty texture (0 × 0) and one log line, so a
// sprite made from it is an empty node rather than a crash.
class TextureCache {
public:
    static TextureCache& instance();

    // Asset name (through the search paths) or absolute path. The size is read
    // from the file's header at once; pixels are decoded when first drawn.
    // The cache keeps its own reference; the result is never nullptr.
    // While decoding ahead is on (DecodeQueue), a picture no renderer holds is
    // queued for decoding at once. `premultipliedFile`: the file's colours are
    // multiplied by alpha already (atlas pages that say so).
    Texture2D* addImage(const std::string& file, bool premultipliedFile = false);
    // The cached texture of a file, or nullptr when it was never added.
    Texture2D* getTextureForKey(const std::string& file) const;

    void removeTexture(Texture2D* texture);
    // Drops every texture (textures still held elsewhere live on).
    void removeAll();
    size_t size() const { return m_textures.size(); }
    // A texture whose decode ahead is done (the oldest request first), handed
    // over once, for a renderer to upload while its frame has time; nullptr
    // when none is ready.
    Texture2D* takeDecodedAhead();
    // Pictures asked for and decoding ahead, or decoded and not yet handed
    // over: none left means a scene's pictures are all in a renderer's hands.
    size_t comingAhead() const;
    // How many times a picture has been asked for (addImage) so far; each
    // texture keeps the count of its last ask (Texture2D::lastAsked).
    unsigned long asks() const { return m_asks; }

    // How a renderer may store the pictures it uploads; the textures' sizes,
    // and so every node's size, box and touch test, are the same either way.
    struct Packing {
        // Small pictures share pages (sharedMaxSide), so that many small
        // pictures draw in few calls.
        bool atlasPages = true;
        // Large pictures keep only the part that is not fully transparent.
        bool trimMargins = true;
        // A picture with no transparent pixel is drawn without blending, and
        // one that covers the whole window hides what lies under it (not
        // drawn, no clear).
        bool opaqueShortcuts = true;
        // Pictures too large for shared pages may be stored smaller than they
        // are, at this scale (a window smaller than the design shows them at
        // its own scale anyway): 1 keeps every pixel.
        float largeScaleX = 1, largeScaleY = 1;
        // Pictures up to this many pixels a side go on shared pages, of twice
        // that side.
        int sharedMaxSide = kSharedMaxSide;

        static constexpr int kSharedMaxSide = 512;
        // Whether a w × h picture is small enough for the shared pages.
        bool fitsPage(int w, int h) const { return w <= sharedMaxSide && h <= sharedMaxSide; }
        // The size a w × h picture is stored at: only premultiplied pixels
        // may be stored shrunk (a straight-alpha mean would darken edges).
        void storedSize(int w, int h, bool premultiplied, int* storedW, int* storedH) const;
    };
    const Packing& packing() const { return m_packing; }
    void setPacking(const Packing& packing) { m_packing = packing; }

    ~TextureCache();

private:
    TextureCache() = default;
    static std::string keyFor(const std::string& file);
    void decodeAhead(Texture2D* texture);
    std::map<std::string, Texture2D*> m_textures;
    Packing m_packing;
    unsigned long m_asks = 0;
    std::vector<Texture2D*> m_ahead;  // being decoded ahead, in request order (all in m_textures)
};

}  // namespace stage
