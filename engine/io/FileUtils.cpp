/*
 * Turns a file name into a path by trying the search directories in order, and reads whole files
 * through that same lookup, so the existence check and the string and byte readers agree on which
 * file a name means. The directories are stored with a trailing slash, which lets a lookup simply
 * join directory and name. The writable path is kept apart and plays no part in lookups.
 */
#include "engine/io/FileUtils.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "engine/io/PlistReader.h"

namespace stage {

namespace {
// stat follows symbolic links, so a link to a file counts, while a directory does not.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    return utils;
}

std::string FileUtils::withSlash(const std::string& path) {
    // An empty path stays empty, since adding a slash would turn it into the root directory.
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    for (const std::string& p : paths) m_searchPaths.push_back(withSlash(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    if (front)
        m_searchPaths.insert(m_searchPaths.begin(), p);
    else
        m_searchPaths.push_back(p);
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : std::string();
    if (m_searchPaths.empty()) return isRegularFile(filename) ? filename : std::string();
    for (const std::string& dir : m_searchPaths) {
        std::string candidate = dir + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::readFile(const std::string& filename, std::string& out) const {
    // Cleared first, so a failed read does not leave the caller's old text behind.
    out.clear();
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // fread returns 0 both at the end and on an error; ferror tells them apart, and a partly read
    // file is then dropped.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string s;
    readFile(filename, s);
    return s;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string s;
    readFile(filename, s);
    return std::vector<uint8_t>(s.begin(), s.end());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    return PlistReader::getValueMapFromFile(filename);
}

std::string FileUtils::getWritablePath() const {
    if (!m_writablePath.empty()) return m_writablePath;
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSlash(xdg) + "nuvelorima/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return withSlash(home) + ".local/share/nuvelorima/";
    return "./";
}

void FileUtils::setWritablePath(const std::string& path) {
    m_writablePath = withSlash(path);
}

void FileUtils::resetForTests() {
    m_searchPaths.clear();
    m_writablePath.clear();
}

}  // namespace stage
