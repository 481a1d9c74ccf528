#pragma once
// Shared by the action tests: a running scene to put nodes in, and a probe
// action that records what the engine does to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

// A custom action the way the game writes them (start hook, progress, stop
// hook); it appends what happens to a shared journal.
class Probe final : public stage::ActionInterval {
public:
    static Probe* create(std::vector<std::string>* journal, const std::string& name, float duration = 0) {
        return autoreleased(new Probe(journal, name, duration));
    }
    void startWithTarget(stage::Node* target) override {
        ActionInterval::startWithTarget(target);
        m_journal->push_back(m_name + ":start");
    }
    void update(float t) override {
        lastT = t;
        ++updates;
    }
    void stop() override {
        m_journal->push_back(m_name + ":stop");
        ActionInterval::stop();
    }
    Probe* clone() const override { return create(m_journal, m_name, m_duration); }

    float lastT = -1;
    int updates = 0;

private:
    Probe(std::vector<std::string>* journal, std::string name, float duration)
        : ActionInterval(duration), m_journal(journal), m_name(std::move(name)) {}
    std::vector<std::string>* m_journal;
    std::string m_name;
};

class ActionTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene(stage::Scene::create());
    }
    // A plain node in the running scene, so its actions run from the next frame.
    stage::Node* addNode(stage::Vec2 position = {}) {
        stage::Node* n = stage::Node::create();
        n->setPosition(position);
        scene->addChild(n);
        return n;
    }
    // A call-back that counts its calls.
    stage::CallFunc* counter(int* calls) {
        return stage::CallFunc::create([calls] { ++*calls; });
    }
    size_t running(const stage::Node* n) const { return n->getNumberOfRunningActions(); }

    stage::Scene* scene = nullptr;
};
