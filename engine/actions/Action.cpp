/*
 * Marks where a run begins and ends; the run number grows at each start.
 */
#include "engine/actions/Action.h"

namespace stage {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
    m_running = true;
    ++m_runNumber;
}

void Action::stop() {
    m_target = nullptr;
    m_running = false;
}

}  // namespace stage
