#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace stage {

class Action;
class Scene;
class DrawList;

// A member call-back the scheduler runs: the float is the time since the last call.
using SchedulerFunc = std::function<void(float)>;

// The base of everything in the scene graph. Fields are stored exactly as set
// and read back exactly (the game keeps state in opacity and tag). A parent
// retains its children; removing a node runs cleanup(), which stops its
// actions, unschedules its timers and removes its listeners, so no call-back
// ever runs on a dead node.
class Node : public Ref {
public:
    static Node* create();
    ~Node() override;
    virtual bool init() { return true; }

    // --- transform and appearance ---
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2{x, m_position.y}); }
    void setPositionY(float y) { setPosition(Vec2{m_position.x, y}); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    // When set, the anchor is only the pivot of scale/rotation and the node's
    // position is its lower-left corner (layers and scenes work this way).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorForPosition; }

    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return m_contentSize; }

    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return m_scaleX; }  // the x scale, as engines of this kind report it
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    void setRotation(float degreesClockwise);
    float getRotation() const { return m_rotation; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return m_skewX; }
    float getSkewY() const { return m_skewY; }

    virtual void setVisible(bool v) { m_visible = v; }
    bool isVisible() const { return m_visible; }
    virtual void setOpacity(uint8_t o) { m_opacity = o; }
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(const Color3B& c) { m_color = c; }
    const Color3B& getColor() const { return m_color; }

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }

    // --- z-order ---
    void setLocalZOrder(int z);  // on a child this reorders it among its siblings
    int getLocalZOrder() const { return m_localZOrder; }
    void setGlobalZOrder(float z) { m_globalZOrder = z; }
    float getGlobalZOrder() const { return m_globalZOrder; }

    // --- hierarchy ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children sorted by local z, equal z in insertion order.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    bool isRunning() const { return m_running; }  // inside an entered scene

    // --- lifecycle (the director calls these when the scene enters or leaves) ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    // Another scene has been asked for: this one runs on until it comes in,
    // but will leave. What was kept for later in this visit can go now.
    virtual void onLeaveAsked();
    virtual void onExit();
    // Stops actions, unschedules timers and removes listeners of this node and its children.
    virtual void cleanup();

    // --- geometry ---
    // Node space → parent space (position, anchor, scale, rotation, skew).
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;  // relative to the anchor point
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // Axis-aligned box of the content rect in the parent's space. Independent of
    // visibility and opacity; empty for an empty node or a scale of 0.
    virtual Rect getBoundingBox() const;

    // --- actions (kept by the action manager; counts include paused and forever actions) ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling (timers start once the node is running) ---
    // interval 0 = every frame; repeat = extra runs after the first (kRepeatForever);
    // scheduling a key already scheduled on this node updates it, never adds a second timer.
    static constexpr unsigned kRepeatForever = 0xffffffffu - 1;
    void schedule(SchedulerFunc fn, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(SchedulerFunc fn, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Per-frame update() override, driven by the scheduler.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // Freezes the node's own timers, actions and listeners as they are now
    // (not its children's); resume() restores them with their remaining
    // times. What is added later to a node that held none of that kind runs
    // normally; what is added to a node with frozen ones of that kind waits
    // for resume() with them. Pausing twice is harmless.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return m_paused; }

    // --- drawing ---
    // Appends this node's own quads to the frame's draw list; children are
    // visited by the director in z order. The director marks the quads with the
    // scissor of clipping ancestors. parentOpacity is the parent's opacity, for
    // nodes that cascade it (none of the engine's own do).
    virtual void draw(DrawList& list, const AffineTransform& toWorld, uint8_t parentOpacity);
    // Scissor rectangle in world space applied to this node's subtree (scroll views).
    virtual bool clipsChildren(Rect* /*worldClip*/) const { return false; }

protected:
    Node();
    void setParent(Node* p) { m_parent = p; }
    void sortChildrenIfNeeded() const;
    void transformChanged() { m_transformDirty = true; }

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    float m_skewX = 0, m_skewY = 0;
    bool m_ignoreAnchorForPosition = false;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3B m_color = Color3B::white();
    int m_tag = -1;
    std::string m_name;
    int m_localZOrder = 0;
    float m_globalZOrder = 0;
    unsigned m_orderOfArrival = 0;
    bool m_running = false;
    bool m_paused = false;

    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;
    mutable bool m_childrenDirty = false;
    mutable bool m_transformDirty = true;
    mutable AffineTransform m_transform;
};

}  // namespace stage
