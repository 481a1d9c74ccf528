/*
 * Collects events in one shared list, stamping each with the frame and time last given to
 * setFrame, and passes each to the sink if one is set. Both log and logError end in append, while
 * toJson turns one event into a single-line object with its text fields escaped by jsonString.
 */
#include "engine/core/EventLog.h"

#include <cstdio>

namespace stage {

namespace {
bool g_verbose = false;

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, are copied unchanged; a signed char
    // would make them negative and send them to the control-character branch.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}
}  // namespace

EventLog& EventLog::instance() {
    static EventLog log;
    return log;
}

void EventLog::append(std::string kind, std::string name, std::string detail) {
    m_events.push_back({m_frame, m_time, std::move(kind), std::move(name), std::move(detail)});
    // The sink gets a reference into m_events, which a later append may move, so a sink that keeps
    // the event must copy it.
    if (m_sink) m_sink(m_events.back());
}

bool EventLog::contains(const std::string& kind, const std::string& name) const {
    for (const LogEvent& e : m_events)
        if (e.kind == kind && e.name == name) return true;
    return false;
}

std::string EventLog::toJson(const LogEvent& e) {
    char head[64];
    std::snprintf(head, sizeof head, "{\"frame\":%lu,\"time\":%.4f,", e.frame, e.time);
    return std::string(head) + "\"kind\":" + jsonString(e.kind) + ",\"name\":" + jsonString(e.name) +
           ",\"detail\":" + jsonString(e.detail) + "}";
}

void log(const std::string& tag, const std::string& message) {
    if (g_verbose) std::fprintf(stderr, "[%s] %s\n", tag.c_str(), message.c_str());
    EventLog::instance().append("trace", tag, message);
}

void logError(const std::string& what, const std::string& detail) {
    std::fprintf(stderr, "nuvelorima: %s: %s\n", what.c_str(), detail.c_str());
    EventLog::instance().append("error", what, detail);
}

void setVerboseLog(bool verbose) {
    g_verbose = verbose;
}

}  // namespace stage
