#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace stage {

// Finds the game's files by name. Assets are named without folders ("Bg.png")
// and looked up through an ordered list of search paths, so a folder of real
// art can stand in front of the generated placeholders. Absolute paths are
// taken as they are (downloaded pictures live outside the asset folders).
//
// Reading never logs: whoever reads knows what the file was for and says so
// (texture cache, property-list reader, skeleton loader).
class FileUtils {
public:
    static FileUtils& instance();

    // Search paths are tried in order; an empty list means the current
    // directory. A path given without a trailing '/' gets one.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // The path of the first regular file named so along the search paths, or
    // the absolute path itself when it names a file; empty when not found.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    static bool isAbsolutePath(const std::string& path);

    // Whole file through fullPathForFilename; empty when missing or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    // Fills `out` and says whether the file could be read (an empty file is
    // read fine), for readers that must tell "missing" from "empty".
    bool readFile(const std::string& filename, std::string& out) const;

    // A property list whose root is a dictionary; empty (and one log line)
    // when missing or malformed.
    ValueMap getValueMapFromFile(const std::string& filename) const;

    // Where the game may write (the key-value store lives there). Defaults to
    // $XDG_DATA_HOME/nuvelorima/ (or ~/.local/share/nuvelorima/); ends in '/'.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // Back to no search paths and the default writable path.
    void resetForTests();

private:
    FileUtils() = default;
    static std::string withSlash(const std::string& path);

    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

}  // namespace stage
