/*
 * Answers the game's host calls on a desktop by printing them, and passes web addresses to
 * xdg-open. Each process started is remembered in m_children and reaped at the next openURL or on
 * destruction, without waiting for it.
 */
#include "desktop/DesktopHostBackend.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/EventLog.h"

extern char** environ;

namespace desktop {

pid_t spawnProgram(const char* program, const char* argument) {
    pid_t pid;
    // The argument vector needs a null at its end, and its type wants non-const pointers.
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    return posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

void DesktopHostBackend::reapChildren() {
    // waitpid gives 0 for a child still running, which stays listed. An ended child gives its id
    // and an error gives -1; both are dropped.
    std::erase_if(m_children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

DesktopHostBackend::~DesktopHostBackend() {
    reapChildren();
}

bool DesktopHostBackend::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                              const std::string& signature, const std::string* argument) {
    std::fprintf(stderr, "host: %s.%s%s%s%s\n", className.c_str(), methodName.c_str(), signature.c_str(),
                 argument ? " " : "", argument ? argument->c_str() : "");
    return true;
}

void DesktopHostBackend::openURL(const std::string& url) {
    // Only https addresses go to the browser; anything else (plain http, a
    // file, an option for xdg-open) is refused.
    if (url.rfind("https://", 0) != 0) {
        stage::logError("url", "not an https address, not opened: " + url);
        return;
    }
    reapChildren();
    std::fprintf(stderr, "host: opening %s\n", url.c_str());
    pid_t pid = spawnProgram("xdg-open", url.c_str());
    if (pid < 0) {
        stage::logError("url", "xdg-open could not be started");
        return;
    }
    m_children.push_back(pid);
}

}  // namespace desktop
