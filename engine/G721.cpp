// ITU-T G.721: 32 kbit/s ADPCM with 4-bit codes.
#include "engine/G72xRate.h"

namespace {

// Supplies the 4-bit tables and passes both directions to the shared G72x routines, which adapt
// the caller's state.
const int16_t kDecisions[7] = {-124, 80, 178, 246, 300, 349, 400};
// Indexed by the whole code, like the two tables below: codes i and 15 - i share an entry, and the
// sign is taken from the code itself.
const int16_t kDqln[16] = {-2048, 4, 135, 213, 273, 323, 373, 425, 425, 373, 323, 273, 213, 135, 4, -2048};
// The recommendation's multipliers, scaled by 32.
const int32_t kWi[16] = {-12 * 32, 18 * 32,  41 * 32,  64 * 32,  112 * 32, 198 * 32, 355 * 32, 1122 * 32,
                         1122 * 32, 355 * 32, 198 * 32, 112 * 32, 64 * 32,  41 * 32,  18 * 32,  -12 * 32};
const int16_t kFi[16] = {0, 0, 0, 0x200, 0x200, 0x200, 0x600, 0xE00, 0xE00, 0x600, 0x200, 0x200, 0x200, 0, 0, 0};

const G72xRate kRate = {4, 0x08, kDecisions, 7, kDqln, kWi, kFi, 0x3FFF};

}  // namespace

int G721Encode(int sample, int inCoding, G72xState* state) { return G72xEncodeWith(kRate, sample, inCoding, state); }

int G721Decode(int code, int outCoding, G72xState* state) { return G72xDecodeWith(kRate, code, outCoding, state); }
