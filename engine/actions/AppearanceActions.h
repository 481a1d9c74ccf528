#pragma once
#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Color.h"

namespace stage {

// Fades the opacity to a byte value, exactly on it at the end; eased values
// beyond the ends are clamped to 0..255, never wrapped.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), m_to(opacity) {}
    uint8_t m_to;
    uint8_t m_from = 255;
};

class FadeIn final : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class FadeOut final : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Tints the colour to (r, g, b), exactly on it at the end.
class TintTo final : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

private:
    TintTo(float duration, const Color3B& color) : ActionInterval(duration), m_to(color) {}
    Color3B m_to;
    Color3B m_from;
};

// Switches visibility `times` times over the duration; the node's own
// visibility comes back when it ends or is stopped.
class Blink final : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    Blink* reverse() const override { return clone(); }

private:
    Blink(float duration, int times) : ActionInterval(duration), m_times(times) {}
    int m_times;
    bool m_originalVisible = true;
};

// A byte between a and b at progress t, rounded and clamped to 0..255; exactly b at t == 1.
uint8_t lerpByte(uint8_t a, uint8_t b, float t);

}  // namespace stage
