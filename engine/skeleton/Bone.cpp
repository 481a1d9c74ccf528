#include "engine/skeleton/Bone.h"

#include <cmath>

namespace stage {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

struct Matrix2 {
    float a, b, c, d;
    Matrix2 operator*(const Matrix2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
    }
};

Matrix2 rotation(float degrees) {
    float r = degrees * kDegToRad;
    return {std::cos(r), -std::sin(r), std::sin(r), std::cos(r)};
}
// The world matrix of a child whose local matrix is `local`, taking on as
// much of the parent's matrix as its inherit mode allows.
Matrix2 inherited(const Matrix2& parent, const Matrix2& local, BoneInherit inherit) {
    float det = parent.a * parent.d - parent.b * parent.c;
    float parentAngle = std::atan2(parent.c, parent.a) * kRadToDeg;
    switch (inherit) {
        case BoneInherit::Normal:
            return parent * local;
        case BoneInherit::OnlyTranslation:
            return local;
        case BoneInherit::NoRotationOrReflection: {
            // The parent's stretch along its own axes, without its turn or mirror.
            Matrix2 stretch = rotation(-parentAngle) * parent;
            if (det < 0) {
                stretch.b = -stretch.b;
                stretch.d = -stretch.d;
            }
            return stretch * local;
        }
        case BoneInherit::NoScale:
        case BoneInherit::NoScaleOrReflection: {
            Matrix2 turn = rotation(parentAngle);
            if (det < 0 && inherit == BoneInherit::NoScale) {
                turn.b = -turn.b;
                turn.d = -turn.d;
            }
            return turn * local;
        }
    }
    return parent * local;
}
}  // namespace

void Bone::setToSetupPose() {
    m_x = m_data->x;
    m_y = m_data->y;
    m_rotation = m_data->rotation;
    m_scaleX = m_data->scaleX;
    m_scaleY = m_data->scaleY;
    m_shearX = m_data->shearX;
    m_shearY = m_data->shearY;
}

float Bone::getWorldRotationX() const {
    return std::atan2(m_c, m_a) * kRadToDeg;
}

void Bone::updateWorldTransform() {
    updateWorldTransform({m_x, m_y, m_rotation, m_scaleX, m_scaleY, m_shearX, m_shearY});
}

void Bone::updateWorldTransform(const BoneLocal& l) {
    m_applied = l;
    m_appliedValid = true;
    // The local matrix: the x axis turned by rotation + shearX, the y axis by
    // rotation + 90 + shearY, each stretched by its scale.
    float rx = (l.rotation + l.shearX) * kDegToRad;
    float ry = (l.rotation + 90 + l.shearY) * kDegToRad;
    Matrix2 local{std::cos(rx) * l.scaleX, std::cos(ry) * l.scaleY, std::sin(rx) * l.scaleX,
                  std::sin(ry) * l.scaleY};
    Matrix2 world = local;
    if (!m_parent) {
        m_worldX = l.x;
        m_worldY = l.y;
    } else {
        const Bone& p = *m_parent;
        m_worldX = p.m_a * l.x + p.m_b * l.y + p.m_worldX;
        m_worldY = p.m_c * l.x + p.m_d * l.y + p.m_worldY;
        world = inherited({p.m_a, p.m_b, p.m_c, p.m_d}, local, m_data->inherit);
    }
    m_a = world.a;
    m_b = world.b;
    m_c = world.c;
    m_d = world.d;
}

const BoneLocal& Bone::getApplied() {
    if (!m_appliedValid) updateAppliedTransform();
    return m_applied;
}

void Bone::resetApplied() {
    m_applied = {m_x, m_y, m_rotation, m_scaleX, m_scaleY, m_shearX, m_shearY};
    m_appliedValid = true;
}

void Bone::setWorldMatrix(float a, float b, float c, float d) {
    m_a = a;
    m_b = b;
    m_c = c;
    m_d = d;
    m_appliedValid = false;
}

void Bone::setWorldPosition(float x, float y) {
    m_worldX = x;
    m_worldY = y;
    m_appliedValid = false;
}

Vec2 Bone::worldToLocal(Vec2 world) const {
    float det = m_a * m_d - m_b * m_c;
    if (det == 0) return {};
    float x = world.x - m_worldX, y = world.y - m_worldY;
    return {(x * m_d - y * m_b) / det, (y * m_a - x * m_c) / det};
}

void Bone::updateAppliedTransform() {
    m_appliedValid = true;
    // The world matrix relative to the parent's (the parent's inverse times
    // this one), split into rotation, scale and shear again.
    float pa = 1, pb = 0, pc = 0, pd = 1, px = 0, py = 0;
    if (m_parent) {
        pa = m_parent->m_a;
        pb = m_parent->m_b;
        pc = m_parent->m_c;
        pd = m_parent->m_d;
        px = m_parent->m_worldX;
        py = m_parent->m_worldY;
    }
    float det = pa * pd - pb * pc;
    float pid = det != 0 ? 1 / det : 0;
    float dx = m_worldX - px, dy = m_worldY - py;
    BoneLocal& l = m_applied;
    l.x = (dx * pd - dy * pb) * pid;
    l.y = (dy * pa - dx * pc) * pid;
    float ia = pid * pd, id = pid * pa, ib = pid * pb, ic = pid * pc;
    float ra = ia * m_a - ib * m_c, rb = ia * m_b - ib * m_d;
    float rc = id * m_c - ic * m_a, rd = id * m_d - ic * m_b;
    // x axis: rotation and scale x; y axis: its own length and its turn
    // beyond a right angle (shear y), mirrored when the matrix mirrors.
    float sign = ra * rd - rb * rc < 0 ? -1.0f : 1.0f;
    float yAngle = std::atan2(sign * rd, sign * rb) * kRadToDeg;
    l.shearX = 0;
    l.scaleX = std::sqrt(ra * ra + rc * rc);
    l.scaleY = sign * std::sqrt(rb * rb + rd * rd);
    if (l.scaleX > 0.0001f) {
        l.rotation = std::atan2(rc, ra) * kRadToDeg;
        l.shearY = std::remainder(yAngle - l.rotation - 90, 360.0f);
    } else {
        l.scaleX = 0;
        l.rotation = yAngle - 90;
        l.shearY = 0;
    }
}

}  // namespace stage
