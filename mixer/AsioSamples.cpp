// Sample conversion for the ASIO output.
#include "mixer/AsioSamples.h"

#include <cstdint>

namespace {

bool BigEndian(ASIOSampleType type) { return type < ASIOSTInt16LSB; }

// Bits the sample is shifted left by inside its 32-bit word; -1 for the
// plain 32-bit type, which spreads v over the whole word.
int AlignShift(ASIOSampleType type) {
    switch (type) {
    case ASIOSTInt32MSB16:
    case ASIOSTInt32LSB16: return 0;
    case ASIOSTInt32MSB18:
    case ASIOSTInt32LSB18: return 2;
    case ASIOSTInt32MSB20:
    case ASIOSTInt32LSB20: return 4;
    case ASIOSTInt32MSB24:
    case ASIOSTInt32LSB24: return 8;
    default: return -1;
    }
}

void Put16(unsigned char* to, SHORT v, bool big) {
    WORD u = static_cast<WORD>(v);
    to[big ? 1 : 0] = static_cast<unsigned char>(u);
    to[big ? 0 : 1] = static_cast<unsigned char>(u >> 8);
}

void Put32(unsigned char* to, LONG v, bool big) {
    DWORD u = static_cast<DWORD>(v);
    for (int i = 0; i < 4; ++i) to[big ? 3 - i : i] = static_cast<unsigned char>(u >> (8 * i));
}

}  // namespace

LONG AsioSampleBytes(ASIOSampleType type) {
    switch (type) {
    case ASIOSTInt16MSB:
    case ASIOSTInt16LSB: return 2;
    case ASIOSTInt32MSB:
    case ASIOSTInt32LSB:
    case ASIOSTInt32MSB16:
    case ASIOSTInt32LSB16:
    case ASIOSTInt32MSB18:
    case ASIOSTInt32LSB18:
    case ASIOSTInt32MSB20:
    case ASIOSTInt32LSB20:
    case ASIOSTInt32MSB24:
    case ASIOSTInt32LSB24: return 4;
    default: return 0;
    }
}

LONG AsioSampleWord(ASIOSampleType type, SHORT v) {
    if (AsioSampleBytes(type) == 2) return v;
    int shift = AlignShift(type);
    if (shift < 0) {
        // v x 65537 spreads v over the whole word; -32768 alone would wrap
        // to a positive value, so it stops at the most negative word.
        long long word = static_cast<long long>(v) * 65537;
        return static_cast<LONG>(word < INT32_MIN ? INT32_MIN : word);
    }
    return static_cast<LONG>(static_cast<DWORD>(static_cast<LONG>(v)) << shift);
}

void AsioWriteFrames(ASIOSampleType type, const SHORT* interleaved, LONG frames, void* left, void* right,
                     LONG startFrame) {
    const LONG bytes = AsioSampleBytes(type);
    const bool big = BigEndian(type);
    unsigned char* out[2] = {static_cast<unsigned char*>(left), static_cast<unsigned char*>(right)};
    for (LONG f = 0; f < frames; ++f) {
        for (int c = 0; c < 2; ++c) {
            unsigned char* to = out[c] + static_cast<size_t>(startFrame + f) * static_cast<size_t>(bytes);
            SHORT v = interleaved[2 * f + c];
            if (bytes == 2)
                Put16(to, v, big);
            else
                Put32(to, AsioSampleWord(type, v), big);
        }
    }
}
