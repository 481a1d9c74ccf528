/*
 * Scrolls a container node by changing its position, which is the only record of the content
 * offset. Touches move it through moveBy() and measure a speed; after release update() carries
 * that speed on as a fling, then springs the content back into range. An animated offset runs in
 * update() as well, and takes precedence over fling and spring. A drag suspends all of these,
 * while the clock in m_time keeps running because the touch code measures speed against it.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"

namespace stage {

namespace {

// Returns a reference so that the loops over both axes can write back into the vector.
float& axisOf(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float axisOf(const Size& s, int axis) {
    return axis == 0 ? s.width : s.height;
}

// A drag past an end moves the content at this fraction of the finger's speed.
constexpr float kOverscrollResistance = 0.5f;
// Fling speed left after one second (per-frame decay 0.95 at 60 frames a second).
const float kFlingDecayPerSecond = std::pow(0.95f, 60.0f);
// Below this speed (units a second) a fling stops.
constexpr float kFlingStopSpeed = 10;
// A release this long after the last move is a stop, not a fling.
constexpr double kFlingWindow = 0.1;
// Springing back covers this share of the remaining distance each second's 60th.
constexpr float kSpringPerFrame = 0.2f;

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    view->initWithViewSize(viewSize, container);
    view->autorelease();
    return view;
}

ScrollView::~ScrollView() {
    if (m_listener) {
        // The listener's call-backs point here; it must not outlive us in the dispatcher.
        if (m_listener->isRegistered())
            Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
        m_listener->release();
    }
    if (m_container) m_container->release();
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    // The container has to be set here, since the size, offset and child methods use it without a
    // null check.
    setAnchorPoint({0, 0});
    setViewSize(viewSize);
    if (!container) container = Node::create();
    setContainer(container);

    m_listener = EventListenerTouchOneByOne::create();
    m_listener->retain();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t->getLocation()); };
    m_listener->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t->getLocation()); };
    m_listener->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t->getLocation()); };
    // A cancelled touch ends the drag like a release, so it can also start a fling.
    m_listener->onTouchCancelled = [this](Touch* t, Event*) { touchEnded(t->getLocation()); };
    scheduleUpdate();
    return true;
}

void ScrollView::onEnter() {
    Node::onEnter();
    registerListener();
}

// Cleanup takes a node's listeners away; entering again brings this one back.
void ScrollView::registerListener() {
    if (m_listener->isRegistered()) return;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

// Switching touches off in mid-drag ends the drag, and update() takes over with the speed measured
// so far.
void ScrollView::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
    m_listener->setEnabled(enabled);
    if (!enabled) m_dragging = false;
}

// Calls Node's version because the override forwards to the container, which is still null when
// initWithViewSize() gets here.
void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
    Node::setContentSize(size);
}

// Null or the present container changes nothing. The new one is retained before the old is removed
// and released; children of the old container are not moved over.
void ScrollView::setContainer(Node* container) {
    if (!container || container == m_container) return;
    container->retain();
    if (m_container) {
        Node::removeChild(m_container, true);
        m_container->release();
    }
    m_container = container;
    // The position must be the container's lower-left corner, and scaling must leave that corner
    // in place, or the offset range worked out from the scaled size would not fit.
    m_container->setIgnoreAnchorPointForPosition(true);
    m_container->setAnchorPoint({0, 0});
    Node::addChild(m_container, 0, m_container->getTag());  // the full form: not into itself
}

void ScrollView::setContentSize(const Size& size) {
    m_container->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return m_container->getContentSize();
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    m_container->addChild(child, localZOrder, tag);
}

Vec2 ScrollView::getContentOffset() const {
    return m_container->getPosition();
}

// Either form drops a running fling. The direct form also cancels a glide, which would otherwise
// overwrite the new position in the next update.
void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    m_velocity = {};
    if (!animated) {
        m_gliding = false;
        m_container->setPosition(offset);
        return;
    }
    m_gliding = true;
    m_glideFrom = getContentOffset();
    m_glideTo = offset;
    m_glideElapsed = 0;
}

// For a view 300 high and content 1000 high at scale 1, y runs from -700 (top end showing) to 0
// (bottom end). Content 200 high gives 100 for both limits, so it has one resting place.
Vec2 ScrollView::minContainerOffset() const {
    const Size& content = m_container->getContentSize();
    return {m_viewSize.width - content.width * m_container->getScaleX(),
            m_viewSize.height - content.height * m_container->getScaleY()};
}

Vec2 ScrollView::maxContainerOffset() const {
    // Taking the larger of 0 and min also keeps max from falling below min, which std::clamp
    // requires.
    Vec2 min = minContainerOffset();
    // Content smaller than the view rests against the view's top (and left).
    return {std::max(0.0f, min.x), std::max(0.0f, min.y)};
}

Vec2 ScrollView::clamped(Vec2 offset) const {
    Vec2 min = minContainerOffset(), max = maxContainerOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

bool ScrollView::isSettled() const {
    if (m_dragging || m_gliding) return false;
    if (m_velocity.x != 0 || m_velocity.y != 0) return false;
    // Exact comparison works because update() sets the offset to the limit itself once it is
    // close.
    return clamped(getContentOffset()) == getContentOffset();
}

bool ScrollView::allows(int axis) const {
    if (m_direction == Direction::Both) return true;
    return (m_direction == Direction::Horizontal) == (axis == 0);
}

// A node's own flag says nothing about its ancestors, so the whole parent chain is checked.
bool ScrollView::visibleInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool ScrollView::touchBegan(const Vec2& worldPoint) {
    if (!m_touchEnabled || !visibleInTree()) return false;
    Vec2 local = convertToNodeSpace(worldPoint);
    if (!Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(local)) return false;
    // Touching down catches moving content: glide and fling stop where they are.
    m_dragging = true;
    m_gliding = false;
    m_velocity = {};
    m_lastLocal = local;
    m_lastMoveTime = m_time;
    return true;
}

void ScrollView::touchMoved(const Vec2& worldPoint) {
    if (!m_dragging) return;
    Vec2 local = convertToNodeSpace(worldPoint);
    Vec2 delta = local - m_lastLocal;
    m_lastLocal = local;
    Vec2 before = getContentOffset();
    moveBy(delta);
    // Several moves can arrive in one frame; their time apart is at least a frame.
    double since = std::max(m_time - m_lastMoveTime, double(1.0f / 60));
    // The speed comes from how far the content really moved, so resistance and limits lower it
    // too. Moving 10 units in a 60th of a second gives 600 units a second.
    m_velocity = (getContentOffset() - before) / static_cast<float>(since);
    m_lastMoveTime = m_time;
}

void ScrollView::moveBy(Vec2 delta) {
    Vec2 offset = getContentOffset();
    Vec2 min = minContainerOffset(), max = maxContainerOffset();
    for (int axis = 0; axis < 2; ++axis) {
        if (!allows(axis)) continue;
        float& o = axisOf(offset, axis);
        float lo = axisOf(min, axis), hi = axisOf(max, axis);
        float d = axisOf(delta, axis);
        if (!m_bounceable) {
            o = std::clamp(o + d, lo, hi);
            continue;
        }
        // Only movement further out is slowed; dragging back inwards runs at full speed. The whole
        // step is halved once it would cross an end: with hi = 0, offset -5 and a step of 20, the
        // content lands at 5.
        bool outward = (o + d > hi && d > 0) || (o + d < lo && d < 0);
        o += outward ? d * kOverscrollResistance : d;
        // The content never leaves more than half the view empty.
        float slack = axisOf(m_viewSize, axis) / 2;
        o = std::clamp(o, lo - slack, hi + slack);
    }
    m_container->setPosition(offset);
}

void ScrollView::touchEnded(const Vec2& worldPoint) {
    if (!m_dragging) return;
    // A release where the last move left the finger keeps that move's speed.
    if (convertToNodeSpace(worldPoint) != m_lastLocal) touchMoved(worldPoint);
    m_dragging = false;
    // m_time advances only in update(), so a finger held still for longer than the window leaves
    // no speed.
    if (m_time - m_lastMoveTime > kFlingWindow) m_velocity = {};
}

void ScrollView::update(float dt) {
    // The clock must advance before the early return, since touchMoved() and touchEnded() read it
    // during a drag.
    m_time += dt;
    if (m_dragging || dt <= 0) return;

    if (m_gliding) {
        m_glideElapsed += dt;
        // The glide is linear: 0.06 s in, t is 0.4. Capping t at 1 makes the last step land
        // exactly on the target, even after a long frame.
        float t = std::min(1.0f, m_glideElapsed / kGlideTime);
        m_container->setPosition(m_glideFrom + (m_glideTo - m_glideFrom) * t);
        if (t >= 1) m_gliding = false;
        return;
    }

    Vec2 offset = getContentOffset();
    Vec2 min = minContainerOffset(), max = maxContainerOffset();
    float frames = dt * 60;
    for (int axis = 0; axis < 2; ++axis) {
        float& o = axisOf(offset, axis);
        float& v = axisOf(m_velocity, axis);
        float lo = axisOf(min, axis), hi = axisOf(max, axis);
        // A locked axis loses its speed and is not sprung back, so an offset set there stays.
        if (!allows(axis)) {
            v = 0;
            continue;
        }
        if (v != 0) {
            o += v * dt;
            bool past = o < lo || o > hi;
            if (past && !m_bounceable) {
                o = std::clamp(o, lo, hi);
                v = 0;
            } else {
                // Past an end a fling dies quickly, then the spring takes over.
                float decay = std::pow(past ? 0.5f : kFlingDecayPerSecond, past ? frames : dt);
                v *= decay;
                if (std::fabs(v) < kFlingStopSpeed) v = 0;
            }
        }
        // The spring waits until the fling on this axis has stopped. It keeps 0.8 of the distance
        // each 60th of a second, so 100 units become 80, then 64; the last half unit is snapped
        // because the curve alone would only approach the limit. It works without bouncing too, as
        // an offset set directly may lie out of range.
        if (v == 0 && (o < lo || o > hi)) {
            float target = std::clamp(o, lo, hi);
            float keep = std::pow(1 - kSpringPerFrame, frames);
            o = target + (o - target) * keep;
            if (std::fabs(o - target) < 0.5f) o = target;
        }
    }
    if (offset != getContentOffset()) m_container->setPosition(offset);
}

Rect ScrollView::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, m_viewSize.width, m_viewSize.height));
}

// A null `worldClip` is allowed for callers that need only the answer.
bool ScrollView::clipsChildren(Rect* worldClip) const {
    if (worldClip)
        *worldClip = getNodeToWorldTransform().apply(Rect(0, 0, m_viewSize.width, m_viewSize.height));
    return true;
}

}  // namespace stage
