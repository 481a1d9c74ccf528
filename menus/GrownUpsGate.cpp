/*
 * Puts a reading test over a frozen scene and runs a stored callback once it is passed. openOver
 * creates the gate, freezes the scene and adds the gate on top; touches then go through
 * onTouchesBegan to pressKey, which compares each digit with the next one in m_asked. Every way
 * out goes through close, which thaws the scene and removes the gate. Freezing and thawing are
 * borrowed from ExitPopUp::pauseRecursive.
 */
#include "menus/GrownUpsGate.h"

#include <array>

#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/host/Host.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "menus/ExitPopUp.h"
#include "menus/ScreenListeners.h"
#include "toolkit/DesignScale.h"
#include "toolkit/SceneHelpers.h"

namespace {

constexpr std::array<const char*, 9> kNumberWords = {"one", "two",   "three", "four", "five",
                                                     "six", "seven", "eight", "nine"};
constexpr size_t kAskedNumbers = 3;
const stage::Color4B kWhite{255, 255, 255, 255};
const stage::Color4B kInk{31, 63, 112, 255};

// Each number must be 1 to 9, as it indexes the word table less one. 4, 7, 2 gives "four, seven,
// two" on the second line.
std::string questionText(const std::vector<int>& asked) {
    std::string words;
    for (size_t i = 0; i < asked.size(); ++i)
        words += std::string(i == 0 ? "" : ", ") + kNumberWords[size_t(asked[i] - 1)];
    return "For grown-ups:\ntap " + words;
}

// A bounding box is in the parent's coordinates, so the touch is converted to that space first. A
// node without a parent is never hit.
bool hit(stage::Node* node, const stage::Vec2& worldPoint) {
    if (!node || !node->getParent()) return false;
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(worldPoint));
}

}  // namespace

GrownUpsGate* GrownUpsGate::create(std::function<void()> onPassed) {
    return finishCreate(new GrownUpsGate(std::move(onPassed)));
}

bool GrownUpsGate::init() {
    if (!stage::Layer::init()) return false;
    setName("GrownUpsGate");
    // Drawn one by one, so the same number may be asked twice. If no index comes back, the number
    // is 1.
    for (size_t i = 0; i < kAskedNumbers; ++i) m_asked.push_back(int(randomIndex(9).value_or(0)) + 1);

    const stage::Vec2 c = winCenter();
    panel = stage::Sprite::create("GrownUpsGatePanel.png");
    panel->setPosition(c);
    addChild(panel, 0);
    const stage::Size size = panel->getContentSize();
    const stage::Vec2 middle{size.width / 2, size.height / 2};

    question = stage::Label::createWithTTF(questionText(m_asked), "arialbd_0.ttf", 40);
    question->setTextColor(kWhite);
    question->setDimensions(size.width - 60, 150);
    question->setAlignment(stage::TextHAlignment::Center, stage::TextVAlignment::Center);
    question->setPosition(middle.x, middle.y + 265);
    panel->addChild(question, 1);

    for (int digit = 1; digit <= 9; ++digit) {
        // Rows of three from the top. Digit 6 has column 2 and row 1, so it sits 160 right of the
        // middle and 90 - 140 = -50, that is 50 below it.
        const int column = (digit - 1) % 3, row = (digit - 1) / 3;
        stage::Sprite* key = stage::Sprite::create("GrownUpsGateKey.png");
        key->setPosition(middle.x + 160.0f * float(column - 1), middle.y + 90 - 140.0f * float(row));
        panel->addChild(key, 1);
        stage::Label* label = stage::Label::createWithTTF(std::to_string(digit), "arialbd_0.ttf", 56);
        label->setTextColor(kInk);
        const stage::Size k = key->getContentSize();
        label->setPosition(k.width / 2, k.height / 2);
        key->addChild(label, 1);
        keys.push_back(key);
    }

    closeButton = stage::Sprite::create("GrownUpsGateClose.png");
    closeButton->setPosition(size.width - 20, size.height - 20);
    panel->addChild(closeButton, 2);

    touchListener = addTouchListener(this);
    touchListener->setSwallowTouches(true);
    keyListener = addKeyListener(this);
    keyListener->setEnabled(true);
    return true;
}

GrownUpsGate* GrownUpsGate::openOver(stage::Node* scene, std::function<void()> onPassed) {
    if (!scene) return nullptr;
    // Created before anything is frozen, so that a failure leaves the scene running. The gate is
    // added after the freeze, so the first walk does not reach it.
    GrownUpsGate* gate = create(std::move(onPassed));
    if (!gate) return nullptr;
    ExitPopUp::pauseRecursive(scene, true);
    scene->addChild(gate, kGrownUpsGateZ);
    ExitPopUp::pauseRecursive(gate, false);
    return gate;
}

bool GrownUpsGate::onTouchesBegan(stage::Touch* touch, stage::Event*) {
    const stage::Vec2 p = touch->getLocation();
    if (hit(closeButton, p)) {
        TapSound();
        close();
        return true;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!hit(keys[i], p)) continue;
        // The keys were added in the order 1 to 9, so index 0 is digit 1.
        pressKey(int(i) + 1);
        break;
    }
    return true;
}

void GrownUpsGate::onKeyReleased(stage::KeyCode key, stage::Event*) {
    if (key == stage::KeyCode::Back) close();
}

// m_matched counts the right digits so far. With 4, 7, 2 asked, tapping 4 moves on to 7; tapping 2
// next closes the gate without running the callback.
void GrownUpsGate::pressKey(int digit) {
    TapSound();
    if (digit != m_asked[m_matched]) {
        close();
        return;
    }
    TapEffect(keys[size_t(digit - 1)]);
    if (++m_matched < m_asked.size()) return;
    // Taken out of the member first, then the gate closes, so that the scene is thawed and the
    // gate's input is off by the time the callback runs.
    std::function<void()> passed = std::move(m_onPassed);
    close();
    if (passed) passed();
}

// With both listeners off no further key reaches pressKey, which would otherwise read past the end
// of m_asked after the third match.
void GrownUpsGate::close() {
    touchListener->setEnabled(false);
    keyListener->setEnabled(false);
    setVisible(false);
    if (stage::Node* scene = getParent()) ExitPopUp::pauseRecursive(scene, false);
    // Gone after the touch that closed it has been handed round.
    runAction(stage::CallFunc::create([this] { removeFromParent(); }));
}

void openLinkBehindGrownUpsGate(stage::Node* screen, const std::string& url) {
    // Climbs to the topmost node, so that the whole scene is frozen and not just the calling
    // layer. A null screen opens neither gate nor link.
    stage::Node* scene = screen;
    while (scene && scene->getParent()) scene = scene->getParent();
    // The url is captured as a copy, because the callback runs long after this function has
    // returned.
    GrownUpsGate::openOver(scene, [url] { stage::Host::openURL(url); });
}
