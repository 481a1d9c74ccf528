#pragma once
#include "engine/actions/ActionInterval.h"

namespace stage {

// Curves of the ease wrappers. Every curve maps 0 to 0 and 1 to 1 exactly;
// bounce curves are not monotonic and back and elastic curves leave [0, 1].
enum class EaseCurve {
    RateIn,
    RateOut,
    RateInOut,  // t^rate
    SineIn,
    SineOut,
    SineInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,  // parameter: the period
    QuadraticIn,
    QuadraticOut,
    QuadraticInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
};

// The eased value of t in 0..1; `param` is the rate or the elastic period.
float easeValue(EaseCurve curve, float t, float param);

// In ↔ out; in-out curves are their own reverse.
constexpr EaseCurve reverseCurve(EaseCurve c) {
    switch (c) {
        case EaseCurve::RateIn:
            return EaseCurve::RateOut;
        case EaseCurve::RateOut:
            return EaseCurve::RateIn;
        case EaseCurve::SineIn:
            return EaseCurve::SineOut;
        case EaseCurve::SineOut:
            return EaseCurve::SineIn;
        case EaseCurve::ExponentialIn:
            return EaseCurve::ExponentialOut;
        case EaseCurve::ExponentialOut:
            return EaseCurve::ExponentialIn;
        case EaseCurve::BackIn:
            return EaseCurve::BackOut;
        case EaseCurve::BackOut:
            return EaseCurve::BackIn;
        case EaseCurve::BounceIn:
            return EaseCurve::BounceOut;
        case EaseCurve::BounceOut:
            return EaseCurve::BounceIn;
        case EaseCurve::ElasticIn:
            return EaseCurve::ElasticOut;
        case EaseCurve::ElasticOut:
            return EaseCurve::ElasticIn;
        case EaseCurve::QuadraticIn:
            return EaseCurve::QuadraticOut;
        case EaseCurve::QuadraticOut:
            return EaseCurve::QuadraticIn;
        case EaseCurve::CubicIn:
            return EaseCurve::CubicOut;
        case EaseCurve::CubicOut:
            return EaseCurve::CubicIn;
        default:
            return c;
    }
}

constexpr float defaultEaseParam(EaseCurve c) {
    return c == EaseCurve::ElasticIn || c == EaseCurve::ElasticOut || c == EaseCurve::ElasticInOut ? 0.3f
                                                                                                   : 2.0f;
}

// Runs any finite action (a move, a spawn, a whole sequence with waits and
// call-backs) through a curve. The inner action gets the eased time and, at
// the real end of the run, exactly 1 as its final update, so its end values
// and trailing call-backs come exactly once, at the end.
class ActionEase : public ActionInterval {
public:
    static ActionEase* create(EaseCurve curve, ActionInterval* action, float param);
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advance(float t, bool last) override;
    ActionEase* clone() const override;
    ActionEase* reverse() const override;

    ActionInterval* getInnerAction() const { return m_inner; }
    EaseCurve getCurve() const { return m_curve; }
    float getParam() const { return m_param; }

protected:
    ActionEase(EaseCurve curve, ActionInterval* action, float param);
    static bool acceptable(ActionInterval* action);

    EaseCurve m_curve;
    ActionInterval* m_inner;  // retained
    float m_param;
};

// The named eases: EaseBounceInOut::create(action), EaseIn::create(action, rate).
template <EaseCurve C>
class Ease final : public ActionEase {
public:
    static Ease* create(ActionInterval* action, float param = defaultEaseParam(C)) {
        return acceptable(action) ? autoreleased(new Ease(action, param)) : nullptr;
    }
    Ease* clone() const override { return create(m_inner->clone(), m_param); }
    ActionEase* reverse() const override {
        ActionInterval* r = m_inner->reverse();
        return r ? Ease<reverseCurve(C)>::create(r, m_param) : nullptr;
    }

private:
    Ease(ActionInterval* action, float param) : ActionEase(C, action, param) {}
};

using EaseIn = Ease<EaseCurve::RateIn>;
using EaseOut = Ease<EaseCurve::RateOut>;
using EaseInOut = Ease<EaseCurve::RateInOut>;
using EaseSineIn = Ease<EaseCurve::SineIn>;
using EaseSineOut = Ease<EaseCurve::SineOut>;
using EaseSineInOut = Ease<EaseCurve::SineInOut>;
using EaseExponentialIn = Ease<EaseCurve::ExponentialIn>;
using EaseExponentialOut = Ease<EaseCurve::ExponentialOut>;
using EaseExponentialInOut = Ease<EaseCurve::ExponentialInOut>;
using EaseBackIn = Ease<EaseCurve::BackIn>;
using EaseBackOut = Ease<EaseCurve::BackOut>;
using EaseBackInOut = Ease<EaseCurve::BackInOut>;
using EaseBounceIn = Ease<EaseCurve::BounceIn>;
using EaseBounceOut = Ease<EaseCurve::BounceOut>;
using EaseBounceInOut = Ease<EaseCurve::BounceInOut>;
using EaseElasticIn = Ease<EaseCurve::ElasticIn>;
using EaseElasticOut = Ease<EaseCurve::ElasticOut>;
using EaseElasticInOut = Ease<EaseCurve::ElasticInOut>;
using EaseQuadraticIn = Ease<EaseCurve::QuadraticIn>;
using EaseQuadraticOut = Ease<EaseCurve::QuadraticOut>;
using EaseQuadraticInOut = Ease<EaseCurve::QuadraticInOut>;
using EaseCubicIn = Ease<EaseCurve::CubicIn>;
using EaseCubicOut = Ease<EaseCurve::CubicOut>;
using EaseCubicInOut = Ease<EaseCurve::CubicInOut>;

}  // namespace stage
