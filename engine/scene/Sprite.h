#pragma once
#include <string>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace stage {

class SpriteFrame;
class Texture2D;

// An image on screen. Its content size is the size of the texture rectangle
// it shows; anchor (0.5, 0.5). create(file) never gives nullptr: a missing or
// unreadable image gives an empty sprite (0 × 0, empty bounding box) that can
// take an image later. Flipping mirrors the image only, not the children.
class Sprite : public Node {
public:
    static Sprite* create();  // empty: no image, size 0 × 0
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    ~Sprite() override;

    bool init() override;
    // For subclasses: the image of a file through the texture cache, full rectangle.
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);

    // A new image (asset name or absolute path) at its full size.
    void setTexture(const std::string& file);
    // Another texture at its full size.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }
    // The part of the texture shown (texture pixels, origin top-left); sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_rect; }

    // The sprite's look, auto-released; give it to another sprite to copy the look.
    SpriteFrame* getSpriteFrame() const;
    void setSpriteFrame(SpriteFrame* frame);

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    // The image file last given (create, setTexture by file or a sprite
    // frame's), as the game wrote it; empty for a texture given directly.
    const std::string& getFileName() const { return m_fileName; }

    void setBlendMode(BlendMode mode) { m_blend = mode; }
    BlendMode getBlendMode() const { return m_blend; }

    void draw(DrawList& list, const AffineTransform& toWorld, uint8_t parentOpacity) override;

protected:
    Sprite();
    void assignTexture(Texture2D* texture);

    Texture2D* m_texture = nullptr;
    Rect m_rect;
    bool m_flippedX = false, m_flippedY = false;
    std::string m_fileName;
    BlendMode m_blend = BlendMode::Normal;
};

}  // namespace stage
