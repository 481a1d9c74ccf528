#include "engine/io/TextureCache.h"

#include <algorithm>

#include "engine/core/EventLog.h"
#include "engine/io/DecodeQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/ImageFile.h"
#include "engine/io/PictureShrink.h"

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

Texture2D* TextureCache::addImage(const std::string& file, bool premultipliedFile) {
    const std::string key = keyFor(file);
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        it->second->m_asked = ++m_asks;
        decodeAhead(it->second);
        return it->second;
    }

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
        } else {
            t->m_fromFile = true;
            t->m_premultipliedFile = premultipliedFile;
        }
    }
    t->m_asked = ++m_asks;
    m_textures[key] = t;
    decodeAhead(t);
    return t;
}

// Only what no renderer holds and nobody has decoded yet, so that a picture
// set again every frame is decoded once.
void TextureCache::decodeAhead(Texture2D* t) {
    DecodeQueue& queue = DecodeQueue::instance();
    if (!queue.isOn() || !t->m_fromFile || t->m_loaded || t->m_decode || t->hasCopies()) return;
    int storedW = 0, storedH = 0;
    m_packing.storedSize(t->m_width, t->m_height, queue.multiplies() || t->m_premultipliedFile, &storedW,
                         &storedH);
    t->m_decode = queue.submit(t->m_path, t->m_width, t->m_height, t->m_premultipliedFile, storedW, storedH);
    if (t->m_decode) m_ahead.push_back(t);
}

void TextureCache::Packing::storedSize(int w, int h, bool premultiplied, int* storedW, int* storedH) const {
    const bool shrinks = premultiplied && !fitsPage(w, h);
    *storedW = shrinks ? shrunkSide(w, largeScaleX) : w;
    *storedH = shrinks ? shrunkSide(h, largeScaleY) : h;
}

Texture2D* TextureCache::takeDecodedAhead() {
    // Pictures drawn (or let go) before their turn leave the list on the way.
    std::erase_if(m_ahead, [](Texture2D* t) { return !t->m_decode; });
    auto it =
        std::find_if(m_ahead.begin(), m_ahead.end(), [](Texture2D* t) { return t->m_decode->isDone(); });
    if (it == m_ahead.end()) return nullptr;
    Texture2D* t = *it;
    m_ahead.erase(it);
    return t;
}

size_t TextureCache::comingAhead() const {
    return size_t(
        std::count_if(m_ahead.begin(), m_ahead.end(), [](Texture2D* t) { return t->m_decode != nullptr; }));
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = m_textures.find(keyFor(file));
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            std::erase(m_ahead, texture);
            it->second->release();
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeAll() {
    m_ahead.clear();
    for (auto& [key, t] : m_textures) t->release();
    m_textures.clear();
}

}  // namespace stage
