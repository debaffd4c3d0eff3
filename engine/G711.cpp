// ITU-T G.711 u-law and A-law conversions with 16-bit linear values.
#include "engine/G711.h"

namespace {

// Position of the highest set bit of an 8-bit value; 0 for 0 and 1.
int HighestBit(int value) {
    int e = 0;
    while (value > 1) {
        value >>= 1;
        ++e;
    }
    return e;
}

}  // namespace

int ULawToLinear(uint8_t code) {
    int u = static_cast<uint8_t>(~code);
    int e = (u >> 4) & 7;
    int m = u & 0x0F;
    // Code 0x00 gives u = 0xFF, e = 7 and m = 15, so 15360 + 16896 - 132 = 32124, returned
    // negative.
    int magnitude = (m << (e + 3)) + (132 << e) - 132;
    return (u & 0x80) ? -magnitude : magnitude;
}

int ALawToLinear(uint8_t code) {
    int b = (code & 0x7F) ^ 0x55;
    int magnitude;
    if (b < 16) {
        magnitude = b * 16 + 8;
    } else {
        magnitude = ((b & 15) << ((b >> 4) + 3)) + (264 << ((b >> 4) - 1));
    }
    return (code & 0x80) ? magnitude : -magnitude;
}

uint8_t LinearToULaw(int linear) {
    int x = linear;
    int sign = x < 0 ? 0x80 : 0;
    if (sign) x = -x;
    if (x > 32635) x = 32635;
    // The bias lifts each magnitude to 132 or more, so bit 7 or a higher one is set; the clip
    // above keeps the sum within 32767.
    x += 132;
    int e = HighestBit((x >> 7) & 0xFF);
    int m = (x >> (e + 3)) & 0x0F;
    return static_cast<uint8_t>(~(sign | (e << 4) | m));
}

uint8_t LinearToALaw(int linear) {
    int x = linear;
    int mask = 0x55 ^ 0x80;
    if (x < 0) {
        mask = 0x55;
        x = -x;
    }
    // Without this limit, 32768 >> 8 = 128 would be masked to 0 below and the loudest input would
    // land in a low segment.
    if (x > 0x7C00) x = 0x7C00;
    int code;
    if (x < 256) {
        code = x >> 4;
    } else {
        int e = HighestBit((x >> 8) & 0x7F) + 1;  // significant bits of the top part
        int m = (x >> (e + 3)) & 0x0F;
        code = (e << 4) | m;
    }
    // The mask inverts alternate bits, and also sets bit 7 for inputs of zero or more.
    return static_cast<uint8_t>(code ^ mask);
}

int RoundedLinear16(int32_t sample) {
    int value = (sample >> 16) + 8;
    return value > 32767 ? 32767 : value;
}
