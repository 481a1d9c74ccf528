/*
 * Each create() ends in initWithColor(), which splits the colour into the node's colour and
 * opacity; draw() joins them again into one untextured quad. Fades and tints made through the node
 * therefore show directly.
 */
#include "engine/scene/LayerColor.h"

#include "engine/core/Create.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"

namespace stage {

// Starts with alpha 0, so nothing is drawn until the opacity is raised.
LayerColor* LayerColor::create() {
    Size win = Director::getInstance()->getWinSize();
    return create(Color4B{0, 0, 0, 0}, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return finishCreate(new LayerColor(),
                        [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Runs first because it sets the window size, which the requested size below has to replace.
    if (!Layer::init()) return false;
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(DrawList& list, const AffineTransform& toWorld, uint8_t /*parentOpacity*/) {
    if (m_opacity == 0 || m_contentSize.width <= 0 || m_contentSize.height <= 0) return;
    DrawQuad q;
    float w = m_contentSize.width, h = m_contentSize.height;
    // Corner order is origin, right, top, then the opposite corner.
    q.corners[0] = toWorld.apply(Vec2{0, 0});
    q.corners[1] = toWorld.apply(Vec2{w, 0});
    q.corners[2] = toWorld.apply(Vec2{0, h});
    q.corners[3] = toWorld.apply(Vec2{w, h});
    q.color = Color4B{m_color.r, m_color.g, m_color.b, m_opacity};
    list.add(q);
}

}  // namespace stage
