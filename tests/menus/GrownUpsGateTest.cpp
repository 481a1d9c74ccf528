/*
 * Checks the gate that stands between a screen and an outside link: it asks for three numbers in
 * words, and the link opens only when their keys are tapped in that order. Each test opens a gate
 * over a running TestActivity, taps its keys, close button or the back key, and looks at the
 * addresses the host was asked to open. The scene below has to stay frozen and untouched while the
 * gate is up and go on once it closes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "menus/GrownUpsGate.h"
#include "tests/menus/MenuFixture.h"
#include "tests/menus/TestActivity.h"

namespace {

// A gate over the small test activity, in front of an address.
class GrownUpsGateTest : public MenuFixture {
protected:
    // The activity runs for 1.5 s before a gate is opened, so the tests start from a scene past
    // its entry.
    void SetUp() override {
        MenuFixture::SetUp();
        provideFile("Test instruction.mp3");
        TestActivity::nextSetup = ActivitySetup{};
        TestActivity::nextSetup.levels = {12};
        runScene(TestActivity::createScene());
        scene = runningLayer<TestActivity>();
        advance(1.5f);
    }
    // The call itself hands nothing back, so the gate is looked up in the running scene; null
    // means none came up.
    GrownUpsGate* openGate() {
        openLinkBehindGrownUpsGate(scene, "https://example.org/privacy");
        return gate();
    }
    // Searches the children of the running scene, not of the activity layer. A hidden gate is
    // passed over, so one that has closed but is still attached counts as gone.
    GrownUpsGate* gate() const {
        for (stage::Node* child : director()->getRunningScene()->getChildren())
            if (auto* g = dynamic_cast<GrownUpsGate*>(child); g && g->isVisible()) return g;
        return nullptr;
    }
    // Keys are stored from index 0 for digit 1, so digit 7 is keys[6].
    void tapKey(GrownUpsGate* g, int digit) { tap(worldCentre(g->keys[size_t(digit - 1)])); }
    // A digit other than `digit`.
    static int other(int digit) { return digit % 9 + 1; }

    TestActivity* scene = nullptr;
};

}  // namespace

TEST_F(GrownUpsGateTest, OnlyTheThreeAskedNumbersInOrderOpenTheLink) {
    enum class Step { Right, Wrong, Close, Back };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool opens;
    };
    const Case cases[] = {
        {"the three numbers", {Step::Right, Step::Right, Step::Right}, true},
        {"a wrong first key", {Step::Wrong}, false},
        {"two right, then a wrong one", {Step::Right, Step::Right, Step::Wrong}, false},
        {"the close button", {Step::Right, Step::Close}, false},
        {"the back key", {Step::Back}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the addresses opened by the case before, as the counts below start from zero.
        host().clear();
        GrownUpsGate* g = openGate();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->asked().size(), 3u);
        std::vector<stage::Vec2> keyPlaces;
        // The places are noted while the gate is up, because its keys may no longer exist when
        // they are tapped again after it has closed.
        for (stage::Sprite* key : g->keys) keyPlaces.push_back(worldCentre(key));
        // Index of the number due next. Only a right key moves it on, so after two right ones a
        // wrong key is measured against the third number.
        size_t next = 0;
        for (Step step : c.steps) {
            switch (step) {
                case Step::Right:
                    tapKey(g, g->asked()[next++]);
                    break;
                case Step::Wrong:
                    // other() always gives a different digit within 1 to 9: 4 becomes 5, and 9
                    // wraps round to 1.
                    tapKey(g, other(g->asked()[next]));
                    break;
                case Step::Close:
                    tap(worldCentre(g->closeButton));
                    break;
                case Step::Back:
                    pressKey();
                    break;
            }
        }
        EXPECT_EQ(host().urls().size(), c.opens ? 1u : 0u);
        // Gives the gate a frame to go away before it is looked for.
        runFrames(1);
        EXPECT_EQ(gate(), nullptr) << "the gate stays up";
        // Taps where its keys stood open nothing more.
        for (const stage::Vec2& place : keyPlaces) tap(place);
        EXPECT_EQ(host().urls().size(), c.opens ? 1u : 0u);
    }
}

TEST_F(GrownUpsGateTest, TheQuestionSaysTheNumbersInWordsOnly) {
    GrownUpsGate* g = openGate();
    ASSERT_NE(g, nullptr);
    const std::string text = g->question->getString();
    static const char* kWords[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    // The words start at index 0 for one, so an asked 3 has to appear as kWords[2], three.
    for (int digit : g->asked()) EXPECT_NE(text.find(kWords[digit - 1]), std::string::npos) << text;
    // Digits in the text would let a child match them with the keys without reading.
    EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos) << text;
}

TEST_F(GrownUpsGateTest, TheScreenBelowIsFrozenWhileTheGateIsUpAndGoesOnAfter) {
    // Angle and touch count are taken before the gate opens, so any movement or touch let through
    // while it is up shows as a difference.
    const float angle = scene->spinner->getRotation();
    const int touches = scene->activityTouches;
    GrownUpsGate* g = openGate();
    ASSERT_NE(g, nullptr);
    advance(2);
    tap(worldCentre(scene->toy));
    // A second tap far from the toy, near the corner, must not reach the activity either.
    tap({20, 20});
    EXPECT_FLOAT_EQ(scene->spinner->getRotation(), angle);
    EXPECT_EQ(scene->activityTouches, touches);
    tap(worldCentre(g->closeButton));
    advance(0.5f);
    EXPECT_GT(scene->spinner->getRotation(), angle);
    // The same tap that was ignored under the gate now has to count, which shows that input came
    // back along with the motion.
    tap(worldCentre(scene->toy));
    EXPECT_GT(scene->activityTouches, touches);
}
