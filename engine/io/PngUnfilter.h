#pragma once
#include <cstddef>
#include <cstdint>

namespace stage {

// One PNG row of 4-byte pixels unfiltered: `in` the row's filtered bytes
// (after its filter byte), `prior` the row above as unfiltered (zeros above
// the first), `n` bytes into `out`. `out` may start before `in` in the same
// buffer (a whole picture unfiltered where it was inflated): every byte is
// read before anything is written over it. False for an unknown filter.
bool unfilterPngRow(int filter, const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t n);

}  // namespace stage
