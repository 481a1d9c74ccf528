/*
 * Bundles a texture, a rectangle and a file name, holding its own reference to the texture so that
 * the frame outlives the sprite it came from; the texture may be null.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/core/Create.h"
#include "engine/io/Texture2D.h"

namespace stage {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, const std::string& fileName) {
    return autoreleased(new SpriteFrame(texture, rect, fileName));
}

SpriteFrame::SpriteFrame(Texture2D* texture, const Rect& rect, const std::string& fileName)
    : m_texture(texture), m_rect(rect), m_fileName(fileName) {
    if (m_texture) m_texture->retain();
}

SpriteFrame::~SpriteFrame() {
    if (m_texture) m_texture->release();
}

}  // namespace stage
