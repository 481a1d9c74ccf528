// The game's configuration file: `key = value` lines written by a person.

#include <cstddef>

#include "app/GameConfig.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshLog();
    GameConfig config;
    config.parse(fuzz::text(data, size));
    return 0;
}
