/*
 * A new touch starts with all three of its points on the touch-down position; each move shifts the
 * current point into the previous one, and the view getters convert on request.
 */
#include "engine/runtime/Touch.h"

#include "engine/core/Create.h"
#include "engine/runtime/Director.h"

namespace stage {

namespace {
unsigned long g_serial = 0;
}

Touch* Touch::create(int id, const Vec2& glPoint) {
    return autoreleased(new Touch(id, glPoint));
}

Touch::Touch(int id, const Vec2& glPoint)
    : m_id(id), m_serial(++g_serial), m_start(glPoint), m_previous(glPoint), m_point(glPoint) {}

void Touch::moveTo(const Vec2& glPoint) {
    // Saved before m_point is overwritten, or getDelta() would be zero.
    m_previous = m_point;
    m_point = glPoint;
}

Vec2 Touch::getLocationInView() const {
    return Director::getInstance()->convertToUI(m_point);
}
Vec2 Touch::getPreviousLocationInView() const {
    return Director::getInstance()->convertToUI(m_previous);
}
Vec2 Touch::getStartLocationInView() const {
    return Director::getInstance()->convertToUI(m_start);
}

}  // namespace stage
