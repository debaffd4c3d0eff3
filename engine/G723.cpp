// ITU-T G.723: ADPCM at 24 kbit/s (3-bit codes) and 40 kbit/s (5-bit codes).
#include "engine/G72xRate.h"

namespace {

// Binds the 3-bit and 5-bit tables to the shared G72x encoder and decoder, which keep their
// adaptation in the caller's state. A stream must stay at one rate, since the state adapts through
// that rate's tables.
const int16_t kDecisions24[3] = {8, 218, 331};
// The -2048 outweighs the largest step term, 5120 >> 2 = 1280, so codes 0 and 7 reconstruct a zero
// difference.
const int16_t kDqln24[8] = {-2048, 135, 273, 373, 373, 273, 135, -2048};
const int32_t kWi24[8] = {-128, 960, 4384, 18624, 18624, 4384, 960, -128};
const int16_t kFi24[8] = {0, 0x200, 0x400, 0xE00, 0xE00, 0x400, 0x200, 0};

// Must ascend for G72xQuan. A scaled level of 0 passes two thresholds, giving code 2, or 31 - 2 =
// 29 for a negative difference; both read 28 from kDqln40.
const int16_t kDecisions40[15] = {-122, -16, 68, 139, 198, 250, 298, 339, 378, 413, 445, 475, 502, 528, 553};
const int16_t kDqln40[32] = {-2048, -66, 28,  104, 169, 224, 274, 318, 358, 395, 429, 459, 488, 514, 539, 566,
                             566,   539, 514, 488, 459, 429, 395, 358, 318, 274, 224, 169, 104, 28,  -66, -2048};
const int32_t kWi40[32] = {448,   448,   768,   1248,  1280,  1312,  1856,  3200,  4512,  5728, 7008,
                           8960,  11456, 14080, 16928, 22272, 22272, 16928, 14080, 11456, 8960, 7008,
                           5728,  4512,  3200,  1856,  1312,  1280,  1248,  768,   448,   448};
const int16_t kFi40[32] = {0,     0,     0,     0,     0,     0x200, 0x200, 0x200, 0x200, 0x200, 0x400,
                           0x600, 0x800, 0xA00, 0xC00, 0xC00, 0xC00, 0xC00, 0xA00, 0x800, 0x600, 0x400,
                           0x200, 0x200, 0x200, 0x200, 0x200, 0,     0,     0,     0,     0};

// The decision count must equal the sign bit minus one, because the tandem adjusters derive the
// table size that way.
const G72xRate kRate24 = {3, 0x04, kDecisions24, 3, kDqln24, kWi24, kFi24, 0x3FFF};
const G72xRate kRate40 = {5, 0x10, kDecisions40, 15, kDqln40, kWi40, kFi40, 0x7FFF};

}  // namespace

int G723Encode24(int sample, int inCoding, G72xState* state) {
    return G72xEncodeWith(kRate24, sample, inCoding, state);
}

int G723Decode24(int code, int outCoding, G72xState* state) { return G72xDecodeWith(kRate24, code, outCoding, state); }

int G723Encode40(int sample, int inCoding, G72xState* state) {
    return G72xEncodeWith(kRate40, sample, inCoding, state);
}

int G723Decode40(int code, int outCoding, G72xState* state) { return G72xDecodeWith(kRate40, code, outCoding, state); }
