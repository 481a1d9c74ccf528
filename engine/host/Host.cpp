/*
 * Passes static method calls and web addresses to one replaceable backend, which starts as a
 * recording one. Both callStaticVoidMethod overloads meet in call, which logs the request, checks
 * the argument against the signature and only then asks the backend. The backend and the log tags
 * share a single state object built on first use.
 */
#include "engine/host/Host.h"

#include "engine/core/EventLog.h"
#include "engine/host/RecordingHostBackend.h"

namespace stage {

namespace {

struct HostState {
    std::unique_ptr<HostBackend> backend = std::make_unique<RecordingHostBackend>();
    std::map<std::string, std::string> logTags;
};

HostState& state() {
    // Function statics are destroyed in reverse order of construction, so building the log first
    // keeps it usable while the backend is torn down.
    EventLog::instance();  // outlives the host state
    static HostState s;
    return s;
}

}  // namespace

bool Host::call(const std::string& className, const std::string& methodName, const std::string& signature,
                const std::string* argument) {
    EventLog::instance().append("host", methodName, argument ? *argument : std::string());
    const bool wantsString = signature == "(Ljava/lang/String;)V";
    // The string signature needs an argument and "()V" must have none; a mismatch or another
    // signature fails without reaching the backend.
    const bool known = wantsString ? argument != nullptr : signature == "()V" && argument == nullptr;
    HostState& s = state();
    if (!known || !s.backend->callStaticVoidMethod(className, methodName, signature, argument)) {
        auto tag = s.logTags.find(className);
        log(tag == s.logTags.end() ? "Host" : tag->second, "Failed to find static method of " + methodName);
        return false;
    }
    return true;
}

bool Host::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                const std::string& signature) {
    return call(className, methodName, signature, nullptr);
}

bool Host::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                const std::string& signature, const std::string& argument) {
    return call(className, methodName, signature, &argument);
}

void Host::openURL(const std::string& url) {
    // Logged before the check, so a refused address leaves a "url" event followed by an "error"
    // event.
    EventLog::instance().append("url", url);
    // A child's browser goes only to an encrypted web address.
    if (url.rfind("https://", 0) != 0) {
        logError("url", "not an https address, not opened: " + url);
        return;
    }
    state().backend->openURL(url);
}

void Host::setLogTag(const std::string& className, const std::string& tag) {
    state().logTags[className] = tag;
}

void Host::setBackend(std::unique_ptr<HostBackend> backend) {
    // Null installs a fresh recording backend, so the pointer is never empty and callers use it
    // unchecked. The old backend is destroyed here, which ends references obtained from backend().
    state().backend = backend ? std::move(backend) : std::make_unique<RecordingHostBackend>();
}

HostBackend& Host::backend() {
    return *state().backend;
}

RecordingHostBackend* Host::recording() {
    // Null when the installed backend is of another kind.
    return dynamic_cast<RecordingHostBackend*>(state().backend.get());
}

void Host::resetForTests() {
    state().logTags.clear();
    setBackend(nullptr);
}

}  // namespace stage
