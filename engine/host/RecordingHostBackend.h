#pragma once
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/HostBackend.h"

namespace stage {

// A host that has every method (unless told otherwise) and does nothing but
// remember the calls. Tests read it; the desktop program uses it too, since
// it has no advertising or analytics to drive.
class RecordingHostBackend : public HostBackend {
public:
    struct Call {
        std::string className, methodName, signature;
        bool hasArgument = false;
        std::string argument;
    };

    bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature, const std::string* argument) override;
    void openURL(const std::string& url) override { m_urls.push_back(url); }

    // Calls the host answered, in order (calls to missing methods are not here).
    const std::vector<Call>& calls() const { return m_calls; }
    const std::vector<std::string>& urls() const { return m_urls; }
    size_t countCalls(const std::string& methodName) const;
    bool wasCalled(const std::string& methodName) const { return countCalls(methodName) > 0; }
    void clear();

    // Makes the host lack a method, as an older host build would.
    void removeMethod(const std::string& className, const std::string& methodName);

private:
    std::vector<Call> m_calls;
    std::vector<std::string> m_urls;
    std::set<std::pair<std::string, std::string>> m_missing;
};

}  // namespace stage
