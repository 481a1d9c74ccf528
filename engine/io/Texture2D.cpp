#include "engine/io/Texture2D.h"

#include <stb_image.h>

#include <string>
#include <unordered_map>

#include "engine/core/EventLog.h"
#include "engine/io/DecodeQueue.h"
#include "engine/io/ImageFile.h"
#include "engine/io/TextureCache.h"

namespace stage {

namespace {
unsigned g_nextTextureId = 1;

// Textures by id, so that a renderer letting a copy go can tell the texture
// without holding it (main thread).
std::unordered_map<unsigned, Texture2D*>& liveTextures() {
    // Never destroyed: the texture cache lets its textures go at exit, after
    // function statics made later than it are gone.
    static auto* live = new std::unordered_map<unsigned, Texture2D*>();
    return *live;
}
}  // namespace

Texture2D::Texture2D() : m_id(g_nextTextureId++) {
    liveTextures()[m_id] = this;
}

Texture2D::~Texture2D() {
    if (m_decode) m_decode->abandon();
    liveTextures().erase(m_id);
}

void Texture2D::noteCopyDropped(unsigned textureId) {
    auto it = liveTextures().find(textureId);
    if (it != liveTextures().end() && it->second->m_copies > 0) --it->second->m_copies;
}

void Texture2D::load(bool multiply, bool forRenderer) const {
    if (m_loaded) return;
    m_loaded = true;
    if (!m_fromFile) return;
    DecodedImage image;
    if (m_decode) {
        image = DecodeQueue::instance().finish(m_decode);
        m_decode.reset();
    } else {
        const bool multiplied = multiply && !m_premultipliedFile;
        int storedW = 0, storedH = 0;
        TextureCache::instance().packing().storedSize(
            m_width, m_height, forRenderer && (multiplied || m_premultipliedFile), &storedW, &storedH);
        image = decodeImageFile(m_path, m_width, m_height, multiplied, storedW, storedH);
    }
    if (!image.error.empty()) {
        logError("image " + m_path, image.error);
        return;
    }
    m_pixels = std::move(image.rgba);
    m_storedWidth = image.width;
    m_storedHeight = image.height;
    m_multiplied = image.multiplied;
    if (image.alphaMeasured) {
        m_alpha = image.alpha;
        m_alphaMeasured = true;
    }
}

bool Texture2D::isHeldOutsideCache(unsigned textureId) {
    auto it = liveTextures().find(textureId);
    if (it == liveTextures().end()) return false;
    const Texture2D* t = it->second;
    // Files are held once by the cache; textures made in memory only by their users.
    return t->referenceCount() > (t->m_fromFile ? 1u : 0u);
}

unsigned long Texture2D::lastAsked(unsigned textureId) {
    auto it = liveTextures().find(textureId);
    return it == liveTextures().end() ? 0 : it->second->m_asked;
}

const std::vector<uint8_t>& Texture2D::pixels() const {
    load(false, false);
    if (m_fromFile &&
        (m_multiplied || (!m_pixels.empty() && (m_storedWidth != m_width || m_storedHeight != m_height)))) {
        // Decoded for a renderer (ahead, or asked so); the file's own colours
        // and size are read again.
        dropPixels();
        load(false, false);
    }
    return m_pixels;
}

const std::vector<uint8_t>& Texture2D::pixelsForUpload(bool multiply, bool* multiplied) const {
    load(multiply, true);
    *multiplied = m_multiplied;
    return m_pixels;
}

void Texture2D::releasePixels() const {
    if (!m_fromFile) return;
    if (m_decode) {
        m_decode->abandon();
        m_decode.reset();
    }
    dropPixels();
}

void Texture2D::dropPixels() const {
    // Swapped with an empty vector, not assigned `{}`: assigning an empty
    // list keeps the buffer, and every picture ever drawn stayed in memory.
    std::vector<uint8_t>().swap(m_pixels);
    m_storedWidth = m_storedHeight = 0;
    m_multiplied = false;
    m_loaded = false;
}

Texture2D* Texture2D::createWithPixels(const std::string& name, int w, int h, std::vector<uint8_t> rgba) {
    auto* t = new Texture2D();
    t->m_path = name;
    t->m_loaded = true;
    t->replacePixels(w, h, std::move(rgba));
    t->autorelease();
    return t;
}

void Texture2D::replacePixels(int w, int h, std::vector<uint8_t> rgba) {
    if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) {
        logError("texture " + m_path, "pixels do not match the given size; texture emptied");
        w = h = 0;
        rgba.clear();
    }
    m_width = w;
    m_height = h;
    m_storedWidth = w;
    m_storedHeight = h;
    m_pixels = std::move(rgba);
    m_loaded = true;
    m_alphaMeasured = false;
    ++m_version;
}

bool readImageHeader(const std::string& path, int& w, int& h, std::string& why) {
    int channels = 0;
    if (stbi_info(path.c_str(), &w, &h, &channels) && w > 0 && h > 0) {
        if (w <= kMaxImageSide && h <= kMaxImageSide) return true;
        why = "claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
              std::to_string(kMaxImageSide) + " a side";
    } else {
        why = stbi_failure_reason() ? stbi_failure_reason() : "unknown image format";
    }
    w = h = 0;
    return false;
}

}  // namespace stage
