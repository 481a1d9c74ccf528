#pragma once
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace stage {

class Texture2D;

// The look of a sprite: a texture and the rectangle of it shown (texture
// pixels, origin top-left), with the image file it came from. Taking another
// sprite's frame gives a sprite that sprite's look.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, const std::string& fileName = {});
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return m_texture; }
    const Rect& getRect() const { return m_rect; }
    const std::string& getFileName() const { return m_fileName; }

private:
    SpriteFrame(Texture2D* texture, const Rect& rect, const std::string& fileName);
    Texture2D* m_texture;
    Rect m_rect;
    std::string m_fileName;
};

}  // namespace stage
