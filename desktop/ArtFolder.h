#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// An art folder read as outside input: only plain files directly inside it, by plain names.
// A link, a sub-folder, a name with a path in it, a device or a file beyond the size limit is
// refused with one line that says why; nothing is read from outside the folder.
class ArtFolder {
public:
    static constexpr long long kMaxFileBytes = 64ll << 20;  // a minute of speech is a megabyte

    // Lists the folder; false with the reason when it cannot be listed.
    bool open(const std::string& dir, std::string* why);
    const std::string& dir() const { return m_dir; }

    // Plain files by name, and the entries refused ("name: why").
    const std::map<std::string, long long>& files() const { return m_files; }
    const std::vector<std::string>& refused() const { return m_refused; }
    bool has(const std::string& name) const { return m_files.count(name) > 0; }
    // The bytes of a listed file; nullopt when it is not listed or cannot be read.
    std::optional<std::string> read(const std::string& name) const;

    // A name another file gives (an atlas page, a particle texture): one plain file name.
    static bool isPlainName(const std::string& name);

private:
    std::string m_dir;
    std::map<std::string, long long> m_files;
    std::vector<std::string> m_refused;
};

}  // namespace desktop
