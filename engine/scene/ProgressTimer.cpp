/*
 * Draws part of a sprite's image as a single quad. The setters keep the percentage, midpoint and
 * change rate in range, and draw() turns them into a rectangle in fractions of the image. The same
 * fractions give both the corner positions and the texture coordinates, so the picture is cropped
 * rather than squeezed.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include "engine/io/Texture2D.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Sprite.h"

namespace stage {

namespace {
Vec2 clamp01(const Vec2& v) {
    return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)};
}
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    timer->initWithSprite(sprite);
    timer->autorelease();
    return timer;
}

ProgressTimer::~ProgressTimer() {
    if (m_sprite) m_sprite->release();
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

// The new sprite is retained before the old one is released. The size is copied here, so a later
// change to the sprite's size shows only after another sprite is set. Null is allowed and leaves
// nothing to draw.
void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == m_sprite) return;
    if (sprite) sprite->retain();
    if (m_sprite) m_sprite->release();
    m_sprite = sprite;
    setContentSize(m_sprite ? m_sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    m_percentage = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    m_midpoint = clamp01(midpoint);
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    m_barChangeRate = clamp01(rate);
}

void ProgressTimer::draw(DrawList& list, const AffineTransform& toWorld, uint8_t /*parentOpacity*/) {
    // At zero nothing is drawn, even on an axis whose change rate is 0.
    if (!m_sprite || m_percentage <= 0) return;
    Texture2D* texture = m_sprite->getTexture();
    if (!texture || texture->isEmpty()) return;
    float w = m_contentSize.width, h = m_contentSize.height;
    if (w <= 0 || h <= 0) return;

    // The shown share of each axis: the percentage where the bar grows, all of it elsewhere.
    float p = m_percentage / 100;
    // With change rate (0, 1) at 25 % the share is (1, 0.25): full width, a quarter of the height.
    Vec2 share{p * m_barChangeRate.x + (1 - m_barChangeRate.x),
               p * m_barChangeRate.y + (1 - m_barChangeRate.y)};
    // The hidden part is split by the midpoint: a share of 0.25 spans 0.375 … 0.625 for midpoint
    // 0.5 and 0.75 … 1 for midpoint 1. Both inputs are clamped, so the span stays within 0 … 1.
    Vec2 lo{m_midpoint.x * (1 - share.x), m_midpoint.y * (1 - share.y)};
    Vec2 hi = lo + share;

    const Rect& rect = m_sprite->getTextureRect();
    float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    float u0 = rect.getMinX() / tw, u1 = rect.getMaxX() / tw;
    float vTop = rect.getMinY() / th, vBottom = rect.getMaxY() / th;
    // Swapping the texture edges mirrors the picture only; the bar still grows from the same side.
    if (m_sprite->isFlippedX()) std::swap(u0, u1);
    if (m_sprite->isFlippedY()) std::swap(vTop, vBottom);
    // `fy` counts upwards from the bottom while texture rows count downwards, hence the start at
    // vBottom.
    auto uvAt = [&](float fx, float fy) {
        return Vec2{u0 + (u1 - u0) * fx, vBottom + (vTop - vBottom) * fy};
    };

    DrawQuad q;
    q.texture = texture;
    const Vec2 f[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}};
    for (int k = 0; k < 4; ++k) {
        q.corners[k] = toWorld.apply(Vec2{f[k].x * w, f[k].y * h});
        q.uv[k] = uvAt(f[k].x, f[k].y);
    }
    const Color3B& tint = m_sprite->getColor();
    // Adding 127 rounds to nearest, and 255 leaves the other factor unchanged.
    auto mix = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    q.color = {mix(tint.r, m_color.r), mix(tint.g, m_color.g), mix(tint.b, m_color.b),
               mix(m_sprite->getOpacity(), m_opacity)};
    q.blend = m_sprite->getBlendMode();
    list.add(q);
}

}  // namespace stage
