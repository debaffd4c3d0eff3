// The G.721 and G.723 decoders on arbitrary code words.
//
// Input: one byte choosing the rate (mode % 3: 32, 24, 40 kbit/s) and the
// output coding ((mode >> 2) % 4: 0 an unknown coding, 1 u-law, 2 A-law,
// 3 linear), then the code words, one per byte. Bits above the code size
// are passed on as they are, so the decoders see out-of-range codes too.
// Every eighth word also goes through the matching encoder, so the two
// share a state as a transcoder's would.
#include <cstdint>
#include <cstdlib>

#include "engine/G72x.h"

namespace {

struct Rate {
    G72xDecoder decode;
    int (*encode)(int sample, int inCoding, G72xState* state);
};

const Rate kRates[] = {{G721Decode, G721Encode}, {G723Decode24, G723Encode24}, {G723Decode40, G723Encode40}};

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const Rate& rate = kRates[data[0] % 3];
    const int coding = (data[0] >> 2) % 4;
    G72xState state;
    G72xInitState(&state);
    for (size_t i = 1; i < size; ++i) {
        const int out = rate.decode(data[i], coding, &state);
        // The decoders' promise: a 16-bit sample, a G.711 byte, or -1.
        if (coding == G72xLinear) Check(out >= -32768 && out <= 32767);
        else if (coding == G72xULaw || coding == G72xALaw) Check(out >= 0 && out <= 255);
        else Check(out == -1);
        if (i % 8 == 0 && coding != 0) {
            const int code = rate.encode(out, coding, &state);
            Check(code >= 0 && code < 32);
        }
    }
    return 0;
}
