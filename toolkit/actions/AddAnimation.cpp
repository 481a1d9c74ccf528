/*
 * Queues an animation when a sequence reaches this step. The work is done in startWithTarget, on
 * the stored skeleton and not on the node running the action.
 */
#include "toolkit/actions/AddAnimation.h"

#include "engine/skeleton/SkeletonAnimation.h"

AddAnimation::AddAnimation(stage::SkeletonAnimation* skeleton, std::string name, bool loop)
    : stage::ActionInterval(0), m_skeleton(skeleton), m_name(std::move(name)), m_loop(loop) {}

// A null name becomes an empty string, since building a std::string from null is undefined.
AddAnimation* AddAnimation::create(stage::SkeletonAnimation* skeleton, const char* name, bool loop) {
    return autoreleased(new AddAnimation(skeleton, name ? name : "", loop));
}

void AddAnimation::startWithTarget(stage::Node* target) {
    stage::ActionInterval::startWithTarget(target);
    if (m_skeleton) m_skeleton->addAnimation(1, m_name, m_loop, 0);
}

AddAnimation* AddAnimation::clone() const {
    return create(m_skeleton.get(), m_name.c_str(), m_loop);
}
