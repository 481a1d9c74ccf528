#pragma once
#include "engine/scene/Node.h"

namespace stage {

class Sprite;

// Shows a part of a sprite's image in proportion to a percentage: a bar that
// grows from its midpoint along the axes whose change rate is 1. The game's
// juice glass is a vertical bar filling from the bottom: midpoint (0, 0),
// change rate (0, 1). The sprite is only the look (texture, rectangle, flips,
// colour, opacity); it is not a child. Its content size is the sprite's, anchor
// (0.5, 0.5).
class ProgressTimer : public Node {
public:
    enum class Type { Bar };

    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite; }
    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    // 0 … 100, clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    // Where the bar starts, 0 … 1 on each axis of the image (0, 0 is bottom-left).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return m_midpoint; }
    // 1 on an axis the bar grows along, 0 on an axis always shown whole.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }

    void draw(DrawList& list, const AffineTransform& toWorld, uint8_t parentOpacity) override;

protected:
    ProgressTimer() = default;
    bool initWithSprite(Sprite* sprite);

private:
    Sprite* m_sprite = nullptr;  // retained
    Type m_type = Type::Bar;
    float m_percentage = 0;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
};

}  // namespace stage
