/*
 * Implements the scene graph's base node: a tree in which parents hold references to their
 * children, with cached transforms and a running state. Adding a child to a running parent enters
 * it, and removing it exits it; these hooks pass down the tree and resume or pause the node's
 * timers, actions and listeners in the Director's managers. Setters only mark the transform as
 * changed, and the matrix is rebuilt when next asked for. Child order is likewise sorted on
 * demand, by z and then by arrival.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Create.h"
#include "engine/core/EventLog.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"

namespace stage {

namespace {
// Increases with every add and reorder, so siblings of equal z keep the order they came in.
unsigned g_arrival = 0;

constexpr double kPi = 3.14159265358979323846;

// Exact for the common angles, so that unrotated and quarter-turned nodes
// convert points without rounding noise.
void sinCos(float degrees, float& s, float& c) {
    // fmod keeps the sign of its input, so negative angles are moved into 0..360 to reach the
    // exact cases: -90 becomes 270, giving s = -1 and c = 0.
    double d = std::fmod(double(degrees), 360.0);
    if (d < 0) d += 360.0;
    if (d == 0) {
        s = 0;
        c = 1;
        return;
    }
    if (d == 90) {
        s = 1;
        c = 0;
        return;
    }
    if (d == 180) {
        s = 0;
        c = -1;
        return;
    }
    if (d == 270) {
        s = -1;
        c = 0;
        return;
    }
    double r = d * kPi / 180.0;
    s = float(std::sin(r));
    c = float(std::cos(r));
}
}  // namespace

Node* Node::create() {
    return finishCreate(new Node());
}

Node::Node() : m_orderOfArrival(++g_arrival) {}

Node::~Node() {
    // A node normally dies after cleanup(); this keeps managers from holding a
    // dangling pointer when it was removed without one.
    Director* director = Director::getInstance();
    // The managers are tested for null here because a node may be destroyed when the Director does
    // not have them.
    if (director->getScheduler()) director->getScheduler()->unscheduleAllForTarget(this);
    if (director->getEventDispatcher()) director->getEventDispatcher()->removeEventListenersForTarget(this);
    if (director->getActionManager()) director->getActionManager()->removeAllActionsFromTarget(this);
    for (Node* child : m_children) {
        // Someone else may still hold the child, so its parent pointer is cleared before the
        // reference is given up.
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
}

// --- transform and appearance ---------------------------------------------

void Node::setPosition(const Vec2& p) {
    m_position = p;
    transformChanged();
}

void Node::setAnchorPoint(const Vec2& a) {
    m_anchorPoint = a;
    transformChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorForPosition = ignore;
    transformChanged();
}

void Node::setContentSize(const Size& s) {
    m_contentSize = s;
    transformChanged();
}

void Node::setScaleX(float s) {
    m_scaleX = s;
    transformChanged();
}

void Node::setScaleY(float s) {
    m_scaleY = s;
    transformChanged();
}

void Node::setRotation(float degreesClockwise) {
    m_rotation = degreesClockwise;
    transformChanged();
}

void Node::setSkewX(float degrees) {
    m_skewX = degrees;
    transformChanged();
}

void Node::setSkewY(float degrees) {
    m_skewY = degrees;
    transformChanged();
}

void Node::setLocalZOrder(int z) {
    // With a parent, the change must go through reorderChild(), which also renews the arrival
    // number and marks the list for sorting. Without one the value is just stored, and
    // addChild(child) uses it later.
    if (m_parent) {
        m_parent->reorderChild(this, z);
    } else {
        m_localZOrder = z;
    }
}

// --- hierarchy --------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child) addChild(child, child->m_localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->m_tag);
}

// The other overloads end here, filling in the child's own z and tag. A child that already has a
// parent is refused, not moved: remove it from the old parent first.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        logError("scene graph", "addChild given no node");
        return;
    }
    if (child->m_parent || child == this) {
        logError("scene graph", "addChild: the node already has a parent");
        return;
    }
    // This reference belongs to the parent; removal hands it to the pool and the destructor
    // releases it.
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_tag = tag;
    child->m_orderOfArrival = ++g_arrival;
    m_children.push_back(child);
    m_childrenDirty = true;
    // The child is fully linked by now, so its hooks can use the parent. Under a parent that is
    // not running it waits for the parent's own onEnter().
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Sorts only after an add or a reorder. Children with z 1, 0, 0 and arrivals 5, 6, 7 end up in the
// order 6, 7, 5.
void Node::sortChildrenIfNeeded() const {
    if (!m_childrenDirty) return;
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

// Returns the live list, not a copy. A loop whose body may add or remove children must copy it
// first, as the lifecycle hooks below do.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return m_children;
}

// Searches direct children only, in sorted order, so among equal tags the one with the lowest z,
// then the earliest arrival, is found.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->m_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren())
        if (child->m_name == name) return child;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    // Out of the list first: what the exit hooks do must not find it again.
    m_children.erase(it);
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the timers, actions and listeners of a running child stay registered but
    // paused by onExit(), and they go on when it is added again.
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
    // The parent's reference goes to the frame's pool: a node that removes
    // itself from inside its own action or timer lives on, inert, until the
    // frame ends, so the call-back never runs on freed memory.
    child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // Emptying the list up front keeps the loop valid whatever the exit hooks do: a removeChild()
    // from inside one finds nothing, so no child is released twice.
    children.swap(m_children);
    for (Node* child : children) {
        if (child->m_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->m_parent = nullptr;
        child->autorelease();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this) return;
    // An unchanged z keeps the child's place among its siblings; a new z puts it after those that
    // already have that value.
    if (child->m_localZOrder == localZOrder) return;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = ++g_arrival;
    m_childrenDirty = true;
}

// --- lifecycle ------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added from one of their hooks is entered by
    // addChild() itself. It is not in the copy made below and so does not enter twice.
    m_running = true;
    // Timers, actions and listeners made before the node entered start now.
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
    director->getEventDispatcher()->resumeEventListenersForTarget(this);
    m_paused = false;
    // A copy, because hooks may change the list. The parent check skips a child that an earlier
    // sibling's hook removed; removal only autoreleases it, so the pointer can still be read.
    std::vector<Node*> children = getChildren();
    // Keeps this node alive should a child's hook drop the last other reference to it.
    RefPtr<Node> self(this);
    for (Node* child : children)
        if (child->m_parent == this) child->onEnter();
}

// The second step of entering, run after onEnter() has gone through the whole subtree.
void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->m_parent == this) child->onExitTransitionDidStart();
}

// Only passes the call on, so an override must call this version for its children to be reached.
void Node::onLeaveAsked() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->m_parent == this) child->onLeaveAsked();
}

void Node::onExit() {
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
    director->getEventDispatcher()->pauseEventListenersForTarget(this);
    // From here on, new timers and actions ask to start paused, and added children are not
    // entered, until the next onEnter().
    m_running = false;
    std::vector<Node*> children = getChildren();
    RefPtr<Node> self(this);
    for (Node* child : children)
        if (child->m_parent == this) child->onExit();
}

// Drops timers, actions and listeners for the whole subtree, but leaves the tree itself as it is.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->cleanup();
}

// --- geometry -------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    if (!m_transformDirty) return m_transform;

    Vec2 ap{m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
    Vec2 pos = m_position;
    // The position then means the node's lower left corner instead of its anchor. At position (0,
    // 0), a 100 x 50 node with a centred anchor gets pos (50, 25), which the offset below cancels
    // when it is neither scaled nor turned.
    if (m_ignoreAnchorForPosition) pos += ap;

    // parent ← translate(pos) · rotate(clockwise) · scale · skew · translate(−anchor) ← node
    float s, c;
    sinCos(m_rotation, s, c);
    // Clockwise with y up: at 90 degrees s = 1 and c = 0, so the point (1, 0) goes to (0, -1).
    AffineTransform rotate{c, -s, s, c, 0, 0};
    AffineTransform scale{m_scaleX, 0, 0, m_scaleY, 0, 0};
    AffineTransform t = rotate * scale;
    if (m_skewX != 0 || m_skewY != 0) {
        AffineTransform skew{1,
                             float(std::tan(double(m_skewY) * kPi / 180.0)),
                             float(std::tan(double(m_skewX) * kPi / 180.0)),
                             1,
                             0,
                             0};
        t = t * skew;
    }
    // Chooses the offset that puts the anchor exactly on pos. For a 100 x 50 node with a centred
    // anchor, scale 2 and position (200, 100), tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 25 = 50.
    t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pos.y - (t.b * ap.x + t.d * ap.y);

    m_transform = t;
    m_transformDirty = false;
    return m_transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so the node's own transform applies first and the
    // root's last.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    // Makes the result relative to the anchor: the centre of a node with a centred anchor gives
    // (0, 0).
    return p - Vec2{m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    Vec2 ap{m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
    return convertToWorldSpace(nodePoint + ap);
}

// The box is in the parent's space and covers this node's content size only, not its children.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{0, 0, m_contentSize.width, m_contentSize.height});
}

// --- actions ----------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        logError("actions", "runAction given no action");
        return nullptr;
    }
    // On a node that is not running the action is added paused, and onEnter() starts it.
    Director::getInstance()->getActionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling -------------------------------------------------------------------

void Node::schedule(SchedulerFunc fn, const std::string& key, float interval, unsigned repeat, float delay) {
    // Asks for a paused timer while the node is not running; the scheduler uses this only when the
    // target holds no timers or update yet.
    Director::getInstance()->getScheduler()->schedule(std::move(fn), this, key, interval, repeat, delay,
                                                      !m_running);
}

void Node::scheduleOnce(SchedulerFunc fn, const std::string& key, float delay) {
    // Repeat 0 means no run after the first. Reusing a key that is still waiting replaces that
    // timer instead of adding a second.
    schedule(std::move(fn), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this, !m_running);
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

// Freezes this node alone. Unlike onExit(), it leaves m_running set and does not reach the
// children, which carry on.
void Node::pause() {
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
    director->getEventDispatcher()->pauseEventListenersForTarget(this);
    m_paused = true;
}

// onEnter() resumes the same managers, so a pause made before the node enters ends there.
void Node::resume() {
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
    director->getEventDispatcher()->resumeEventListenersForTarget(this);
    m_paused = false;
}

// --- drawing ------------------------------------------------------------------------

void Node::draw(DrawList& /*list*/, const AffineTransform& /*toWorld*/, uint8_t /*parentOpacity*/) {}

}  // namespace stage
