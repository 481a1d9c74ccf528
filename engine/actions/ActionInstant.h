#pragma once
#include <functional>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace stage {

// An action of no duration: execute() runs once per run, at its first step
// (or when a sequence or spawn reaches it), never twice even when eased time
// goes back and forth.
class ActionInstant : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ActionInstant() : ActionInterval(0) {}
    virtual void execute() = 0;

private:
    bool m_executed = false;
};

// Calls a closure.
class CallFunc final : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }

private:
    explicit CallFunc(std::function<void()> fn) : m_fn(std::move(fn)) {}
    void execute() override;
    std::function<void()> m_fn;
};

// Calls a closure with the node that runs the action.
class CallFuncN final : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }

private:
    explicit CallFuncN(std::function<void(Node*)> fn) : m_fn(std::move(fn)) {}
    void execute() override;
    std::function<void(Node*)> m_fn;
};

class Show final : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;

private:
    Show() = default;
    void execute() override;
};

class Hide final : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;

private:
    Hide() = default;
    void execute() override;
};

class ToggleVisibility final : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override { return clone(); }

private:
    ToggleVisibility() = default;
    void execute() override;
};

// Sets the position at once ("park at (100000, 100000)").
class Place final : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    Place* reverse() const override { return clone(); }

private:
    explicit Place(const Vec2& position) : m_position(position) {}
    void execute() override;
    Vec2 m_position;
};

// Removes the node from its parent with cleanup, which also stops this action.
class RemoveSelf final : public ActionInstant {
public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override { return clone(); }

private:
    RemoveSelf() = default;
    void execute() override;
};

// Mirrors a sprite's image (not its children); does nothing on other nodes.
class FlipX final : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    FlipX* clone() const override;
    FlipX* reverse() const override;

private:
    explicit FlipX(bool flipped) : m_flipped(flipped) {}
    void execute() override;
    bool m_flipped;
};

class FlipY final : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    FlipY* clone() const override;
    FlipY* reverse() const override;

private:
    explicit FlipY(bool flipped) : m_flipped(flipped) {}
    void execute() override;
    bool m_flipped;
};

}  // namespace stage
