/*
 * Actions that do their whole work in one execute() call. The inherited step() sees a duration of
 * 0 and passes progress 1 through advance() to update(), which calls execute() unless this run has
 * done so already; a parent action reaches the same update() through advance(). The subclasses
 * hold at most one parameter, so clone() rebuilds them through create(), and reverse() yields the
 * opposite action where there is one, otherwise a plain copy.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace stage {

// --- ActionInstant --------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Arms the action again, so that a repeated run executes once more.
    m_executed = false;
}

void ActionInstant::update(float /*t*/) {
    if (m_executed || !isRunning()) return;
    // Marked before the call: what execute() runs may step this action again.
    m_executed = true;
    execute();
}

// --- call-backs -----------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) {
    return autoreleased(new CallFunc(std::move(fn)));
}

CallFunc* CallFunc::clone() const {
    return create(m_fn);
}

void CallFunc::execute() {
    // An empty function is skipped, since calling it would throw std::bad_function_call.
    if (m_fn) m_fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return autoreleased(new CallFuncN(std::move(fn)));
}

CallFuncN* CallFuncN::clone() const {
    return create(m_fn);
}

void CallFuncN::execute() {
    if (m_fn) m_fn(m_target);
}

// --- visibility -----------------------------------------------------------------------

Show* Show::create() {
    return autoreleased(new Show());
}
Show* Show::clone() const {
    return create();
}
ActionInstant* Show::reverse() const {
    return Hide::create();
}
void Show::execute() {
    m_target->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}
void Hide::execute() {
    m_target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
void ToggleVisibility::execute() {
    // Reads the visibility when executed, not when created, so running it twice in a row restores
    // the first state.
    m_target->setVisible(!m_target->isVisible());
}

// --- position and removal ---------------------------------------------------------------

Place* Place::create(const Vec2& position) {
    return autoreleased(new Place(position));
}
Place* Place::clone() const {
    return create(m_position);
}
void Place::execute() {
    m_target->setPosition(m_position);
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}
RemoveSelf* RemoveSelf::clone() const {
    return create();
}
void RemoveSelf::execute() {
    // The cleanup stops this action, which clears m_target, so nothing here may use the node after
    // this call.
    m_target->removeFromParentAndCleanup(true);
}

// --- flips ---------------------------------------------------------------------------

FlipX* FlipX::create(bool flipped) {
    return autoreleased(new FlipX(flipped));
}
FlipX* FlipX::clone() const {
    return create(m_flipped);
}
FlipX* FlipX::reverse() const {
    // Inverts the parameter, not the sprite's history: the reverse of FlipX(true) sets false even
    // if the image was already flipped before.
    return create(!m_flipped);
}
void FlipX::execute() {
    if (auto* sprite = dynamic_cast<Sprite*>(m_target)) sprite->setFlippedX(m_flipped);
}

FlipY* FlipY::create(bool flipped) {
    return autoreleased(new FlipY(flipped));
}
FlipY* FlipY::clone() const {
    return create(m_flipped);
}
FlipY* FlipY::reverse() const {
    return create(!m_flipped);
}
void FlipY::execute() {
    if (auto* sprite = dynamic_cast<Sprite*>(m_target)) sprite->setFlippedY(m_flipped);
}

}  // namespace stage
