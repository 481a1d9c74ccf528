/*
 * Moves the constrained bones towards, or by, the target bone's transform, each part weighted by
 * its own mix. update() picks one of four methods from the data's local and relative flags. The
 * world pair edits the bones' matrices in place, so target and bones must have been posed before
 * it runs. The local pair edits a copy of the applied values and poses the bone again from that
 * copy, which needs the parent's matrix to be current.
 */
#include "engine/skeleton/TransformConstraint.h"

#include <cmath>

#include "engine/skeleton/Bone.h"

namespace stage {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;

// Only one full turn is added or removed, so the input must lie within three half turns of zero.
// For example 3.5 becomes about -2.78, the shorter way round.
float wrapRadians(float r) {
    if (r > kPi) return r - 2 * kPi;
    if (r < -kPi) return r + 2 * kPi;
    return r;
}

// Turns a bone's world matrix by `r` radians.
void turn(Bone& bone, float r) {
    // The rotation is applied on the left, so both axes (a, c) and (b, d) turn together and keep
    // their lengths and the angle between them.
    float cs = std::cos(r), sn = std::sin(r);
    float a = bone.getA(), b = bone.getB(), c = bone.getC(), d = bone.getD();
    bone.setWorldMatrix(cs * a - sn * c, cs * b - sn * d, sn * a + cs * c, sn * b + cs * d);
}
}  // namespace

void TransformConstraint::setToSetupPose() {
    mixRotate = m_data->mixRotate;
    mixX = m_data->mixX;
    mixY = m_data->mixY;
    mixScaleX = m_data->mixScaleX;
    mixScaleY = m_data->mixScaleY;
    mixShearY = m_data->mixShearY;
}

void TransformConstraint::update() {
    if (!m_target) return;
    // With every mix at zero the bones keep their matrices; the local methods would otherwise pose
    // them again for nothing.
    if (mixRotate == 0 && mixX == 0 && mixY == 0 && mixScaleX == 0 && mixScaleY == 0 && mixShearY == 0)
        return;
    if (m_data->local) {
        if (m_data->relative)
            relativeLocal();
        else
            absoluteLocal();
    } else {
        if (m_data->relative)
            relativeWorld();
        else
            absoluteWorld();
    }
}

// Each part covers the mix's share of the distance to the target: 0 leaves the bone alone, 1
// reaches the target plus offset.
void TransformConstraint::absoluteWorld() {
    const Bone& t = *m_target;
    float ta = t.getA(), tb = t.getB(), tc = t.getC(), td = t.getD();
    // A mirrored target turns its offsets the other way.
    float degRad = ta * td - tb * tc > 0 ? kDegToRad : -kDegToRad;
    float offsetRotation = m_data->offsetRotation * degRad, offsetShearY = m_data->offsetShearY * degRad;
    for (Bone* bone : m_bones) {
        if (mixRotate != 0) {
            // The angle between the two x axes, taken the short way. A target at 170 degrees and a
            // bone at -170 differ by 340, wrapped to -20, so a mix of 0.5 turns the bone by -10.
            float r =
                wrapRadians(std::atan2(tc, ta) - std::atan2(bone->getC(), bone->getA()) + offsetRotation);
            turn(*bone, r * mixRotate);
        }
        if (mixX != 0 || mixY != 0) {
            // The offset is given in the target's own space, so it turns and scales with the
            // target.
            Vec2 p = t.localToWorld({m_data->offsetX, m_data->offsetY});
            bone->setWorldPosition(bone->getWorldX() + (p.x - bone->getWorldX()) * mixX,
                                   bone->getWorldY() + (p.y - bone->getWorldY()) * mixY);
        }
        // Read after the turn above, since the final setWorldMatrix would otherwise undo it.
        float a = bone->getA(), b = bone->getB(), c = bone->getC(), d = bone->getD();
        if (mixScaleX != 0) {
            // s goes from the x axis's length to the factor that gives the new length. With length
            // 2, target 4, no offset and a mix of 0.5 it is (2 + 1) / 2 = 1.5, making the axis 3
            // long. The test avoids dividing by a length near zero.
            float s = std::sqrt(a * a + c * c);
            if (s > 0.00001f)
                s = (s + (std::sqrt(ta * ta + tc * tc) - s + m_data->offsetScaleX) * mixScaleX) / s;
            a *= s;
            c *= s;
        }
        if (mixScaleY != 0) {
            float s = std::sqrt(b * b + d * d);
            if (s > 0.00001f)
                s = (s + (std::sqrt(tb * tb + td * td) - s + m_data->offsetScaleY) * mixScaleY) / s;
            b *= s;
            d *= s;
        }
        if (mixShearY != 0) {
            // Only the y axis is swung, towards the target's angle between its axes; its length is
            // kept and the x axis stays put.
            float by = std::atan2(d, b);
            float r = wrapRadians(std::atan2(td, tb) - std::atan2(tc, ta) - (by - std::atan2(c, a)));
            r = by + (r + offsetShearY) * mixShearY;
            float s = std::sqrt(b * b + d * d);
            b = std::cos(r) * s;
            d = std::sin(r) * s;
        }
        bone->setWorldMatrix(a, b, c, d);
    }
}

// The bone's own values are not subtracted here: the target's rotation, position, scale and shear
// come on top of what the bone has.
void TransformConstraint::relativeWorld() {
    const Bone& t = *m_target;
    float ta = t.getA(), tb = t.getB(), tc = t.getC(), td = t.getD();
    float degRad = ta * td - tb * tc > 0 ? kDegToRad : -kDegToRad;
    float offsetRotation = m_data->offsetRotation * degRad, offsetShearY = m_data->offsetShearY * degRad;
    for (Bone* bone : m_bones) {
        if (mixRotate != 0) turn(*bone, wrapRadians(std::atan2(tc, ta) + offsetRotation) * mixRotate);
        if (mixX != 0 || mixY != 0) {
            Vec2 p = t.localToWorld({m_data->offsetX, m_data->offsetY});
            bone->setWorldPosition(bone->getWorldX() + p.x * mixX, bone->getWorldY() + p.y * mixY);
        }
        float a = bone->getA(), b = bone->getB(), c = bone->getC(), d = bone->getD();
        if (mixScaleX != 0) {
            // Scale is measured from 1, so an unscaled target without offset changes nothing. A
            // target of 1.5 with a mix of 0.5 gives the factor 1.25.
            float s = (std::sqrt(ta * ta + tc * tc) - 1 + m_data->offsetScaleX) * mixScaleX + 1;
            a *= s;
            c *= s;
        }
        if (mixScaleY != 0) {
            float s = (std::sqrt(tb * tb + td * td) - 1 + m_data->offsetScaleY) * mixScaleY + 1;
            b *= s;
            d *= s;
        }
        if (mixShearY != 0) {
            float r = wrapRadians(std::atan2(td, tb) - std::atan2(tc, ta));
            // Axes without shear stand a quarter turn apart, so taking off half of pi leaves the
            // shear alone.
            r = std::atan2(d, b) + (r - kPi / 2 + offsetShearY) * mixShearY;
            float s = std::sqrt(b * b + d * d);
            b = std::cos(r) * s;
            d = std::sin(r) * s;
        }
        bone->setWorldMatrix(a, b, c, d);
    }
}

void TransformConstraint::absoluteLocal() {
    // A copy taken before the loop, so posing the bones cannot alter the values they follow.
    const BoneLocal t = m_target->getApplied();
    for (Bone* bone : m_bones) {
        BoneLocal l = bone->getApplied();
        if (mixRotate != 0) {
            // Brings the difference into -180 to 180: 350 degrees becomes -10.
            float r = std::remainder(t.rotation - l.rotation + m_data->offsetRotation, 360.0f);
            l.rotation += r * mixRotate;
        }
        // These need no test for a zero mix, since the added term is then zero.
        l.x += (t.x - l.x + m_data->offsetX) * mixX;
        l.y += (t.y - l.y + m_data->offsetY) * mixY;
        l.scaleX += (t.scaleX - l.scaleX + m_data->offsetScaleX) * mixScaleX;
        l.scaleY += (t.scaleY - l.scaleY + m_data->offsetScaleY) * mixScaleY;
        if (mixShearY != 0) {
            float r = std::remainder(t.shearY - l.shearY + m_data->offsetShearY, 360.0f);
            l.shearY += r * mixShearY;
        }
        bone->updateWorldTransform(l);
    }
}

void TransformConstraint::relativeLocal() {
    const BoneLocal t = m_target->getApplied();
    for (Bone* bone : m_bones) {
        BoneLocal l = bone->getApplied();
        l.rotation += (t.rotation + m_data->offsetRotation) * mixRotate;
        l.x += (t.x + m_data->offsetX) * mixX;
        l.y += (t.y + m_data->offsetY) * mixY;
        // Scale multiplies where the other values add: a target of 1.2 with a mix of 0.5 gives the
        // factor 1.1.
        l.scaleX *= (t.scaleX - 1 + m_data->offsetScaleX) * mixScaleX + 1;
        l.scaleY *= (t.scaleY - 1 + m_data->offsetScaleY) * mixScaleY + 1;
        l.shearY += (t.shearY + m_data->offsetShearY) * mixShearY;
        bone->updateWorldTransform(l);
    }
}

}  // namespace stage
