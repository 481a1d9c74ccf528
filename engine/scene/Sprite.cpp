/*
 * Draws a rectangle of a texture as one quad. The setters and initialisers swap the image through
 * assignTexture, which keeps the reference count right, and then setTextureRect, which makes the
 * rectangle's size the content size. draw() later builds the quad's corners from that size and its
 * texture coordinates from the rectangle.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/core/Create.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace stage {

Sprite::Sprite() {
    m_anchorPoint = Vec2{0.5f, 0.5f};
}

Sprite::~Sprite() {
    if (m_texture) m_texture->release();
}

Sprite* Sprite::create() {
    return finishCreate(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* sprite = finishCreate(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
    // The game builds on whatever it gets: a missing image is an empty sprite.
    return sprite ? sprite : create();
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return finishCreate(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return finishCreate(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return finishCreate(new Sprite(), [&](Sprite* s) {
        // init() must succeed before the frame is applied. A null frame is ignored by
        // setSpriteFrame, so it still yields a sprite, with no image.
        if (!s->init()) return false;
        s->setSpriteFrame(frame);
        return true;
    });
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithFile(const std::string& file) {
    if (!init()) return false;
    setTexture(file);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!init()) return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!init()) return false;
    assignTexture(texture);
    setTextureRect(rect);
    return true;
}

void Sprite::assignTexture(Texture2D* texture) {
    // The same texture keeps the one reference already held. A different one is retained before
    // the old one is released; the destructor gives the last reference back.
    if (texture == m_texture) return;
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
}

void Sprite::setTexture(const std::string& file) {
    // The cache never gives nullptr; an unreadable file is an empty texture.
    Texture2D* texture = TextureCache::instance().addImage(file);
    setTexture(texture);
    // The name is stored after the call because the texture overload clears it.
    m_fileName = file;
}

void Sprite::setTexture(Texture2D* texture) {
    assignTexture(texture);
    m_fileName.clear();
    // A null texture gives an empty rectangle, so the content size drops to zero as well.
    setTextureRect(texture ? Rect{Vec2{}, texture->getContentSize()} : Rect{});
}

void Sprite::setTextureRect(const Rect& rect) {
    m_rect = rect;
    setContentSize(rect.size);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::create(m_texture, m_rect, m_fileName);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame leaves the current look as it is.
    if (!frame) return;
    assignTexture(frame->getTexture());
    setTextureRect(frame->getRect());
    m_fileName = frame->getFileName();
}

void Sprite::draw(DrawList& list, const AffineTransform& toWorld, uint8_t /*parentOpacity*/) {
    if (!m_texture || m_texture->isEmpty() || m_opacity == 0) return;
    float w = m_contentSize.width, h = m_contentSize.height;
    if (w <= 0 || h <= 0) return;

    DrawQuad q;
    q.texture = m_texture;
    // The corners run (0, 0), (w, 0), (0, h), (w, h); the uv entries below must keep the same
    // order.
    q.corners[0] = toWorld.apply(Vec2{0, 0});
    q.corners[1] = toWorld.apply(Vec2{w, 0});
    q.corners[2] = toWorld.apply(Vec2{0, h});
    q.corners[3] = toWorld.apply(Vec2{w, h});

    float tw = float(m_texture->getPixelsWide()), th = float(m_texture->getPixelsHigh());
    // In a texture 128 pixels wide, a rectangle from x = 32 to x = 96 gives u from 0.25 to 0.75.
    float u0 = m_rect.getMinX() / tw, u1 = m_rect.getMaxX() / tw;
    float vTop = m_rect.getMinY() / th, vBottom = m_rect.getMaxY() / th;
    if (m_flippedX) std::swap(u0, u1);
    if (m_flippedY) std::swap(vTop, vBottom);
    // The rectangle counts y down from the top, while y = 0 of the node is the image's lower edge,
    // so corners 0 and 1 take vBottom. A flip has only swapped these coordinates; the corners stay
    // where they are.
    q.uv[0] = {u0, vBottom};
    q.uv[1] = {u1, vBottom};
    q.uv[2] = {u0, vTop};
    q.uv[3] = {u1, vTop};
    q.color = Color4B{m_color.r, m_color.g, m_color.b, m_opacity};
    q.blend = m_blend;
    list.add(q);
}

}  // namespace stage
