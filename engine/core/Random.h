#pragma once
#include <cstdint>

namespace stage {

// The one random source of the game: a seeded 32-bit generator, so that a
// replay with the same seed takes the same turns.
uint32_t random32();
void seedRandom(uint32_t seed);

}  // namespace stage
