#pragma once
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "engine/core/Geometry.h"
#include "engine/runtime/KeyCode.h"

namespace stage {
class Director;
class Node;
class Scene;
}  // namespace stage

// Each test gets a fresh engine runtime: no scenes, fresh scheduler, action
// manager and dispatcher, an empty event log, a 768 × 1024 exact-fit view,
// random seed 12345, the local clock fixed at kClockStart, the recording audio
// and host backends, and a key-value store of its own in a temporary folder
// (also the writable path), removed after the test.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    // Tuesday 3 March 2026, 10:00:00 local time.
    static constexpr std::time_t kClockStart = 1772532000;

    void SetUp() override;
    void TearDown() override;

    stage::Director* director() const;
    // Runs the scene (from the next frame, as the director does) and one frame.
    stage::Scene* runScene(stage::Scene* scene);
    void runFrames(int frames);
    // As many frames as fit into the time, rounded to the nearest frame.
    void advance(float seconds);

    // Input through the platform queue, each step delivered by one frame.
    void touchDown(const stage::Vec2& point, int id = 0);
    void touchMove(const stage::Vec2& point, int id = 0);
    void touchUp(const stage::Vec2& point, int id = 0);
    void tap(const stage::Vec2& point, int id = 0);
    // Down at `from`, `steps` moves along the line (one a frame), up at `to`.
    void drag(const stage::Vec2& from, const stage::Vec2& to, int steps = 10, int id = 0);
    void pressKey(stage::KeyCode key = stage::KeyCode::Back);

private:
    std::filesystem::path m_storeDir;
};

// A running scene holding one plain node, for tests of what happens to a node.
class NodeInSceneFixture : public EngineFixture {
protected:
    void SetUp() override;

    stage::Scene* scene = nullptr;
    stage::Node* node = nullptr;
};
