#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/KeyCode.h"
#include "engine/scene/Layer.h"

namespace stage {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
class Touch;
}  // namespace stage

// The grown-ups' gate in front of everything the game itself opens outside
// the game (the privacy policy in the browser). A panel over the frozen
// screen asks for three numbers written as words ("four, seven, two"); a
// reader taps them on a keypad of 1 to 9, a small child who cannot read has
// one chance in 729. A wrong key, the close button or the back key closes
// the gate and the screen goes on where it stopped; only the right three
// numbers run what waits behind the gate.
class GrownUpsGate : public stage::Layer {
public:
    static GrownUpsGate* create(std::function<void()> onPassed);
    bool init() override;

    // Puts a gate over `scene` (a running scene, which it freezes).
    static GrownUpsGate* openOver(stage::Node* scene, std::function<void()> onPassed);

    bool onTouchesBegan(stage::Touch* touch, stage::Event* event);
    void onTouchesMoved(stage::Touch*, stage::Event*) {}
    void onTouchesEnded(stage::Touch*, stage::Event*) {}
    void onKeyReleased(stage::KeyCode key, stage::Event* event);

    const std::vector<int>& asked() const { return m_asked; }

    stage::Sprite* panel = nullptr;
    stage::Sprite* closeButton = nullptr;
    stage::Label* question = nullptr;
    std::vector<stage::Sprite*> keys;  // the keys of 1 to 9, in that order
    stage::EventListenerTouchOneByOne* touchListener = nullptr;
    stage::EventListenerKeyboard* keyListener = nullptr;

protected:
    explicit GrownUpsGate(std::function<void()> onPassed) : m_onPassed(std::move(onPassed)) {}

private:
    void pressKey(int digit);
    void close();

    std::function<void()> m_onPassed;
    std::vector<int> m_asked;
    size_t m_matched = 0;
};

inline constexpr int kGrownUpsGateZ = 200000;

// Opens `url` in the browser once a grown-up has passed the gate put over
// the running scene of `screen`: the one way the game itself sends the
// child out of the game.
void openLinkBehindGrownUpsGate(stage::Node* screen, const std::string& url);
