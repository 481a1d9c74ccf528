#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/EventLog.h"
#include "engine/host/Host.h"
#include "engine/host/RecordingHostBackend.h"
#include "engine/io/UserDefault.h"
#include "tests/support/EngineFixture.h"

// A fresh engine (EngineFixture) plus what the game keeps between scenes: the
// globals at their initial values, a recording sound device and host, and an
// empty key-value store of its own.
class GameFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        resetGlobals();
        stage::AudioEngine::resetForTests();
        stage::Host::resetForTests();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test runs of other build trees, running at the
        // same time, out of this folder.
        m_storeDir = std::filesystem::temp_directory_path() /
                     ("nuvelorima_test_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                      std::to_string(::getpid()));
        std::filesystem::remove_all(m_storeDir);
        std::filesystem::create_directories(m_storeDir);
        stage::UserDefault::setStorePath((m_storeDir / "store.sqlite").string());
        // The game's configuration is the test's own, never the developer's.
        ::setenv("XDG_CONFIG_HOME", (m_storeDir / "config").c_str(), 1);
        ::unsetenv("NUVELORIMA_CONFIG");
    }
    void TearDown() override {
        EngineFixture::TearDown();
        stage::UserDefault::instance().close();
        std::filesystem::remove_all(m_storeDir);
        resetGlobals();
    }

    static stage::UserDefault& store() { return stage::UserDefault::instance(); }
    static stage::RecordingAudioBackend& audio() { return *stage::AudioEngine::instance().recording(); }
    static stage::RecordingHostBackend& host() { return *stage::Host::recording(); }
    const std::filesystem::path& scratchDir() const { return m_storeDir; }

private:
    std::filesystem::path m_storeDir;
};
