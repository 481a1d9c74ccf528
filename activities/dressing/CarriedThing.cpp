/*
 * Keeps one piece at a fixed offset from the finger between pick and end, and sends a released
 * piece home.
 */
#include "activities/dressing/CarriedThing.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

void CarriedThing::pick(stage::Node* piece, int index, const stage::Vec2& finger) {
    m_piece = piece;
    m_index = index;
    follow(finger);
}

bool CarriedThing::follow(const stage::Vec2& finger) {
    if (!m_piece) return false;
    m_piece->setPosition(finger + m_hang);
    return true;
}

stage::Node* CarriedThing::end() {
    // Copied first, since clearing the member is what makes later follow calls return false.
    stage::Node* piece = m_piece;
    m_piece = nullptr;
    return piece;
}

void glideHomeAndPark(stage::Node* piece, const stage::Vec2& home, float seconds) {
    if (!piece) return;
    piece->runAction(
        stage::Sequence::create(stage::MoveTo::create(seconds, home), stage::Place::create(kParkedPiece)));
}
