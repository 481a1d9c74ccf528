#pragma once
#include <sys/types.h>

#include <vector>

#include "engine/host/HostBackend.h"

namespace desktop {

// The application around the game on a desktop: there are no adverts or
// promotion here, so every host call is written to stderr (and, through the
// engine, to the event log) and accepted. Addresses open in the user's
// browser through xdg-open, started with an argument vector, never a shell.
class DesktopHostBackend : public stage::HostBackend {
public:
    bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature, const std::string* argument) override;
    void openURL(const std::string& url) override;
    ~DesktopHostBackend() override;

private:
    // Browsers started earlier that have ended are reaped here, so none lingers as a zombie.
    void reapChildren();
    std::vector<pid_t> m_children;
};

// Starts `program` with one argument, without a shell and without waiting:
// its process id, or −1 when it could not be started.
pid_t spawnProgram(const char* program, const char* argument);

}  // namespace desktop
