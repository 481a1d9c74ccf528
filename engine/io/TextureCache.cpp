#include "engine/io/TextureCache.h"

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/io/ImageFile.h"

namespace stage {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    removeAll();
}

// Found files are cached by where they are, so two names for one file share
// it. Missing ones are cached by name, which keeps their log line to one and
// still lets a file that appears later (a downloaded picture) be loaded.
std::string TextureCache::keyFor(const std::string& file) {
    std::string path = FileUtils::instance().fullPathForFilename(file);
    return path.empty() ? "missing:" + file : path;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    const std::string key = keyFor(file);
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second;

    auto* t = new Texture2D();
    if (key.rfind("missing:", 0) == 0) {
        t->m_path = file;
        t->m_loaded = true;
        logError("image " + (file.empty() ? std::string("(no name)") : file),
                 "not found; using an empty image");
    } else {
        t->m_path = key;
        std::string why;
        if (!readImageHeader(key, t->m_width, t->m_height, why)) {
            t->m_loaded = true;
            logError("image " + file, "unreadable (" + why + "); using an empty image");
        }
    }
    m_textures[key] = t;
    return t;
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = m_textures.find(keyFor(file));
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeAll() {
    for (auto& [key, t] : m_textures) t->release();
    m_textures.clear();
}

}  // namespace stage
