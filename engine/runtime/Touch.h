#pragma once
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace stage {

// One finger on the screen, from touch-down to touch-up. Locations are in
// window design units with the origin at the bottom left (GL), except the
// "InView" ones, which are view coordinates (frame pixels, y down):
// Director::convertToGL turns those back into the GL location.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& glPoint);

    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_point; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_point - m_previous; }
    Vec2 getLocationInView() const;
    Vec2 getPreviousLocationInView() const;
    Vec2 getStartLocationInView() const;

    void moveTo(const Vec2& glPoint);                  // the dispatcher, on each moved event
    unsigned long serial() const { return m_serial; }  // unique for every touch-down

private:
    Touch(int id, const Vec2& glPoint);
    int m_id;
    unsigned long m_serial;
    Vec2 m_start, m_previous, m_point;
};

}  // namespace stage
