/*
 * Holds a text with its style and keeps a finished glyph layout for them. Setters that affect the
 * shape of the text end in relayout(), which also updates the content size; draw() only transforms
 * and tints the stored quads, so it never measures text.
 */
#include "engine/scene/Label.h"

#include "engine/render/DrawList.h"

namespace stage {

Label::Label() {
    m_anchorPoint = Vec2{0.5f, 0.5f};
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    // The fields are set directly rather than through the setters, so the text is laid out once
    // instead of after each value.
    label->m_text = text;
    label->m_style.fontFile = fontFile;
    label->m_style.fontSize = fontSize;
    label->m_style.dimensions = dimensions;
    label->m_style.hAlign = hAlignment;
    label->m_style.vAlign = vAlignment;
    label->relayout();
    label->autorelease();
    return label;
}

void Label::relayout() {
    m_layout = FontLayout::layout(m_text, m_style);
    setContentSize(m_layout.contentSize);
}

void Label::setString(const std::string& text) {
    // Setting the same text every frame costs no new layout.
    if (text == m_text) return;
    m_text = text;
    relayout();
}

void Label::setTTFConfig(const std::string& fontFile, float fontSize) {
    m_style.fontFile = fontFile;
    m_style.fontSize = fontSize;
    relayout();
}

void Label::setDimensions(float width, float height) {
    m_style.dimensions = Size(width, height);
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    m_style.hAlign = h;
    m_style.vAlign = v;
    relayout();
}

void Label::enableBold() {
    if (m_style.bold) return;
    m_style.bold = true;
    relayout();
}

void Label::enableOutline(const Color4B& color, int width) {
    m_outlineColor = color;
    // A negative width counts as 0, the same value disableOutline() sets.
    m_style.outlineWidth = float(width > 0 ? width : 0);
    relayout();
}

void Label::disableOutline() {
    m_style.outlineWidth = 0;
    relayout();
}

void Label::draw(DrawList& list, const AffineTransform& toWorld, uint8_t /*parentOpacity*/) {
    if (m_opacity == 0 || m_layout.quads.empty()) return;
    const Texture2D* atlas = FontLayout::atlas();
    // The glyphs are white; the text colour tints them, and the node's colour tints that.
    auto tint = [&](const Color4B& c) {
        // The products are computed as int, so they do not overflow a byte before the division:
        // 200 tinted by 128 gives 25600 / 255 = 100. Opacity scales the alpha only.
        return Color4B{uint8_t(c.r * m_color.r / 255), uint8_t(c.g * m_color.g / 255),
                       uint8_t(c.b * m_color.b / 255), uint8_t(c.a * m_opacity / 255)};
    };
    Color4B text = tint(m_textColor), outline = tint(m_outlineColor);
    for (const GlyphQuad& g : m_layout.quads) {
        DrawQuad q;
        q.texture = atlas;
        const Rect& d = g.dest;
        q.corners[0] = toWorld.apply(Vec2{d.getMinX(), d.getMinY()});
        q.corners[1] = toWorld.apply(Vec2{d.getMaxX(), d.getMinY()});
        q.corners[2] = toWorld.apply(Vec2{d.getMinX(), d.getMaxY()});
        q.corners[3] = toWorld.apply(Vec2{d.getMaxX(), d.getMaxY()});
        FontLayout::uvFor(g, q.uv);
        q.color = g.outline ? outline : text;
        list.add(q);
    }
}

}  // namespace stage
