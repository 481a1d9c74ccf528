#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/EventLog.h"

// Shared by the fuzz targets: the input as text, and an event log that does
// not grow over millions of runs.
namespace fuzz {

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Each run starts with an empty log; the readers' error lines are the only thing written.
inline void freshLog() {
    stage::EventLog::instance().clear();
}

}  // namespace fuzz
