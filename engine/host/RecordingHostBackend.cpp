/*
 * Answers host calls from memory: a call is logged unless its class and method pair was removed
 * beforehand, and the counts are taken from that log.
 */
#include "engine/host/RecordingHostBackend.h"

namespace stage {

bool RecordingHostBackend::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                                const std::string& signature, const std::string* argument) {
    if (m_missing.count({className, methodName})) return false;
    m_calls.push_back({className, methodName, signature, argument != nullptr, argument ? *argument : ""});
    return true;
}

size_t RecordingHostBackend::countCalls(const std::string& methodName) const {
    size_t n = 0;
    for (const Call& c : m_calls) n += c.methodName == methodName;
    return n;
}

// Removed methods stay removed; only the recorded calls and addresses are dropped.
void RecordingHostBackend::clear() {
    m_calls.clear();
    m_urls.clear();
}

void RecordingHostBackend::removeMethod(const std::string& className, const std::string& methodName) {
    m_missing.insert({className, methodName});
}

}  // namespace stage
