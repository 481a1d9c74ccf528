#pragma once
#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Ref.h"

namespace stage {
class SkeletonAnimation;
}

// Inside a sequence: queues an animation on track 1 of a skeleton, after the
// entry playing there, with no extra delay. Takes no time.
class AddAnimation : public stage::ActionInterval {
public:
    static AddAnimation* create(stage::SkeletonAnimation* skeleton, const char* name, bool loop);
    void startWithTarget(stage::Node* target) override;
    AddAnimation* clone() const override;

private:
    AddAnimation(stage::SkeletonAnimation* skeleton, std::string name, bool loop);
    stage::RefPtr<stage::SkeletonAnimation> m_skeleton;
    std::string m_name;
    bool m_loop;
};
