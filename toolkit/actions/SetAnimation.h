#pragma once
#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Ref.h"

namespace stage {
class SkeletonAnimation;
}

// Inside a sequence: sets an animation on track 1 of a skeleton, replacing
// what plays there. Takes no time, so the next step starts in the same frame.
class SetAnimation : public stage::ActionInterval {
public:
    static SetAnimation* create(stage::SkeletonAnimation* skeleton, const char* name, bool loop);
    void startWithTarget(stage::Node* target) override;
    SetAnimation* clone() const override;

private:
    SetAnimation(stage::SkeletonAnimation* skeleton, std::string name, bool loop);
    stage::RefPtr<stage::SkeletonAnimation> m_skeleton;
    std::string m_name;
    bool m_loop;
};
