/*
 * Takes a Dustbin through parking, entry and exit on simulated time, and checks where its sprites
 * stand and which sounds it started. The fixture runs a scene with one layer and adds the bin to
 * it; the tests then call the bin and advance the clock. Sounds are read back from the EventLog
 * singleton, so a test that wants only the later part of a sequence clears the log first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/app/GameFixture.h"
#include "tests/support/PlaceholderArt.h"
#include "toolkit/Dustbin.h"

using namespace stage;

namespace {

class DustbinTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        FileUtils::instance().setSearchPaths({placeholderArt("meals").string()});
        Scene* scene = runScene(Scene::create());
        Layer* layer = Layer::create();
        scene->addChild(layer);
        // This is the place of arrival, not of parking: the body waits at (900, 204) and stands at
        // (683, 204) only after its entry.
        bin.addTo(layer, 3, Vec2(683, 204));
    }
    // The dustbin's sounds in the order they started.
    static std::vector<std::string> sounds() {
        std::vector<std::string> names;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test on the detail.
        for (const LogEvent& e : EventLog::instance().events())
            if (e.kind == "sound" && e.detail.rfind("play", 0) == 0) names.push_back(e.name);
        return names;
    }
    Dustbin bin;
};

using Sounds = std::vector<std::string>;

}  // namespace

TEST_F(DustbinTest, WaitsParkedAtTheRightWithItsThreeParts) {
    EXPECT_EQ(bin.body->getPosition(), Vec2(900, 204));
    EXPECT_EQ(bin.body->getFileName(), "Cleaning_Dustbin_2.png");
    EXPECT_EQ(bin.lid->getParent(), bin.body);
    EXPECT_EQ(bin.lid->getPosition(), Vec2(187, 207));
    EXPECT_EQ(bin.lid->getAnchorPoint(), Vec2(0.8f, 0.5f));
    EXPECT_EQ(bin.front->getLocalZOrder(), 2);
    EXPECT_EQ(bin.back->getLocalZOrder(), -1);
    EXPECT_FALSE(bin.isMoving());
}

TEST_F(DustbinTest, ArrivesInHalfASecondThenOpensItsLid) {
    bin.EntryDustbin();
    EXPECT_TRUE(bin.isMoving());
    advance(0.5f);
    EXPECT_EQ(bin.body->getPosition(), Vec2(683, 204));
    EXPECT_FALSE(bin.isMoving());
    EXPECT_FLOAT_EQ(bin.lid->getRotation(), 0);
    advance(0.35f);
    EXPECT_FLOAT_EQ(bin.lid->getRotation(), 90);
    EXPECT_EQ(sounds(), (Sounds{"OBJECT IN.mp3", "dustbin open.mp3"}));
}

TEST_F(DustbinTest, LeavesWithItsLidClosedAndReturnsToItsParkingPlace) {
    bin.EntryDustbin();
    // Entry takes 0.5 s and the lid 0.35 s more, so after 1 s the bin rests open.
    advance(1);
    EventLog::instance().clear();
    bin.ExitDustbin();
    advance(0.3f);
    EXPECT_FLOAT_EQ(bin.lid->getRotation(), 0);
    EXPECT_TRUE(bin.isMoving());
    advance(0.55f);
    EXPECT_EQ(bin.body->getPosition(), Vec2(900, 204));
    EXPECT_FALSE(bin.isMoving());
    EXPECT_EQ(sounds(), (Sounds{"dustbin close.mp3", "OBJECT OUT.mp3"}));
}

TEST_F(DustbinTest, SentAwayBeforeItsLidOpenedTheLidStaysShut) {
    bin.EntryDustbin();
    // Still inside the 0.5 s entry, so the lid's opening is pending. The exit has to cancel it, or
    // "dustbin open.mp3" would turn up in the list below.
    advance(0.3f);
    bin.ExitDustbin();
    advance(2);
    EXPECT_FLOAT_EQ(bin.lid->getRotation(), 0);
    EXPECT_EQ(bin.body->getPosition(), Vec2(900, 204));
    EXPECT_EQ(sounds(), (Sounds{"OBJECT IN.mp3", "dustbin close.mp3", "OBJECT OUT.mp3"}));
}

TEST_F(DustbinTest, LidAndFrontCoverAFallingPieceAndGoBack) {
    bin.coverDrop(true);
    EXPECT_EQ(bin.lid->getGlobalZOrder(), 1);
    EXPECT_EQ(bin.front->getGlobalZOrder(), 1);
    EXPECT_EQ(bin.back->getGlobalZOrder(), 0);
    bin.coverDrop(false);
    EXPECT_EQ(bin.lid->getGlobalZOrder(), 0);
    EXPECT_EQ(bin.front->getGlobalZOrder(), 0);
}
