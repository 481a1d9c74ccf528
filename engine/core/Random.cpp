#include "engine/core/Random.h"

namespace stage {

namespace {
// xorshift32: small, fast and the same on every platform.
uint32_t g_state = 0x9E3779B9u;
}  // namespace

void seedRandom(uint32_t seed) {
    g_state = seed ? seed : 0x9E3779B9u;
}

uint32_t random32() {
    uint32_t x = g_state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    g_state = x;
    return x;
}

}  // namespace stage
