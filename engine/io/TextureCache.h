#pragma once
#include <map>
#include <string>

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
    Texture2D* addImage(const std::string& file);
    // The cached texture of a file, or nullptr when it was never added.
    Texture2D* getTextureForKey(const std::string& file) const;

    void removeTexture(Texture2D* texture);
    // Drops every texture (textures still held elsewhere live on).
    void removeAll();
    size_t size() const { return m_textures.size(); }

    // How a renderer may store the pictures it uploads; the textures' sizes,
    // and so every node's size, box and touch test, are the same either way.
    struct Packing {
        // Pictures up to 512 pixels a side share 2048 × 2048 pages, so that
        // many small pictures draw in few calls.
        bool atlasPages = true;
        // Large pictures keep only the part that is not fully transparent.
        bool trimMargins = true;
        // A picture with no transparent pixel is drawn without blending, and
        // one that covers the whole window hides what lies under it (not
        // drawn, no clear).
        bool opaqueShortcuts = true;
    };
    const Packing& packing() const { return m_packing; }
    void setPacking(const Packing& packing) { m_packing = packing; }

    ~TextureCache();

private:
    TextureCache() = default;
    static std::string keyFor(const std::string& file);
    std::map<std::string, Texture2D*> m_textures;
    Packing m_packing;
};

}  // namespace stage
