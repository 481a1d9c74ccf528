#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Layer.h"

namespace stage {

// A layer filled with one colour; its alpha is the node's opacity. The size
// defaults to the window and can be changed at any time.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width) { setContentSize(Size(width, m_contentSize.height)); }
    void changeHeight(float height) { setContentSize(Size(m_contentSize.width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

    void draw(DrawList& list, const AffineTransform& toWorld, uint8_t parentOpacity) override;

protected:
    LayerColor() = default;
};

}  // namespace stage
