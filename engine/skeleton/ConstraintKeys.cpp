/*
 * Writes single keyed numbers into the constraints of a posed skeleton, and reads the matching
 * setup numbers from the skeleton's data. A property and an index together name one value: the
 * property picks the kind of constraint and the field, and the index counts within that kind's own
 * list. The choice of kind rests on the order of TimelineProperty, with IK properties before
 * transform ones and path ones last. Other properties have to be sorted out with
 * isConstraintProperty beforehand.
 */
#include "engine/skeleton/ConstraintKeys.h"

#include "engine/skeleton/Skeleton.h"

namespace stage {

using P = TimelineProperty;

// A plain range test, which holds only while the constraint properties stand together in the enum,
// IkMix first and PathMixY last.
bool isConstraintProperty(TimelineProperty p) {
    return p >= P::IkMix && p <= P::PathMixY;
}

// An index that is negative or past the end of its list changes nothing.
void setConstraintProperty(Skeleton& skeleton, int constraint, TimelineProperty p, float v) {
    if (constraint < 0) return;
    size_t i = size_t(constraint);
    if (p <= P::IkStretch) {
        if (i >= skeleton.getIkConstraints().size()) return;
        IkConstraint& c = skeleton.getIkConstraints()[i];
        if (p == P::IkMix) c.mix = v;
        if (p == P::IkSoftness) c.softness = v;
        // A number of any size becomes one of the two directions: -0.2 gives -1, while 0 and 0.7
        // give 1.
        if (p == P::IkBend) c.bendDirection = v < 0 ? -1 : 1;
        if (p == P::IkCompress) c.compress = v != 0;
        if (p == P::IkStretch) c.stretch = v != 0;
    } else if (p <= P::TransformMixShearY) {
        if (i >= skeleton.getTransformConstraints().size()) return;
        TransformConstraint& c = skeleton.getTransformConstraints()[i];
        if (p == P::TransformMixRotate) c.mixRotate = v;
        if (p == P::TransformMixX) c.mixX = v;
        if (p == P::TransformMixY) c.mixY = v;
        if (p == P::TransformMixScaleX) c.mixScaleX = v;
        if (p == P::TransformMixScaleY) c.mixScaleY = v;
        if (p == P::TransformMixShearY) c.mixShearY = v;
    } else {
        if (i >= skeleton.getPathConstraints().size()) return;
        PathConstraint& c = skeleton.getPathConstraints()[i];
        if (p == P::PathPosition) c.position = v;
        if (p == P::PathSpacing) c.spacing = v;
        if (p == P::PathMixRotate) c.mixRotate = v;
        if (p == P::PathMixX) c.mixX = v;
        if (p == P::PathMixY) c.mixY = v;
    }
}

// Reads the data and not the posed constraints, so values already keyed do not affect the result.
// An index outside the list gives 0.
float constraintSetupValue(const Skeleton& skeleton, int constraint, TimelineProperty p) {
    const SkeletonData& data = skeleton.getData();
    size_t i = size_t(constraint);
    if (constraint < 0) return 0;
    if (p <= P::IkStretch) {
        if (i >= data.ikConstraints.size()) return 0;
        const IkConstraintData& c = data.ikConstraints[i];
        switch (p) {
            case P::IkMix:
                return c.mix;
            case P::IkSoftness:
                return c.softness;
            case P::IkBend:
                return float(c.bendDirection);
            // Flags travel as 0 or 1, which setConstraintProperty turns back into a bool by
            // comparing with 0.
            case P::IkCompress:
                return c.compress ? 1 : 0;
            default:
                return c.stretch ? 1 : 0;
        }
    }
    if (p <= P::TransformMixShearY) {
        if (i >= data.transformConstraints.size()) return 0;
        const TransformConstraintData& c = data.transformConstraints[i];
        switch (p) {
            case P::TransformMixRotate:
                return c.mixRotate;
            case P::TransformMixX:
                return c.mixX;
            case P::TransformMixY:
                return c.mixY;
            case P::TransformMixScaleX:
                return c.mixScaleX;
            case P::TransformMixScaleY:
                return c.mixScaleY;
            default:
                return c.mixShearY;
        }
    }
    if (i >= data.pathConstraints.size()) return 0;
    const PathConstraintData& c = data.pathConstraints[i];
    switch (p) {
        case P::PathPosition:
            return c.position;
        case P::PathSpacing:
            return c.spacing;
        case P::PathMixRotate:
            return c.mixRotate;
        case P::PathMixX:
            return c.mixX;
        default:
            return c.mixY;
    }
}

}  // namespace stage
