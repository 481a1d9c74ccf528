/*
 * Checks how FileUtils finds files through an ordered list of folders, reads them and reports the
 * writable path, using real files on disk. Each test gets a fresh temporary tree with two search
 * folders, art ahead of placeholders. FileUtils is one shared instance, so it is reset before the
 * paths are set and again after the test, or settings would leak into the next one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/io/FileUtils.h"

using namespace stage;
namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        m_root = fs::temp_directory_path() / ("nuvelorima-files-" + std::to_string(::getpid()));
        fs::create_directories(m_root / "art");
        fs::create_directories(m_root / "placeholders" / "Folder.png");  // a folder is not a file
        // Each temporary stream closes at the end of its statement, so the contents are written
        // out before a test reads them.
        std::ofstream(m_root / "art" / "Bg.png") << "real art";
        std::ofstream(m_root / "placeholders" / "Bg.png") << "placeholder";
        std::ofstream(m_root / "placeholders" / "Only here.png") << "placeholder";
        std::ofstream(m_root / "placeholders" / "empty.txt");
        FileUtils::instance().resetForTests();
        FileUtils::instance().setSearchPaths({(m_root / "art").string(), (m_root / "placeholders").string()});
    }
    void TearDown() override {
        FileUtils::instance().resetForTests();
        fs::remove_all(m_root);
    }
    static FileUtils& files() { return FileUtils::instance(); }
    fs::path m_root;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    EXPECT_EQ(files().getStringFromFile("Bg.png"), "real art");
    EXPECT_EQ(files().fullPathForFilename("Only here.png"),
              (m_root / "placeholders" / "Only here.png").string());
    EXPECT_EQ(files().getSearchPaths().front().back(), '/');

    // With true the folder goes to the front, so the same name now gives the placeholder. An
    // answer remembered from the lookup above would be stale here.
    files().addSearchPath((m_root / "placeholders").string(), true);
    EXPECT_EQ(files().getStringFromFile("Bg.png"), "placeholder");
}

TEST_F(FileUtilsTest, ExistenceByAssetNameOrAbsolutePath) {
    EXPECT_TRUE(files().isFileExist("Bg.png"));
    EXPECT_TRUE(files().isFileExist((m_root / "art" / "Bg.png").string()));
    EXPECT_FALSE(files().isFileExist((m_root / "art" / "Gone.png").string()));
    EXPECT_FALSE(files().isFileExist("Gone.png"));
    EXPECT_FALSE(files().isFileExist("Folder.png"));
    EXPECT_FALSE(files().isFileExist(""));
    EXPECT_EQ(files().fullPathForFilename("Gone.png"), "");
}

TEST_F(FileUtilsTest, ReadingTellsMissingFromEmpty) {
    // Starts non-empty so that the check below proves a successful read of an empty file clears
    // it.
    std::string out = "x";
    EXPECT_TRUE(files().readFile("empty.txt", out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(files().readFile("Gone.png", out));
    // Bytes alone cannot tell a missing file from an empty one; the result of readFile can.
    EXPECT_TRUE(files().getDataFromFile("Gone.png").empty());
    std::vector<uint8_t> bytes = files().getDataFromFile("Only here.png");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "placeholder");
}

TEST_F(FileUtilsTest, WritablePathDefaultsToTheUsersDataFolderAndCanBeSet) {
    EXPECT_EQ(files().getWritablePath().back(), '/');
    EXPECT_NE(files().getWritablePath().find("nuvelorima"), std::string::npos);
    files().setWritablePath(m_root.string());
    EXPECT_EQ(files().getWritablePath(), m_root.string() + "/");
}

}  // namespace
