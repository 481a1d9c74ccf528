#include "desktop/TouchInput.h"

#include "engine/runtime/Director.h"

namespace desktop {

void TouchInput::down(stage::Vec2 p) {
    // A second press without a release first ends the earlier touch, so the
    // engine never sees two fingers.
    if (m_down) up(m_last);
    m_down = true;
    m_last = p;
    stage::Director::getInstance()->queueTouchBegan(m_id, p);
}

void TouchInput::move(stage::Vec2 p) {
    if (!m_down) return;
    m_last = p;
    stage::Director::getInstance()->queueTouchMoved(m_id, p);
}

void TouchInput::up(stage::Vec2 p) {
    if (!m_down) return;
    m_down = false;
    stage::Director::getInstance()->queueTouchEnded(m_id, p);
}

void TouchInput::cancel() {
    if (!m_down) return;
    m_down = false;
    stage::Director::getInstance()->queueTouchCancelled(m_id, m_last);
}

}  // namespace desktop
