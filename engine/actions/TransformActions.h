#pragma once
#include "engine/actions/ActionInterval.h"

namespace stage {

// Scales to (sx, sy), landing exactly on it (the game compares scale == 1).
class ScaleTo final : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

private:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), m_endX(sx), m_endY(sy) {}
    float m_endX, m_endY;
    float m_startX = 1, m_startY = 1;
};

// Multiplies the scale by (sx, sy) over the duration.
class ScaleBy final : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

private:
    ScaleBy(float duration, float sx, float sy) : ActionInterval(duration), m_byX(sx), m_byY(sy) {}
    float m_byX, m_byY;
    float m_startX = 1, m_startY = 1, m_endX = 1, m_endY = 1;
};

// Turns to `angle` degrees (clockwise) the short way: the start angle is
// reduced modulo 360 and the distance folded once by ±360, so a ±4° swing
// turns 8°, and "rotate to 720" repeated turns one full circle each pass.
class RotateTo final : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

private:
    RotateTo(float duration, float angle) : ActionInterval(duration), m_angle(angle) {}
    float m_angle;
    float m_start = 0, m_distance = 0;
};

// Turns by `angle` degrees (clockwise).
class RotateBy final : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    RotateBy(float duration, float angle) : ActionInterval(duration), m_angle(angle) {}
    float m_angle;
    float m_start = 0, m_end = 0;
};

// Skews to (x, y) degrees.
class SkewTo final : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    SkewTo* clone() const override;

private:
    SkewTo(float duration, float x, float y) : ActionInterval(duration), m_endX(x), m_endY(y) {}
    float m_endX, m_endY;
    float m_startX = 0, m_startY = 0;
};

// Skews by (dx, dy) degrees.
class SkewBy final : public ActionInterval {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    SkewBy* clone() const override;
    SkewBy* reverse() const override;

private:
    SkewBy(float duration, float dx, float dy) : ActionInterval(duration), m_deltaX(dx), m_deltaY(dy) {}
    float m_deltaX, m_deltaY;
    float m_startX = 0, m_startY = 0, m_endX = 0, m_endY = 0;
};

}  // namespace stage
