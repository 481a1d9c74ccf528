/*
 * Repoints the process-wide UserDefault at a fresh file for each test. Derived tests write through
 * store(), close it, then call reopen() to check what reached the disk.
 */
#pragma once
// A key-value store of the test's own, in a scratch folder named after the
// process and the test, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/EventLog.h"
#include "engine/io/UserDefault.h"

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test runs going on at the same time out of each other's folders.
        m_dir = std::filesystem::temp_directory_path() / ("nuvelorima-store-" + std::to_string(::getpid()) +
                                                          "-" + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_path = (m_dir / "store.sqlite").string();
        stage::UserDefault::setStorePath(m_path);
        stage::EventLog::instance().clear();
    }
    void TearDown() override {
        // The shared store is moved off store.sqlite before the folder is deleted, so it is not
        // left pointing at a removed file.
        stage::UserDefault::setStorePath((m_dir / "unused.sqlite").string());
        std::filesystem::remove_all(m_dir);
    }
    static stage::UserDefault& store() { return stage::UserDefault::instance(); }
    void reopen() { stage::UserDefault::setStorePath(m_path); }

    std::filesystem::path m_dir;
    std::string m_path;
};
