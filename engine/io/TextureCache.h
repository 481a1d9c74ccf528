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

    ~TextureCache();

private:
    TextureCache() = default;
    static std::string keyFor(const std::string& file);
    std::map<std::string, Texture2D*> m_textures;
};

}  // namespace stage
