#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/host/HostBackend.h"

namespace stage {

class RecordingHostBackend;

// Calls into the host application. Only the two signatures the game uses
// exist: "()V" and "(Ljava/lang/String;)V". Calls are fire and forget; the
// result only says whether the host had the method.
//
// Every call goes into the event log as ("host", method, argument) and every
// address as ("url", address); only https addresses reach the backend (others
// are refused with a log line). A method the host lacks is logged as the
// trace "Failed to find static method of <method>" under the tag set for
// its class (setLogTag), "Host" by default.
class Host {
public:
    static bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature = "()V");
    static bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, const std::string& argument);
    static void openURL(const std::string& url);

    // The tag under which failed calls to a class are traced ("GoogleAnalyticsJni").
    static void setLogTag(const std::string& className, const std::string& tag);

    // nullptr means a recording backend.
    static void setBackend(std::unique_ptr<HostBackend> backend);
    static HostBackend& backend();
    // The backend when it is the recording one (tests), else nullptr.
    static RecordingHostBackend* recording();
    // A fresh recording backend and no log tags.
    static void resetForTests();

private:
    static bool call(const std::string& className, const std::string& methodName,
                     const std::string& signature, const std::string* argument);
};

}  // namespace stage
