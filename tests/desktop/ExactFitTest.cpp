/*
 * Checks the mapping between window pixels, counted from the top, and design units, counted from
 * the bottom, where each axis has its own scale.
 */
#include <gtest/gtest.h>

#include "desktop/ExactFit.h"

using desktop::ExactFit;
using stage::Vec2;

TEST(ExactFit, EachAxisStretchesToTheWindowWithYFlipped) {
    // A tall phone-shaped window: 540 × 1080 pixels for 768 × 1024 design units.
    ExactFit fit({768, 1024}, {540, 1080});
    struct Case {
        Vec2 window, design;
    } cases[] = {
        {{0, 1080}, {0, 0}},       // bottom-left corner
        {{540, 0}, {768, 1024}},   // top-right corner
        {{270, 540}, {384, 512}},  // centre
        {{135, 270}, {192, 768}},  // upper left quarter
    };
    // For the last case x is 135 × 768/540 = 192 and y is (1080 - 270) × 1024/1080 = 768. Mapping
    // back must give the window point again.
    for (const Case& c : cases) {
        Vec2 d = fit.windowToDesign(c.window);
        EXPECT_NEAR(d.x, c.design.x, 1e-3);
        EXPECT_NEAR(d.y, c.design.y, 1e-3);
        Vec2 back = fit.designToWindow(d);
        EXPECT_NEAR(back.x, c.window.x, 1e-3);
        EXPECT_NEAR(back.y, c.window.y, 1e-3);
    }
}

// The scale is 0.5 on both axes. The design's upper edge, 600, becomes the window's top: (1024 -
// 600) / 2 = 212.
TEST(ExactFit, DesignRectanglesBecomeWindowRectanglesTopDown) {
    ExactFit fit({768, 1024}, {384, 512});
    stage::Rect r = fit.designRectToWindow({100, 200, 300, 400});  // y 200..600 in design
    EXPECT_FLOAT_EQ(r.origin.x, 50);
    EXPECT_FLOAT_EQ(r.origin.y, (1024 - 600) / 2.0f);
    EXPECT_FLOAT_EQ(r.size.width, 150);
    EXPECT_FLOAT_EQ(r.size.height, 200);
}

// A window of no size would otherwise mean dividing by zero.
TEST(ExactFit, AnEmptyWindowMapsToTheOrigin) {
    ExactFit fit({768, 1024}, {0, 0});
    EXPECT_EQ(fit.windowToDesign({10, 10}), Vec2(0, 0));
}
