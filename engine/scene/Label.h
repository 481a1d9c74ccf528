/*
 * Declares a text node whose layout is derived from its string and style. Changes to either go
 * through setters that lay the text out again at once, so the size and getLayout() are current
 * when a setter returns. Colours are kept apart from the style because they matter only when
 * drawing.
 */
#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/io/FontLayout.h"
#include "engine/scene/Node.h"

namespace stage {

// TrueType text. Its content size is the laid-out text (or the fixed
// dimensions), measured at once and without a renderer, so hit tests and
// positions work headless. Anchor (0.5, 0.5).
class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(0, 0),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    void setTTFConfig(const std::string& fontFile, float fontSize);
    const std::string& getFontFile() const { return m_style.fontFile; }
    float getFontSize() const { return m_style.fontSize; }

    // A fixed box; 0 on an axis sizes that axis to the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return m_style.dimensions; }
    // The forms that take one alignment pass the stored value for the other axis, so it stays as
    // it was.
    void setAlignment(TextHAlignment h) { setAlignment(h, m_style.vAlign); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, m_style.vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(m_style.hAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return m_style.hAlign; }
    TextVAlignment getVerticalAlignment() const { return m_style.vAlign; }

    void enableBold();
    bool isBold() const { return m_style.bold; }
    void enableOutline(const Color4B& color, int width);
    void disableOutline();
    const Color4B& getOutlineColor() const { return m_outlineColor; }
    float getOutlineWidth() const { return m_style.outlineWidth; }

    // Needs no relayout(): the colour does not change glyph positions and is read at the next
    // draw().
    void setTextColor(const Color4B& color) { m_textColor = color; }
    const Color4B& getTextColor() const { return m_textColor; }

    const TextLayout& getLayout() const { return m_layout; }
    void draw(DrawList& list, const AffineTransform& toWorld, uint8_t parentOpacity) override;

protected:
    Label();
    // Must follow every change to m_text or m_style; without it the label would keep its old
    // glyphs and content size.
    void relayout();

    std::string m_text;
    TextStyle m_style;
    TextLayout m_layout;
    Color4B m_textColor{255, 255, 255, 255};
    // Kept when the outline is disabled, since only the width is reset.
    Color4B m_outlineColor{0, 0, 0, 255};
};

}  // namespace stage
