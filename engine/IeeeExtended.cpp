// The 80-bit IEEE 754 extended values AIFF files store their rate in
// (big-endian: sign and 15-bit exponent, then a 64-bit mantissa with an
// explicit integer bit).
#include <cmath>
#include <cstdio>

#include "engine/SoundFormat.h"
#include "engine/SoundHandlers.h"
#include "engine/StreamUtil.h"

namespace {

void PutBe32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// The casts keep a top byte of 128 or more from being shifted into the sign of an int.
uint32_t GetBe32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

}  // namespace

// Splits the value into exponent and two mantissa halves, then stores them big-endian. 44100 is
// 0.6729 * 2^16, so the exponent is 16398 (0x400E), high is 44100 * 65536 = 0xAC440000 and low is
// 0.
void DoubleToIeeeExtended(double value, unsigned char bytes[10]) {
    int sign = 0;
    if (value < 0) {
        sign = 0x8000;
        value = -value;
    }
    int exponent = 0;
    uint32_t high = 0, low = 0;
    if (value == 0) {
        exponent = 0;
    } else if (!std::isfinite(value)) {
        // Infinities and NaN are stored alike, with a mantissa of zero.
        exponent = sign | 0x7FFF;
    } else {
        int binary;
        double mantissa = std::frexp(value, &binary);
        if (binary > 16384) {
            exponent = sign | 0x7FFF;
        } else {
            // frexp gives a mantissa in 0.5 .. 1, the format wants 1 .. 2 with a bias of 16383,
            // hence one less than the bias.
            exponent = binary + 16382;
            if (exponent < 0) {  // too small for a normal exponent: denormalise
                mantissa = std::ldexp(mantissa, exponent);
                exponent = 0;
            }
            exponent |= sign;
            // Moves the mantissa's leading bit to bit 31 of high, where it is the explicit integer
            // bit; the fraction left over fills low.
            mantissa = std::ldexp(mantissa, 32);
            double top = std::floor(mantissa);
            high = static_cast<uint32_t>(top);
            mantissa = std::ldexp(mantissa - top, 32);
            low = static_cast<uint32_t>(std::floor(mantissa));
        }
    }
    bytes[0] = static_cast<unsigned char>(exponent >> 8);
    bytes[1] = static_cast<unsigned char>(exponent);
    PutBe32(bytes + 2, high);
    PutBe32(bytes + 6, low);
}

// Inverse of DoubleToIeeeExtended: exponent 16398 becomes 15, and 0xAC440000 * 2^(15 - 31) is
// 44100 again. The sign bit is masked off first and applied last.
double IeeeExtendedToDouble(const unsigned char bytes[10]) {
    int exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
    uint32_t high = GetBe32(bytes + 2);
    uint32_t low = GetBe32(bytes + 6);
    double value;
    if (exponent == 0 && high == 0 && low == 0) {
        value = 0;
    } else if (exponent == 0x7FFF) {
        // The mantissa is not looked at, so a stored NaN also reads as infinity.
        value = HUGE_VAL;
    } else {
        exponent -= 16383;
        value = std::ldexp(static_cast<double>(high), exponent - 31) + std::ldexp(static_cast<double>(low), exponent - 63);
    }
    return (bytes[0] & 0x80) ? -value : value;
}

double ReadIeeeExtended(AudioObject* object) {
    unsigned char bytes[10];
    if (!ReadStreamBytes(object->stream, bytes, 10)) {
        // The 0.0 returned here equals a stored zero; only the status tells them apart.
        object->status = AudioMalformedInput;
        return 0.0;
    }
    return IeeeExtendedToDouble(bytes);
}

void WriteIeeeExtended(AudioObject* object, double value) {
    unsigned char bytes[10];
    DoubleToIeeeExtended(value, bytes);
    if (std::fwrite(bytes, 1, 10, object->stream) != 10) SoundWriteFailed(object);
}
