#pragma once
#include <string>

namespace stage {

// The application around the game (advertising, promotion, analytics) as
// the game sees it: static methods called by class, name and signature,
// fire and forget, and a browser for addresses.
class HostBackend {
public:
    virtual ~HostBackend() = default;
    // False when the host has no such method. `argument` is null for "()V".
    virtual bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                      const std::string& signature, const std::string* argument) = 0;
    virtual void openURL(const std::string& url) = 0;
};

}  // namespace stage
