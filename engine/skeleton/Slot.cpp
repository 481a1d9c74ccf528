/*
 * Restores a slot's setup colour and attachment and drops its deform.
 */
#include "engine/skeleton/Slot.h"

namespace stage {

void Slot::setToSetupPose() {
    m_color = m_data->color;
    m_attachment = m_data->setupAttachment;
    m_deform.clear();
}

}  // namespace stage
