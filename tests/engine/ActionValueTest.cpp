/*
 * Checks the values actions write to nodes: exact end values, the path in between, and what is
 * left after a stop. The scene tests set a node's starting state, run an action, step frames of
 * 1/60 s and read the node back. The byte interpolation and ease curve tests call the functions
 * directly and need no scene. The curve tests also pin down the properties the scene tests lean
 * on: curves end at exactly 1, and back curves leave the range 0 to 1 on the way.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/ActionTestKit.h"

using namespace stage;

namespace {

// --- exact end values -------------------------------------------------------------------

TEST_F(ActionTest, ActionsEndExactlyOnTheirTargets) {
    // One row of the table: set the node up, build the action, check the result. The action comes
    // from a function so that it is created just before it runs on its own node.
    struct Case {
        const char* name;
        std::function<void(Node*)> prepare;
        std::function<Action*()> action;
        std::function<void(Node*)> check;
    };
    // The checks use exact equality on purpose. In floating point, start plus the full difference
    // can round to a neighbour of the target, so an action has to land on the target itself.
    const std::vector<Case> cases = {
        {"scale to 1 from 0.9", [](Node* n) { n->setScale(0.9f); },
         [] { return ScaleTo::create(0.35f, 1.0f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 1.0f);
             EXPECT_EQ(n->getScaleY(), 1.0f);
         }},
        {"scale to per axis", [](Node* n) { n->setScale(0.7f, 0.3f); },
         [] { return ScaleTo::create(0.2f, 0.6f, 0.2f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 0.6f);
             EXPECT_EQ(n->getScaleY(), 0.2f);
         }},
        {"back-out scale to 1", [](Node* n) { n->setScale(0.1f); },
         [] { return EaseBackOut::create(ScaleTo::create(0.3f, 1.0f)); },
         [](Node* n) { EXPECT_EQ(n->getScale(), 1.0f); }},
        {"scale by", [](Node* n) { n->setScale(0.5f); }, [] { return ScaleBy::create(0.3f, 3.0f); },
         [](Node* n) { EXPECT_EQ(n->getScale(), 1.5f); }},
        {"fade to 254", [](Node* n) { n->setOpacity(255); }, [] { return FadeTo::create(0.35f, 254); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 254); }},
        {"fade out", [](Node* n) { n->setOpacity(200); }, [] { return FadeOut::create(0.5f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"fade in", [](Node* n) { n->setOpacity(3); }, [] { return FadeIn::create(0.5f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"tint to white",
         [](Node* n) {
             n->setColor({100, 100, 100});
         },
         [] { return TintTo::create(0.3f, 255, 255, 255); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B::white()); }},
        {"move to", [](Node* n) { n->setPosition(10.1f, 20.7f); },
         [] {
             return MoveTo::create(0.3f, {706.3f, 135.7f});
         },
         [](Node* n) {
             EXPECT_EQ(n->getPosition(), (Vec2{706.3f, 135.7f}));
         }},
        {"jump to", [](Node* n) { n->setPosition(10.1f, 20.7f); },
         [] {
             return JumpTo::create(0.5f, {310.3f, 428.9f}, 100, 1);
         },
         [](Node* n) {
             EXPECT_EQ(n->getPosition(), (Vec2{310.3f, 428.9f}));
         }},
        {"rotate to", [](Node* n) { n->setRotation(70); }, [] { return RotateTo::create(0.3f, -45.5f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), -45.5f); }},
        {"rotate by", [](Node* n) { n->setRotation(0.5f); }, [] { return RotateBy::create(0.3f, 720); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 720.5f); }},
        {"skew by", [](Node*) {}, [] { return SkewBy::create(0.5f, 0.7f, 1.3f); },
         [](Node* n) {
             EXPECT_EQ(n->getSkewX(), 0.7f);
             EXPECT_EQ(n->getSkewY(), 1.3f);
         }},
        {"skew to", [](Node* n) { n->setSkewX(3); }, [] { return SkewTo::create(0.5f, -1.3f, -0.7f); },
         [](Node* n) {
             EXPECT_EQ(n->getSkewX(), -1.3f);
             EXPECT_EQ(n->getSkewY(), -0.7f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        c.prepare(n);
        n->runAction(c.action());
        // The longest case takes 0.5 s, or 30 frames, so each action has ended by itself before
        // its values are checked.
        runFrames(40);
        EXPECT_EQ(running(n), 0u);
        c.check(n);
    }
}

TEST_F(ActionTest, OpacityNeverWrapsUnderOvershootingEases) {
    Node* up = addNode();
    up->setOpacity(250);
    // The back curve overshoots, asking for more than 255 here, while the elastic one below asks
    // for less than 0. Stored in a byte without clamping, 256 would become 0 and -1 would become
    // 255, a visible flash.
    up->runAction(EaseBackInOut::create(FadeTo::create(0.5f, 255)));
    Node* down = addNode();
    down->setOpacity(5);
    down->runAction(EaseElasticOut::create(FadeTo::create(0.5f, 0)));
    for (int i = 0; i < 30; ++i) {
        runFrames(1);
        // Checked in each frame, because a wrap could last just one. The limits leave room for a
        // small swing away from the target, but not for a wrapped value.
        EXPECT_GE(up->getOpacity(), 240);
        EXPECT_LE(down->getOpacity(), 15);
    }
    EXPECT_EQ(up->getOpacity(), 255);
    EXPECT_EQ(down->getOpacity(), 0);
}

TEST(ActionValues, ByteInterpolationRoundsClampsAndLandsExactly) {
    // Halfway is 127.5, which rounds up to 128.
    EXPECT_EQ(lerpByte(0, 255, 0.5f), 128);
    // Progress outside 0 to 1 extrapolates first and is clamped after: 250 + 5 * 2 = 260 gives
    // 255, and 5 - 5 * 3 = -10 gives 0. With -3 the result is 5 + 15 = 20, which fits a byte and
    // is left alone.
    EXPECT_EQ(lerpByte(250, 255, 2.0f), 255);
    EXPECT_EQ(lerpByte(5, 0, 3.0f), 0);
    EXPECT_EQ(lerpByte(5, 0, -3.0f), 20);
    EXPECT_EQ(lerpByte(7, 254, 1.0f), 254);
}

// --- relative moves compose with set-position -------------------------------------------

TEST_F(ActionTest, MoveByComposesWithSetPositionSoABobbingArrowNeverSnapsBack) {
    Node* arrow = addNode({100, 100});
    arrow->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, {0, 20}), MoveBy::create(0.5f, {0, -20}))));
    runFrames(15);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), 110);
    arrow->setPosition(300, 300);  // the game re-places it over the next target
    // The move adds its steps to wherever the node is now. The last 15 frames of the rise lift y
    // from 300 to 310, then 30 frames down bring it to 290. A move that wrote start plus offset
    // would jump back to around 100.
    runFrames(45);
    EXPECT_FLOAT_EQ(arrow->getPositionX(), 300);
    EXPECT_NEAR(arrow->getPositionY(), 290, 1e-3);
    runFrames(30);
    EXPECT_NEAR(arrow->getPositionY(), 310, 1e-3);
}

TEST_F(ActionTest, JumpByInPlaceComposesWithSetPositionAndLandsWhereItStood) {
    Node* teddy = addNode({200, 200});
    teddy->runAction(JumpBy::create(1, {0, 0}, 5, 1));
    runFrames(30);
    EXPECT_FLOAT_EQ(teddy->getPositionY(), 205);
    // Changing x in mid-jump must survive, while y still comes back to exactly 200: the jump takes
    // its own height off again and leaves the rest of the position alone.
    teddy->setPositionX(250);
    runFrames(30);
    EXPECT_EQ(teddy->getPosition(), (Vec2{250, 200}));
}

// --- rotate-to ------------------------------------------------------------------------------

TEST_F(ActionTest, RotateToTakesTheShortWay) {
    struct Case {
        float from, to, halfway;
    };
    // The middle value shows the direction taken. From 350 to 10 the way is +20 through 360, and
    // from 10 to 350 it is -20 through 0. A start of 725 counts as 5, so its halfway point is 2.5.
    const std::vector<Case> cases = {
        {-4, 4, 0},     {4, -4, 0},   {0, 70, 35},    {70, 0, 35},
        {350, 10, 360}, {10, 350, 0}, {725, 0, 2.5f}, {-45, 0, -22.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Node* n = addNode();
        n->setRotation(c.from);
        n->runAction(RotateTo::create(1, c.to));
        runFrames(30);
        EXPECT_NEAR(n->getRotation(), c.halfway, 1e-3);
        runFrames(30);
        // The end is the angle asked for, even where the path went past a full turn: 350 to 10
        // runs up towards 370 and finishes at 10.
        EXPECT_EQ(n->getRotation(), c.to);
    }
}

TEST_F(ActionTest, RotateToSevenTwentyRepeatedForeverKeepsSpinning) {
    Node* rays = addNode();
    // Each pass turns 360 degrees, not 720, which makes 6 degrees a frame. The next pass starts
    // from 720 and has to turn just as far, though the node already stands at its target angle.
    rays->runAction(RepeatForever::create(RotateTo::create(1, 720)));
    float previous = 0;
    for (int frame = 1; frame <= 240; ++frame) {
        runFrames(1);
        const float angle = std::fmod(rays->getRotation(), 360.0f);
        float turned = angle - previous;
        // The reduced angle drops when it passes a full turn: from 354 to 0 gives -354, and adding
        // 360 restores the real step of 6.
        if (turned < 0) turned += 360;
        if (turned >= 359.9f) turned -= 360;  // landing on 720 is the same place as 360
        EXPECT_NEAR(turned, 6, 1e-2) << "frame " << frame;
        previous = angle;
    }
}

// --- visibility, frames, flips ----------------------------------------------------------

TEST_F(ActionTest, BlinkGivesBackTheNodesOwnVisibility) {
    Node* n = addNode();
    n->runAction(Blink::create(1, 5));
    bool sawHidden = false;
    // Stops halfway through the 1 s blink. Seeing the node hidden at least once proves that the
    // blink did something; otherwise the visibility check after the stop would pass for an action
    // that does nothing.
    for (int i = 0; i < 30; ++i) {
        runFrames(1);
        sawHidden = sawHidden || !n->isVisible();
    }
    EXPECT_TRUE(sawHidden);
    n->stopAllActions();
    EXPECT_TRUE(n->isVisible());
    // A node that was hidden before the blink must be hidden after it, so the end state comes from
    // the node and is not simply "visible".
    n->setVisible(false);
    n->runAction(Blink::create(0.5f, 2));
    runFrames(30);
    EXPECT_FALSE(n->isVisible());
}

TEST_F(ActionTest, ToggleShowHideAndPlaceActAtOnce) {
    Node* n = addNode({5, 5});
    n->runAction(Sequence::create(ToggleVisibility::create(), Place::create({100000, 100000})));
    runFrames(1);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getPosition(), (Vec2{100000, 100000}));
}

TEST_F(ActionTest, AnimateShowsEachFrameInTurnAndKeepsTheLast) {
    Sprite* door = Sprite::create();
    scene->addChild(door);
    door->runAction(Animate::create({"Door_1.png", "Door_2.png", "Door_3.png", "Door_4.png"}, 0.2f));
    runFrames(1);
    EXPECT_EQ(door->getFileName(), "Door_1.png");
    // An image lasts 0.2 s, or 12 frames. Frame 13 lies just inside the second one and avoids the
    // boundary itself, and frame 48 ends the action on the fourth.
    runFrames(12);
    EXPECT_EQ(door->getFileName(), "Door_2.png");
    runFrames(35);
    EXPECT_EQ(door->getFileName(), "Door_4.png");
    EXPECT_EQ(running(door), 0u);
    runFrames(30);
    EXPECT_EQ(door->getFileName(), "Door_4.png");
}

TEST_F(ActionTest, AnimateLoopsUnderRepeatForeverAndIgnoresPlainNodes) {
    Sprite* water = Sprite::create();
    scene->addChild(water);
    water->runAction(RepeatForever::create(Animate::create(Animation{{"Water_1.png", "Water_2.png"}, 0.1f})));
    // One loop is two images of 6 frames each, so frame 13 is the first frame of the second loop
    // and shows the first image again.
    runFrames(13);
    EXPECT_EQ(water->getFileName(), "Water_1.png");
    Node* plain = addNode();
    // A plain node has no image to change, yet the action must still run out its 0.1 s and end, so
    // that a sequence containing it would go on.
    plain->runAction(Animate::create({"A.png"}, 0.1f));
    runFrames(6);
    EXPECT_EQ(running(plain), 0u);
}

TEST_F(ActionTest, FlipActionsMirrorASpriteAndLeaveOtherNodesAlone) {
    Sprite* s = Sprite::create();
    scene->addChild(s);
    s->runAction(Sequence::create(FlipX::create(true), FlipY::create(true)));
    Node* plain = addNode();
    plain->runAction(FlipX::create(true));
    runFrames(1);
    EXPECT_TRUE(s->isFlippedX());
    EXPECT_TRUE(s->isFlippedY());
    // The reverse sets the opposite flag, which takes the mirroring off again.
    s->runAction(FlipX::create(true)->reverse());
    runFrames(1);
    EXPECT_FALSE(s->isFlippedX());
}

// --- custom actions -----------------------------------------------------------------------

TEST_F(ActionTest, CustomActionHooksRunStartProgressAndStop) {
    std::vector<std::string> events;
    float lastT = -1;
    Node* n = addNode();
    n->runAction(CustomAction::create(
        0.5f, {[&](Node*) { events.push_back("start"); }, [&](Node*, float t) { lastT = t; },
               [&](Node* target) { events.push_back(target ? "stop on node" : "stop without node"); }}));
    runFrames(15);
    EXPECT_FLOAT_EQ(lastT, 0.5f);
    // The stop hook has to run while the action still knows its node; were the target cleared
    // first, the journal would say "stop without node".
    n->stopAllActions();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop on node"}));
}

TEST_F(ActionTest, TweenReportsValuesAndLandsOnTheEndValue) {
    std::vector<float> values;
    Node* n = addNode();
    n->runAction(ActionTween::create(0.1f, 100, 0, [&](float v) { values.push_back(v); }));
    runFrames(10);
    // A tween of 0.1 s reports once a frame for 6 frames and does not report the starting value
    // 100, so the first value is 100 - 100/6, about 83.33. The size is asserted because reading
    // the front or back of an empty vector is undefined.
    ASSERT_EQ(values.size(), 6u);
    EXPECT_NEAR(values.front(), 100 - 100.0f / 6, 1e-3);
    EXPECT_EQ(values.back(), 0.0f);
}

TEST_F(ActionTest, ClonesRunOnTheirOwnAndReversesUndo) {
    Node* a = addNode({0, 0});
    Node* b = addNode({0, 0});
    Sequence* walk =
        Sequence::create(MoveBy::create(0.2f, {10, 0}), RotateBy::create(0.2f, 30), ScaleBy::create(0.2f, 2));
    a->runAction(walk);
    // Both the copy and the reverse are taken from an action already started on another node, so
    // they must not share its progress or target. Forward and back take 0.6 s each, 72 frames: x
    // goes to 10 and back to 0, and the scale to 2 and back to 1.
    b->runAction(Sequence::create(walk->clone(), walk->reverse()));
    runFrames(72);
    EXPECT_EQ(a->getPosition(), (Vec2{10, 0}));
    EXPECT_EQ(a->getScale(), 2.0f);
    EXPECT_NEAR(b->getPositionX(), 0, 1e-4);
    EXPECT_NEAR(b->getRotation(), 0, 1e-4);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    EXPECT_EQ(running(b), 0u);
}

// --- ease curves ------------------------------------------------------------------------

TEST(EaseCurves, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enumeration by number, which relies on its values running from 0 without gaps and
    // on this curve being the last. A curve added after it would not be covered.
    for (int c = 0; c <= static_cast<int>(EaseCurve::CubicInOut); ++c) {
        const auto curve = static_cast<EaseCurve>(c);
        SCOPED_TRACE(c);
        // Exact ends matter: an eased action reaches its exact target because the curve gives
        // precisely 1 there.
        EXPECT_EQ(easeValue(curve, 0, defaultEaseParam(curve)), 0.0f);
        EXPECT_EQ(easeValue(curve, 1, defaultEaseParam(curve)), 1.0f);
        for (float t = 0.05f; t < 1; t += 0.05f)
            EXPECT_FALSE(std::isnan(easeValue(curve, t, defaultEaseParam(curve))));
    }
}

TEST(EaseCurves, OutCurvesMirrorInCurves) {
    const std::vector<EaseCurve> ins = {EaseCurve::RateIn, EaseCurve::SineIn,   EaseCurve::ExponentialIn,
                                        EaseCurve::BackIn, EaseCurve::BounceIn, EaseCurve::QuadraticIn,
                                        EaseCurve::CubicIn};
    for (EaseCurve in : ins) {
        SCOPED_TRACE(static_cast<int>(in));
        const EaseCurve out = reverseCurve(in);
        for (float t = 0.1f; t < 1; t += 0.1f) {
            const float p = in == EaseCurve::RateIn ? 1.0f : defaultEaseParam(in);  // rate 1 mirrors itself
            // An out curve is its in curve turned by half a turn. For the quadratic pair at 0.3,
            // in gives 0.09 and out at 0.7 gives 0.91, and 1 - 0.91 is 0.09.
            EXPECT_NEAR(easeValue(in, t, p), 1 - easeValue(out, 1 - t, p), 1e-3);
        }
    }
}

TEST(EaseCurves, BounceGoesBackAndBackOvershoots) {
    bool wentBack = false;
    float previous = 0;
    for (float t = 0.01f; t < 1; t += 0.01f) {
        const float v = easeValue(EaseCurve::BounceOut, t, 0);
        // One falling step is enough to show that progress can run backwards, the case that eased
        // sequences have to cope with.
        wentBack = wentBack || v < previous;
        previous = v;
    }
    EXPECT_TRUE(wentBack);
    EXPECT_LT(easeValue(EaseCurve::BackIn, 0.2f, 0), 0.0f);
    EXPECT_GT(easeValue(EaseCurve::BackOut, 0.8f, 0), 1.0f);
}

}  // namespace
