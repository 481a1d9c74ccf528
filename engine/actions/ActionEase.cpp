/*
 * Runs an inner action through a curve: step() or a parent hands advance() a linear progress,
 * easeValue() bends it, and the inner action's own advance() receives the result. The wrapper
 * takes its duration from the inner action when built, and passes start and stop on so that both
 * share one run. The curves are pure functions of the progress, reached through easeValue(), which
 * settles the end points and the default parameter first.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>
#include <numbers>

#include "engine/core/EventLog.h"

namespace stage {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

// Powers of eased times that nested eases may push below 0 keep their sign
// instead of turning into NaN.
float signedPow(float x, float e) {
    return x < 0 ? -std::pow(-x, e) : std::pow(x, e);
}

float bounceOut(float t) {
    // Parabolic arcs that meet at height 1: 7.5625 is 2.75 squared, so t = 1 / 2.75 gives 1. The
    // next arc dips to 0.75 and is back at 1 when t = 2 / 2.75.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float elastic(float t, float period, bool in) {
    // The quarter-period shift puts the sine at -1 where the power is 1: the in curve then gives 1
    // at t = 1, the out curve 0 at t = 0.
    const float s = period / 4;
    if (in) {
        t -= 1;
        return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
    }
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

float curveValue(EaseCurve curve, float t, float p) {
    switch (curve) {
        case EaseCurve::RateIn:
            return signedPow(t, p);
        case EaseCurve::RateOut:
            return signedPow(t, 1 / p);
        case EaseCurve::RateInOut:
            // Two halves joined at 0.5: with p = 2, t = 0.25 doubles to 0.5 and gives 0.125, while
            // t = 0.75 doubles to 1.5 and gives 0.875.
            t *= 2;
            return t < 1 ? 0.5f * signedPow(t, p) : 1 - 0.5f * signedPow(2 - t, p);
        case EaseCurve::SineIn:
            return 1 - std::cos(t * kPi / 2);
        case EaseCurve::SineOut:
            return std::sin(t * kPi / 2);
        case EaseCurve::SineInOut:
            return -0.5f * (std::cos(kPi * t) - 1);
        case EaseCurve::ExponentialIn:
            return std::pow(2.0f, 10 * (t - 1));
        case EaseCurve::ExponentialOut:
            return 1 - std::pow(2.0f, -10 * t);
        case EaseCurve::ExponentialInOut:
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
        case EaseCurve::BackIn:
            return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case EaseCurve::BackOut:
            t -= 1;
            return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
        case EaseCurve::BackInOut: {
            const float s = kBackOvershoot * 1.525f;
            t *= 2;
            if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
            t -= 2;
            return 0.5f * (t * t * ((s + 1) * t + s) + 2);
        }
        case EaseCurve::BounceIn:
            return 1 - bounceOut(1 - t);
        case EaseCurve::BounceOut:
            return bounceOut(t);
        case EaseCurve::BounceInOut:
            return t < 0.5f ? 0.5f * (1 - bounceOut(1 - 2 * t)) : 0.5f * bounceOut(2 * t - 1) + 0.5f;
        case EaseCurve::ElasticIn:
            return elastic(t, p, true);
        case EaseCurve::ElasticOut:
            return elastic(t, p, false);
        case EaseCurve::ElasticInOut:
            t *= 2;
            return t < 1 ? 0.5f * elastic(t, p, true) : 0.5f * (elastic(t - 1, p, false) + 1);
        case EaseCurve::QuadraticIn:
            return t * t;
        case EaseCurve::QuadraticOut:
            return -t * (t - 2);
        case EaseCurve::QuadraticInOut:
            t *= 2;
            if (t < 1) return 0.5f * t * t;
            t -= 1;
            return -0.5f * (t * (t - 2) - 1);
        case EaseCurve::CubicIn:
            return t * t * t;
        case EaseCurve::CubicOut:
            t -= 1;
            return t * t * t + 1;
        case EaseCurve::CubicInOut:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t + 2);
    }
    return t;
}

}  // namespace

float easeValue(EaseCurve curve, float t, float param) {
    // The formulas alone can miss the ends: ExponentialIn at 0 would give 2^-10, about 0.001,
    // instead of 0.
    if (t == 0.0f || t == 1.0f) return t;
    // RateOut and the elastic curves divide by the parameter, so zero or less is replaced by the
    // curve's default before use.
    if (param <= 0) param = defaultEaseParam(curve);
    return curveValue(curve, t, param);
}

// --- ActionEase -----------------------------------------------------------------------

bool ActionEase::acceptable(ActionInterval* action) {
    if (!action) {
        logError("actions", "ease given no action");
        return false;
    }
    // This case is logged but still accepted; only a null action makes create() return nullptr.
    if (action->hasOpenEnd()) logError("actions", "an eased sequence never runs its forever step");
    return true;
}

ActionEase* ActionEase::create(EaseCurve curve, ActionInterval* action, float param) {
    return acceptable(action) ? autoreleased(new ActionEase(curve, action, param)) : nullptr;
}

ActionEase::ActionEase(EaseCurve curve, ActionInterval* action, float param)
    : ActionInterval(action->getDuration()), m_curve(curve), m_inner(action), m_param(param) {
    m_inner->retain();
}

ActionEase::~ActionEase() {
    m_inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::advance(float t, bool last) {
    if (!m_inner->isRunning()) return;
    // An eased value can hit 1 midway, as BounceOut does at t = 1 / 2.75, so the end is told by
    // `last` alone, and the curve is skipped then.
    m_inner->advance(last ? 1.0f : easeValue(m_curve, t, m_param), last);
}

void ActionEase::update(float t) {
    advance(t, t >= 1.0f);
}

void ActionEase::stop() {
    // The inner action may have been stopped already; the check keeps its stop hook from running a
    // second time.
    if (m_inner->isRunning()) m_inner->stop();
    ActionInterval::stop();
}

ActionEase* ActionEase::clone() const {
    return create(m_curve, m_inner->clone(), m_param);
}

ActionEase* ActionEase::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? create(reverseCurve(m_curve), r, m_param) : nullptr;
}

}  // namespace stage
