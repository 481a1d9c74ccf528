// The food cupboard on a stand-in table: what it shows and what it asks for.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "activities/meals/EatingItemSelection.h"
#include "activities/meals/PlateReceiver.h"
#include "engine/core/Create.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/ActivityFixture.h"

namespace {

// Records the plates the cupboard asks for.
class StandInTable : public stage::Layer, public PlateReceiver {
public:
    static StandInTable* create() { return stage::finishCreate(new StandInTable()); }
    // Keeps each request in order and merges nothing, so two taps on one dish leave two equal
    // pairs.
    void addPlate(int category, int item) override { plates.emplace_back(category, item); }
    std::vector<std::pair<int, int>> plates;
};

class CupboardTest : public ActivityFixture {
protected:
    CupboardTest() : ActivityFixture({"meals"}) {}

    // Builds a new scene on each call and points table and popup at it, so pointers from an
    // earlier call must not be used afterwards. The popup is added as a child of the table, the
    // only link between the two made here.
    EatingItemSelection* show(int category) {
        stage::Scene* s = stage::Scene::create();
        table = StandInTable::create();
        s->addChild(table);
        popup = EatingItemSelection::create();
        table->addChild(popup, EatingItemSelection::kZ, EatingItemSelection::kTag);
        popup->createPanelItem(category);
        runScene(s);
        return popup;
    }
    // Copies on their way to the basket are the popup's children at z 4; each comparison adds 0 or
    // 1.
    size_t flyingCopies() const {
        size_t n = 0;
        for (stage::Node* child : popup->getChildren()) n += child->getLocalZOrder() == 4;
        return n;
    }

    StandInTable* table = nullptr;
    EatingItemSelection* popup = nullptr;
};

TEST_F(CupboardTest, ShowsTheDishesOfEachCategoryUnderItsName) {
    struct Case {
        int category;
        const char* name;
        bool plates;
    };
    // Juice is the one category without plates: its glasses hang directly on the popup, while
    // other dishes are children of their plates.
    const Case cases[] = {{1, "Breakfast", true}, {2, "Fast Food", true}, {3, "Food", true},
                          {4, "Fruit", true},     {5, "Juice", false},    {6, "Special", true},
                          {7, "Vegatable", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        show(c.category);
        const std::string prefix = "_" + std::to_string(c.category) + "_";
        EXPECT_EQ(popup->popupBackground->getFileName(),
                  "EatingView_Popup_Bg_" + std::to_string(c.category) + ".png");
        // File names count from 1 and the array from 0, so dish 7 of category 3 is
        // "Eating_Popup_3_8.png".
        for (size_t i = 0; i < popup->dishes.size(); ++i) {
            ASSERT_NE(popup->dishes[i], nullptr);
            EXPECT_EQ(popup->dishes[i]->getFileName(),
                      "Eating_Popup" + prefix + std::to_string(i + 1) + ".png");
            EXPECT_EQ(popup->plates[i] != nullptr, c.plates);
            EXPECT_EQ(popup->dishes[i]->getParent(),
                      c.plates ? static_cast<stage::Node*>(popup->plates[i]) : popup);
        }
        ASSERT_EQ(popup->textBox->getChildrenCount(), 1u);
        auto* label = dynamic_cast<stage::Label*>(popup->textBox->getChildren()[0]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.name);
    }
}

TEST_F(CupboardTest, EachTapOnADishAsksForOneMorePlateAndSendsACopyIntoTheBasket) {
    show(3);
    tapOn(popup->dishes[2]);
    tapOn(popup->dishes[2]);
    tapOn(popup->dishes[7]);
    // Items are reported from 1, so dishes[2] arrives as 3, once for each tap.
    EXPECT_EQ(table->plates, (std::vector<std::pair<int, int>>{{3, 3}, {3, 3}, {3, 8}}));
    EXPECT_EQ(flyingCopies(), 3u);
    advance(0.6f);
    // The copies land between the basket's back (z 3) and front (z 5).
    for (stage::Node* child : popup->getChildren()) {
        if (child->getLocalZOrder() != 4) continue;
        EXPECT_NEAR(child->getPositionY(), 3, 0.5f);
    }
}

TEST_F(CupboardTest, OverlappingDishesAreBothChosen) {
    show(4);
    // Moving the plate takes its dish along as a child, so one tap hits both. The search must not
    // stop at the first hit, and it reports in index order.
    popup->plates[1]->setPosition(popup->plates[0]->getPosition());
    tapOn(popup->dishes[0]);
    EXPECT_EQ(table->plates, (std::vector<std::pair<int, int>>{{4, 1}, {4, 2}}));
}

TEST_F(CupboardTest, JuiceGlassesAreChosenFromThePopupItself) {
    show(5);
    // Without a plate as parent, a glass has to be hit-tested in the popup's own space.
    tapOn(popup->dishes[4]);
    EXPECT_EQ(table->plates, (std::vector<std::pair<int, int>>{{5, 5}}));
}

TEST_F(CupboardTest, TheCloseButtonPressesAndThenTakesThePopupAway) {
    show(1);
    tapOn(popup->closeButton);
    // Touches are switched off as soon as the button is pressed, while the popup itself stays
    // until the press has played out.
    EXPECT_FALSE(popup->touchListener->isEnabled());
    EXPECT_EQ(countPlayed("Other button.mp3"), 1u);
    // A dish tapped during the press is not chosen.
    tapOn(popup->dishes[0]);
    EXPECT_TRUE(table->plates.empty());
    advance(0.35f);
    // Asks the table by tag, because the popup pointer may dangle once the popup has been removed.
    EXPECT_EQ(table->getChildByTag(EatingItemSelection::kTag), nullptr);
}

}  // namespace
