/*
 * Holds a reference to one texture for a group of sprites and filters what may be added under it.
 * Both creators end in initWithTexture, and addChild hands a child to the scene graph only after
 * accepts() has passed it.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/core/EventLog.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace stage {

SpriteBatchNode* SpriteBatchNode::create(const std::string& imageFile, size_t capacity) {
    return createWithTexture(TextureCache::instance().addImage(imageFile), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    auto* batch = new SpriteBatchNode();
    batch->initWithTexture(texture, capacity);
    batch->autorelease();
    return batch;
}

SpriteBatchNode::~SpriteBatchNode() {
    if (m_texture) m_texture->release();
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
    // Call this once, on a new batch: a texture set earlier is not released here.
    m_texture = texture;
    if (m_texture) m_texture->retain();
    m_capacity = capacity;
    // Reserving only saves regrowth; more children than this still fit.
    m_children.reserve(capacity);
    return true;
}

bool SpriteBatchNode::accepts(Node* child) const {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        if (!child) return true;  // the scene graph reports that one
        logError("sprite batch", "only sprites can be added; child refused");
        return false;
    }
    // The textures are compared by pointer, and only while adding; a sprite that changes its image
    // later is not checked again.
    if (sprite->getTexture() != m_texture)
        logError("sprite batch", "a sprite with another image was added to the batch of " +
                                     (m_texture ? m_texture->getPath() : std::string("no image")));
    return true;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (accepts(child)) Node::addChild(child, localZOrder, tag);
}

}  // namespace stage
