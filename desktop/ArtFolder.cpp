/*
 * Lists a folder once, sorting its entries into readable files and refusals, and later hands out
 * the bytes of the listed files. open must come before read, since read looks names up in the list
 * that open fills. The listing only decides which names may be asked for; read checks type and
 * size again, because the folder can change in between.
 */
#include "desktop/ArtFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace desktop {

bool ArtFolder::isPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    // The bytes are taken as unsigned so that UTF-8 names pass; as signed chars their high bytes
    // would be negative and fall below 0x20.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

// The old listing is dropped first, even if the new folder then fails. A refused entry does not
// make the call fail, and why must not be null.
bool ArtFolder::open(const std::string& dir, std::string* why) {
    m_dir = dir;
    m_files.clear();
    m_refused.clear();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return *why = dir + " is not a folder", false;
    fs::directory_iterator it(dir, ec), end;
    if (ec) return *why = "cannot list " + dir + ": " + ec.message(), false;
    for (; it != end; it.increment(ec)) {
        if (ec) return *why = "cannot list " + dir + ": " + ec.message(), false;
        const std::string name = it->path().filename().string();
        if (!isPlainName(name)) {
            m_refused.push_back(name + ": not a plain file name; refused");
            continue;
        }
        // The status of the entry itself, not of what a link points to; a plain status call would
        // follow the link and the next test could never match.
        fs::file_status status = it->symlink_status(ec);
        if (ec) {
            m_refused.push_back(name + ": cannot be read; refused");
        } else if (fs::is_symlink(status)) {
            m_refused.push_back(name + ": a link; only plain files inside the folder are read; refused");
        } else if (fs::is_directory(status)) {
            m_refused.push_back(name + ": a folder; art files sit directly in the art folder; refused");
        } else if (!fs::is_regular_file(status)) {
            m_refused.push_back(name + ": not a plain file; refused");
        } else {
            auto size = fs::file_size(it->path(), ec);
            if (ec)
                m_refused.push_back(name + ": cannot be read; refused");
            else if (static_cast<long long>(size) > kMaxFileBytes)
                m_refused.push_back(name + ": " + std::to_string(size >> 20) + " MB, beyond the " +
                                    std::to_string(kMaxFileBytes >> 20) +
                                    " MB an art file may have; refused");
            else
                m_files[name] = static_cast<long long>(size);
        }
    }
    return true;
}

// O_NONBLOCK keeps the open from waiting for a writer if a pipe has taken the place of a listed
// file.
std::optional<std::string> ArtFolder::read(const std::string& name) const {
    if (!has(name)) return std::nullopt;
    // No link is followed, even one put there after the listing.
    int fd = ::open((fs::path(m_dir) / name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Asked of the open descriptor and not of the name, so the answer is about the very file that
    // is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string data(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < data.size()) {
        // One call may return fewer bytes than asked for, hence the loop; 0 means the file has
        // become shorter since fstat.
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    data.resize(got);
    return data;
}

}  // namespace desktop
