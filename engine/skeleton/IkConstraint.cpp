/*
 * Poses one bone, or a parent and its child, so that they reach for a target point. update() takes
 * the target's world position and picks the solver by the number of bones. Both solvers start from
 * the bones' applied local values, carry the target into the space in which the first bone's local
 * values are given, solve the angles there, and hand mixed local values to
 * Bone::updateWorldTransform. The keyed values of the bones stay as they are. The parent's and
 * target's world transforms are read here, so they must be current before the call.
 */
#include "engine/skeleton/IkConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Bone.h"

namespace stage {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kRadToDeg = 180.0f / kPi;

// Degrees into -180..180.
float wrapDegrees(float d) {
    // One turn at most is added or taken off, so the input has to lie within -540..540: 270
    // becomes -90, but 600 would only come down to 240.
    if (d > 180) return d - 360;
    if (d < -180) return d + 360;
    return d;
}

// A bone's parent's world matrix and origin; the skeleton's own space for a root.
struct ParentSpace {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
    explicit ParentSpace(const Bone* p) {
        // With no parent the identity matrix above stays, so a root needs no separate case in the
        // solvers.
        if (!p) return;
        a = p->getA();
        b = p->getB();
        c = p->getC();
        d = p->getD();
        x = p->getWorldX();
        y = p->getWorldY();
    }
};
}  // namespace

// `uniform` is not copied because it is not keyed; update() reads it from the data.
void IkConstraint::setToSetupPose() {
    mix = m_data->mix;
    softness = m_data->softness;
    bendDirection = m_data->bendDirection;
    compress = m_data->compress;
    stretch = m_data->stretch;
}

// Does nothing without a target or with a bone count other than one or two. Compress and uniform
// only take part in the one-bone case.
void IkConstraint::update() {
    if (!m_target) return;
    float x = m_target->getWorldX(), y = m_target->getWorldY();
    if (m_bones.size() == 1)
        apply(*m_bones[0], x, y, compress, stretch, m_data->uniform, mix);
    else if (m_bones.size() == 2)
        apply(*m_bones[0], *m_bones[1], x, y, bendDirection, stretch, softness, mix);
}

void IkConstraint::apply(Bone& bone, float x, float y, bool compress, bool stretch, bool uniform,
                         float alpha) {
    const BoneLocal l = bone.getApplied();
    ParentSpace p(bone.getParent());
    BoneInherit inherit = bone.getData().inherit;
    // The correction to add to the bone's rotation, not the final angle. With rotation 30, no
    // shear and the target at 90 degrees it comes to 60, and a mix of 0.5 gives a rotation of 45.
    float rotationIK = -l.shearX - l.rotation, tx = 0, ty = 0;
    if (inherit == BoneInherit::OnlyTranslation) {
        tx = x - bone.getWorldX();
        ty = y - bone.getWorldY();
    } else {
        if (inherit == BoneInherit::NoRotationOrReflection) {
            // The parent's turn does not reach the bone: aim in a parent space without it.
            float len2 = p.a * p.a + p.c * p.c;
            float s = len2 > 0 ? std::fabs(p.a * p.d - p.b * p.c) / len2 : 0;
            // The second axis is rebuilt at right angles to the first, keeping the area the matrix
            // spans but dropping a reflection. The parent's own angle then goes into the
            // correction: for a parent turned by 90 and a target straight above it, the local
            // angle is 0 and the sum is 90.
            p.b = -p.c * s;
            p.d = p.a * s;
            rotationIK += std::atan2(p.c, p.a) * kRadToDeg;
        }
        float dx = x - p.x, dy = y - p.y;
        float det = p.a * p.d - p.b * p.c;
        // A parent scaled flat has no inverse, so the target cannot be expressed in its space and
        // the bone keeps its applied pose.
        if (det == 0) {
            bone.updateWorldTransform(l);
            return;
        }
        tx = (dx * p.d - dy * p.b) / det - l.x;
        ty = (dy * p.a - dx * p.c) / det - l.y;
    }
    rotationIK += std::atan2(ty, tx) * kRadToDeg;
    if (l.scaleX < 0) rotationIK += 180;
    // Wrapped before mixing so that the bone takes the short way round: at a mix of 0.5, 270 turns
    // it by -45 and not by 135.
    rotationIK = wrapDegrees(rotationIK);
    float sx = l.scaleX, sy = l.scaleY;
    if (compress || stretch) {
        // Here the parent's scale does not reach the bone, so its length is compared with the
        // distance in skeleton space.
        if (inherit == BoneInherit::NoScale || inherit == BoneInherit::NoScaleOrReflection) {
            tx = x - bone.getWorldX();
            ty = y - bone.getWorldY();
        }
        float b = bone.getData().length * sx, dd = std::sqrt(tx * tx + ty * ty);
        if (((compress && dd < b) || (stretch && dd > b)) && b > 0.0001f) {
            // For a length of 100, a target 150 away and a mix of 0.5 the scale grows by 1.25. The
            // test on b keeps the division away from zero.
            float s = (dd / b - 1) * alpha + 1;
            sx *= s;
            if (uniform) sy *= s;
        }
    }
    bone.updateWorldTransform({l.x, l.y, l.rotation + rotationIK * alpha, sx, sy, l.shearX, l.shearY});
}

void IkConstraint::apply(Bone& parent, Bone& child, float x, float y, int bendDirection, bool stretch,
                         float softness, float alpha) {
    // Without any mix the child is posed from its keyed values and the parent's world transform is
    // left alone.
    if (alpha == 0) {
        child.updateWorldTransform();
        return;
    }
    const BoneLocal pl = parent.getApplied();
    const BoneLocal cl = child.getApplied();
    float px = pl.x, py = pl.y, psx = pl.scaleX, psy = pl.scaleY, sx = psx, csx = cl.scaleX;
    // Mirrored bones: work with positive scales and turn the answer back.
    float os1 = 0, os2 = 0, s2 = 1;
    if (psx < 0) {
        psx = -psx;
        os1 = 180;
        // s2 ends up -1 when exactly one axis of the parent is mirrored, which reverses the sense
        // of angles; two mirrored axes cancel out. sx keeps the original sign for the final pose.
        s2 = -1;
    }
    if (psy < 0) {
        psy = -psy;
        s2 = -s2;
    }
    if (csx < 0) {
        csx = -csx;
        os2 = 180;
    }
    // The child's origin in the grandparent's space (the parent's local space
    // before its rotation).
    float cx = cl.x, cy = 0, cwx = 0, cwy = 0;
    bool uniformScale = std::fabs(psx - psy) <= 0.0001f;
    // With unequal scales the joint is taken to lie on the parent's x axis: cy stays 0, and the
    // child is also posed with y 0 at the end.
    if (!uniformScale) {
        cwx = parent.getA() * cx + parent.getWorldX();
        cwy = parent.getC() * cx + parent.getWorldY();
    } else {
        cy = cl.y;
        cwx = parent.getA() * cx + parent.getB() * cy + parent.getWorldX();
        cwy = parent.getC() * cx + parent.getD() * cy + parent.getWorldY();
    }
    ParentSpace pp(parent.getParent());
    float det = pp.a * pp.d - pp.b * pp.c;
    if (det == 0) {
        child.updateWorldTransform(cl);
        return;
    }
    float id = 1 / det;
    float wx = cwx - pp.x, wy = cwy - pp.y;
    float dx = (wx * pp.d - wy * pp.b) * id - px, dy = (wy * pp.a - wx * pp.c) * id - py;
    // l1 runs from the parent's origin to the child's, whatever the parent's own length is. l2
    // does not contain the parent's scale yet.
    float l1 = std::sqrt(dx * dx + dy * dy), l2 = child.getData().length * csx;
    if (l1 < 0.0001f) {
        // The child sits on the parent's origin: only the parent can aim.
        apply(parent, x, y, false, stretch, false, alpha);
        child.updateWorldTransform({cx, cy, 0, cl.scaleX, cl.scaleY, cl.shearX, cl.shearY});
        return;
    }
    wx = x - pp.x;
    wy = y - pp.y;
    float tx = (wx * pp.d - wy * pp.b) * id - px, ty = (wy * pp.a - wx * pp.c) * id - py;
    float dd = tx * tx + ty * ty;
    if (softness != 0) {
        // Within `softness` of full reach the target is pulled in, so the
        // chain straightens smoothly instead of snapping.
        softness *= psx * (csx + 1) / 2;
        // sd is how far the target has entered the soft zone. With a reach of 100 and a softness
        // of 20, a target at 80 is untouched, one at 100 is pulled in to 95, and full reach comes
        // only at 120.
        float td = std::sqrt(dd), sd = td - l1 - l2 * psx + softness;
        if (sd > 0) {
            float q = std::min(1.0f, sd / (softness * 2)) - 1;
            q = (sd - softness * (1 - q * q)) / td;
            tx -= q * tx;
            ty -= q * ty;
            dd = tx * tx + ty * ty;
        }
    }
    float a1 = 0, a2 = 0;
    if (uniformScale) {
        l2 *= psx;
        // Law of cosines for the bend at the joint. With lengths 30 and 40 and the target at (50,
        // 0) the cosine is 0, so the child bends by 90 degrees and the parent turns to about -53.
        float cosine = (dd - l1 * l1 - l2 * l2) / (2 * l1 * l2);
        if (std::isnan(cosine)) cosine = 1;  // a child of no length right at the target's distance
        if (cosine < -1) {
            cosine = -1;
        } else if (cosine > 1) {
            cosine = 1;
            // Beyond reach the chain is straight and only the parent's x scale grows: a reach of
            // 70 and a distance of 84 give 1.2 at full mix.
            if (stretch) sx *= (std::sqrt(dd) / (l1 + l2) - 1) * alpha + 1;
        }
        a2 = std::acos(cosine) * float(bendDirection);
        float a = l1 + l2 * cosine, b = l2 * std::sin(a2);
        a1 = std::atan2(ty * a - tx * b, tx * a + ty * b);
    } else {
        // The parent's scale stretches the child's reach into an ellipse.
        float a = psx * l2, b = psy * l2;
        float aa = a * a, bb = b * b, ta = std::atan2(ty, tx);
        // The child's tip lies on an ellipse around (l1, 0) with half axes a and b. Cutting it
        // with the circle of the target's distance leaves a quadratic in the tip's x, with the
        // coefficients c2, c1 and c.
        float c = bb * l1 * l1 + aa * dd - aa * bb, c1 = -2 * bb * l1, c2 = bb - aa;
        float d = c1 * c1 - 4 * c2 * c;
        bool solved = false;
        if (d >= 0 && c2 != 0) {
            float q = std::sqrt(d);
            if (c1 < 0) q = -q;
            // Giving the root the sign of c1 avoids subtracting nearly equal numbers; the other
            // solution follows from c / q.
            q = -(c1 + q) / 2;
            float r0 = q / c2, r1 = q != 0 ? c / q : r0;
            float r = std::fabs(r0) < std::fabs(r1) ? r0 : r1;
            if (r * r <= dd) {
                float yy = std::sqrt(dd - r * r) * float(bendDirection);
                a1 = ta - std::atan2(yy, r);
                // Dividing by the scales turns the point on the ellipse back into the child's own
                // angle.
                a2 = std::atan2(yy / psy, (r - l1) / psx);
                solved = true;
            }
        }
        if (!solved) {
            // Out of reach: the nearest or farthest point of the ellipse.
            float minAngle = kPi, minX = l1 - a, minDist = minX * minX, minY = 0;
            float maxAngle = 0, maxX = l1 + a, maxDist = maxX * maxX, maxY = 0;
            // Where the distance to the ellipse can peak off the x axis; 2 marks that there is no
            // such place. For a 30, b 50 and l1 20 the cosine is 0.375 and the distance about
            // 55.9, more than the 50 on the axis.
            float cc = aa != bb ? -a * l1 / (aa - bb) : 2;
            if (cc >= -1 && cc <= 1) {
                cc = std::acos(cc);
                float ex = a * std::cos(cc) + l1, ey = b * std::sin(cc);
                float e = ex * ex + ey * ey;
                if (e < minDist) {
                    minAngle = cc;
                    minDist = e;
                    minX = ex;
                    minY = ey;
                }
                if (e > maxDist) {
                    maxAngle = cc;
                    maxDist = e;
                    maxX = ex;
                    maxY = ey;
                }
            }
            if (dd <= (minDist + maxDist) / 2) {
                a1 = ta - std::atan2(minY * float(bendDirection), minX);
                a2 = minAngle * float(bendDirection);
            } else {
                a1 = ta - std::atan2(maxY * float(bendDirection), maxX);
                a2 = maxAngle * float(bendDirection);
            }
        }
    }
    // The angle by which the child's origin lies off the parent's x axis. The solver worked with
    // the line between the origins, so the parent gives this angle up and the child gets it back.
    float os = std::atan2(cy, cx) * s2;
    float r1 = wrapDegrees((a1 - os) * kRadToDeg + os1 - pl.rotation);
    // The parent goes first because the child's world transform builds on it. Its shear is set to
    // 0, as the solution leaves no room for one.
    parent.updateWorldTransform({px, py, pl.rotation + r1 * alpha, sx, pl.scaleY, 0, 0});
    float r2 = wrapDegrees(((a2 + os) * kRadToDeg - cl.shearX) * s2 + os2 - cl.rotation);
    child.updateWorldTransform(
        {cx, cy, cl.rotation + r2 * alpha, cl.scaleX, cl.scaleY, cl.shearX, cl.shearY});
}

}  // namespace stage
