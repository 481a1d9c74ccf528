/*
 * Changes a sprite's picture after a delay, by starting a second sequence on the target while this
 * action merely lasts as long.
 */
#include "toolkit/actions/ImageChange.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Node.h"

ImageChange::ImageChange(const std::string& file, float delay) : stage::ActionInterval(delay), m_file(file) {}

ImageChange* ImageChange::create(const std::string& file, float delay) {
    return autoreleased(new ImageChange(file, delay));
}

void ImageChange::startWithTarget(stage::Node* target) {
    stage::ActionInterval::startWithTarget(target);
    if (!target) return;
    // Runs as an action of its own, so stopping the sequence that holds this one doesn't stop the
    // swap.
    target->runAction(
        stage::Sequence::create(stage::DelayTime::create(m_duration),
                                stage::Animate::create(std::vector<std::string>{m_file}, 0.1f)));
}

ImageChange* ImageChange::clone() const {
    return create(m_file, m_duration);
}
