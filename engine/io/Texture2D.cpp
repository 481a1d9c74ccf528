#include "engine/io/Texture2D.h"

#include <stb_image.h>

#include <string>

#include "engine/core/EventLog.h"
#include "engine/io/ImageFile.h"

namespace stage {

namespace {
unsigned g_nextTextureId = 1;
}  // namespace

Texture2D::Texture2D() : m_id(g_nextTextureId++) {}

const std::vector<uint8_t>& Texture2D::pixels() const {
    if (m_loaded) return m_pixels;
    m_loaded = true;
    if (m_path.empty() || isEmpty()) return m_pixels;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(m_path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        logError("image " + m_path, std::string("pixels unreadable (") + stbi_failure_reason() + ")");
        return m_pixels;
    }
    if (w != m_width || h != m_height) {
        // The header promised another size; sizes already handed out stay,
        // so the picture is dropped rather than drawn stretched.
        logError("image " + m_path, "pixel size differs from its header");
    } else {
        m_pixels.assign(data, data + size_t(w) * size_t(h) * 4);
    }
    stbi_image_free(data);
    return m_pixels;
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
    m_pixels = std::move(rgba);
    m_loaded = true;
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
