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
    // The local matrix: the x axis turned by rotation + shearX, the y axis by
    // rotation + 90 + shearY, each stretched by its scale.
    float rx = (m_rotation + m_shearX) * kDegToRad;
    float ry = (m_rotation + 90 + m_shearY) * kDegToRad;
    Matrix2 local{std::cos(rx) * m_scaleX, std::cos(ry) * m_scaleY, std::sin(rx) * m_scaleX,
                  std::sin(ry) * m_scaleY};
    Matrix2 world = local;
    if (!m_parent) {
        m_worldX = m_x;
        m_worldY = m_y;
    } else {
        const Bone& p = *m_parent;
        m_worldX = p.m_a * m_x + p.m_b * m_y + p.m_worldX;
        m_worldY = p.m_c * m_x + p.m_d * m_y + p.m_worldY;
        world = inherited({p.m_a, p.m_b, p.m_c, p.m_d}, local, m_data->inherit);
    }
    m_a = world.a;
    m_b = world.b;
    m_c = world.c;
    m_d = world.d;
}

}  // namespace stage
