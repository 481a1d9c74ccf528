#pragma once
#include "engine/scene/Node.h"

namespace stage {

class EventListenerTouchOneByOne;
class Touch;

// A window onto a larger container. The view is the rectangle (0, 0) –
// view size in the scroll view's own space (its position is its lower-left
// corner); children added to the scroll view go into the container, whose
// position is the content offset. Dragging inside the view scrolls; past an
// end the content follows the finger at half speed and springs back on
// release. Everything in the container is clipped to the view.
//
// Its touch listener is the one listener in the game bound to an area: it
// claims (and swallows) only touches that begin inside the view while the
// scroll view and all its ancestors are visible.
class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // A container is made when none is given.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    Node* getContainer() const { return m_container; }
    void setContainer(Node* container);

    // The content size is the container's. Through a Node pointer the scroll
    // view reports its view size instead, so its bounding box is the view.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    void setDirection(Direction d) { m_direction = d; }
    Direction getDirection() const { return m_direction; }
    void setBounceable(bool b) { m_bounceable = b; }
    bool isBounceable() const { return m_bounceable; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }

    // The container's position. Set directly it is taken as given, even out of
    // range; animated, it glides there in 0.15 s.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    // The range an offset settles in: max is (0, 0) unless the content is
    // smaller than the view, min puts the far end of the content at the view's edge.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isDragging() const { return m_dragging; }
    // Neither dragged nor gliding nor springing back.
    bool isSettled() const;

    // The touch handling; the listener calls these with the touch's location
    // in window design units.
    bool touchBegan(const Vec2& worldPoint);
    void touchMoved(const Vec2& worldPoint);
    void touchEnded(const Vec2& worldPoint);

    using Node::addChild;  // the shorter forms come through the full one
    void addChild(Node* child, int localZOrder, int tag) override;

    Rect getBoundingBox() const override;
    bool clipsChildren(Rect* worldClip) const override;
    void onEnter() override;
    void update(float dt) override;

    static constexpr float kGlideTime = 0.15f;

protected:
    ScrollView() = default;
    bool initWithViewSize(const Size& viewSize, Node* container);

private:
    bool allows(int axis) const;
    bool visibleInTree() const;
    Vec2 clamped(Vec2 offset) const;
    void moveBy(Vec2 delta);
    void registerListener();

    Size m_viewSize;
    Node* m_container = nullptr;  // a child, also retained here
    Direction m_direction = Direction::Both;
    bool m_bounceable = true;
    bool m_touchEnabled = true;
    EventListenerTouchOneByOne* m_listener = nullptr;  // retained

    bool m_dragging = false;
    Vec2 m_lastLocal;   // the finger, in the scroll view's space
    Vec2 m_velocity;    // units a second, measured while dragging
    double m_time = 0;  // game time seen by update()
    double m_lastMoveTime = 0;
    bool m_gliding = false;  // animated setContentOffset
    Vec2 m_glideFrom, m_glideTo;
    float m_glideElapsed = 0;
};

}  // namespace stage
