/*
 * Replaces the animation on track 1 when a sequence reaches this step. The node running the action
 * plays no part: the stored skeleton is the one changed.
 */
#include "toolkit/actions/SetAnimation.h"

#include "engine/skeleton/SkeletonAnimation.h"

SetAnimation::SetAnimation(stage::SkeletonAnimation* skeleton, std::string name, bool loop)
    : stage::ActionInterval(0), m_skeleton(skeleton), m_name(std::move(name)), m_loop(loop) {}

SetAnimation* SetAnimation::create(stage::SkeletonAnimation* skeleton, const char* name, bool loop) {
    return autoreleased(new SetAnimation(skeleton, name ? name : "", loop));
}

void SetAnimation::startWithTarget(stage::Node* target) {
    stage::ActionInterval::startWithTarget(target);
    if (m_skeleton) m_skeleton->setAnimation(1, m_name, m_loop);
}

// The copy acts on the same skeleton, not on a copy of it.
SetAnimation* SetAnimation::clone() const {
    return create(m_skeleton.get(), m_name.c_str(), m_loop);
}
