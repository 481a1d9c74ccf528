#pragma once
#include <functional>
#include <string>
#include <vector>

namespace stage {

// Everything observable the engine does (scene changes, sounds, host calls,
// store writes, traces) is appended here with the frame number and game time.
// Tests read it; the desktop program writes it as JSON lines.
struct LogEvent {
    unsigned long frame = 0;
    double time = 0;
    std::string
        kind;  // "scene", "transition", "sound", "music", "volume", "host", "url", "store", "trace", "error"
    std::string name;    // what: file, method, key, scene name, tag
    std::string detail;  // the rest: argument, value, id
};

class EventLog {
public:
    static EventLog& instance();

    void append(std::string kind, std::string name, std::string detail = {});
    void setFrame(unsigned long frame, double time) {
        m_frame = frame;
        m_time = time;
    }
    const std::vector<LogEvent>& events() const { return m_events; }
    void clear() { m_events.clear(); }
    bool contains(const std::string& kind, const std::string& name) const;

    // Called for every new event (the desktop program streams them to a file).
    void setSink(std::function<void(const LogEvent&)> sink) { m_sink = std::move(sink); }
    static std::string toJson(const LogEvent& e);

private:
    std::vector<LogEvent> m_events;
    unsigned long m_frame = 0;
    double m_time = 0;
    std::function<void(const LogEvent&)> m_sink;
};

// Shorthand for a debug trace with a tag ("main", "Level Completed" ...): goes
// to stderr when verbose and always into the event log.
void log(const std::string& tag, const std::string& message);
// One line about a problem the game goes on through (missing file, bad data).
void logError(const std::string& what, const std::string& detail);
void setVerboseLog(bool verbose);

}  // namespace stage
