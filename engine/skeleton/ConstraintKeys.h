#pragma once
#include "engine/skeleton/AnimationClip.h"

namespace stage {

class Skeleton;

// Keyed constraint values: what an animation sets on a skeleton's IK,
// transform and path constraints, and their setup values.
bool isConstraintProperty(TimelineProperty p);
void setConstraintProperty(Skeleton& skeleton, int constraint, TimelineProperty p, float v);
float constraintSetupValue(const Skeleton& skeleton, int constraint, TimelineProperty p);

}  // namespace stage
