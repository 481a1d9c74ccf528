/*
 * Sets the node's local z-order once, at the start of the action, to the value given at creation;
 * clones carry the same value.
 */
#include "toolkit/actions/ZorderLocal.h"

#include "engine/scene/Node.h"

ZorderLocal* ZorderLocal::create(const unsigned int& z) {
    return autoreleased(new ZorderLocal(z));
}

void ZorderLocal::startWithTarget(stage::Node* target) {
    stage::ActionInterval::startWithTarget(target);
    if (target) target->setLocalZOrder(static_cast<int>(m_z));
}

ZorderLocal* ZorderLocal::clone() const {
    return create(m_z);
}
