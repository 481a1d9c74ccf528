#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/EventLog.h"

// Shared by the fuzz targets: the input as text, and an event log that does
// not grow over millions of runs.
namespace fuzz {

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes the input to a file of this process's own (for readers that take
// files only) and gives its path, or an empty one when it cannot be written.
inline std::string inputFile(const uint8_t* data, size_t size, const std::string& kind,
                             const std::string& extension) {
    static const std::string stem = "/tmp/nuvelorima-" + kind + "-fuzz-" + std::to_string(::getpid());
    const std::string path = stem + extension;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return {};
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

// Each run starts with an empty log; the readers' error lines are the only thing written.
inline void freshLog() {
    stage::EventLog::instance().clear();
}

}  // namespace fuzz
