#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "menus/ActivityScene.h"
#include "tests/activities/bedtime/BedtimeFixture.h"
#include "toolkit/HintAnimation.h"

namespace {

using HintLayerOrder = BedtimeFixture;

// The hint layer and the level button share z 100; the hint comes first, so
// the level button is drawn over the hand.
TEST_F(HintLayerOrder, TheLevelButtonIsDrawnOverTheHintLayer) {
    for (int activity : {33, 37}) {
        SCOPED_TRACE(activity);
        open(activity);
        ActivityScene* scene = runningLayer<ActivityScene>();
        ASSERT_NE(scene, nullptr);
        const std::vector<stage::Node*>& children = scene->getChildren();
        auto hint = std::find_if(children.begin(), children.end(),
                                 [](stage::Node* n) { return dynamic_cast<HintAnimation*>(n) != nullptr; });
        auto button = std::find(children.begin(), children.end(), scene->levelButton);
        ASSERT_NE(hint, children.end());
        ASSERT_NE(button, children.end());
        EXPECT_EQ((*hint)->getLocalZOrder(), scene->levelButton->getLocalZOrder());
        EXPECT_LT(hint - children.begin(), button - children.begin());
    }
}

}  // namespace
