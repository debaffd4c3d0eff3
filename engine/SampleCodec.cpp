#include "engine/SampleCodec.h"

#include <cstring>

#include "engine/AudioFormat.h"
#include "engine/G711.h"

namespace {

uint16_t Load16(const unsigned char* p, bool swap) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return swap ? static_cast<uint16_t>((v >> 8) | (v << 8)) : v;
}

uint32_t Load32(const unsigned char* p, bool swap) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if (swap) v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    return v;
}

void Store16(unsigned char* p, uint16_t v, bool swap) {
    if (swap) v = static_cast<uint16_t>((v >> 8) | (v << 8));
    std::memcpy(p, &v, 2);
}

void Store32(unsigned char* p, uint32_t v, bool swap) {
    if (swap) v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    std::memcpy(p, &v, 4);
}

}  // namespace

bool SampleCanDecode(int size, int style) {
    switch (size) {
        case 1: return style >= AudioStyleUnsigned && style <= AudioStyleALaw;
        case 2: return style == AudioStyleUnsigned || style == AudioStyleSigned;
        case 3: return style == AudioStyleUnsigned || style == AudioStyleSigned;
        case 4: return style == AudioStyleSigned;
        default: return false;
    }
}

bool SampleCanEncode(int size, int style) {
    if (size == 3) return style == AudioStyleSigned;
    return SampleCanDecode(size, style);
}

int32_t DecodeSample(const unsigned char* p, int size, int style, bool swap) {
    switch (size) {
        case 1:
            switch (style) {
                case AudioStyleUnsigned: return static_cast<int32_t>(static_cast<uint32_t>(p[0] ^ 0x80) << 24);
                case AudioStyleSigned: return static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 24);
                case AudioStyleULaw: return static_cast<int32_t>(static_cast<uint32_t>(ULawToLinear(p[0])) << 16);
                default: return static_cast<int32_t>(static_cast<uint32_t>(ALawToLinear(p[0])) << 16);
            }
        case 2: {
            uint32_t v = Load16(p, swap);
            if (style == AudioStyleUnsigned) v ^= 0x8000u;
            return static_cast<int32_t>(v << 16);
        }
        case 3: {
            uint32_t v = swap ? (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2]
                              : (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
            if (style == AudioStyleUnsigned) v ^= 0x800000u;
            return static_cast<int32_t>(v << 8);
        }
        default:
            return static_cast<int32_t>(Load32(p, swap));
    }
}

void EncodeSample(int32_t sample, unsigned char* p, int size, int style, bool swap) {
    switch (size) {
        case 1:
            switch (style) {
                case AudioStyleUnsigned: p[0] = static_cast<unsigned char>((sample >> 24) ^ 0x80); break;
                case AudioStyleSigned: p[0] = static_cast<unsigned char>(sample >> 24); break;
                case AudioStyleULaw: p[0] = LinearToULaw(RoundedLinear16(sample)); break;
                default: p[0] = LinearToALaw(RoundedLinear16(sample)); break;
            }
            break;
        case 2: {
            uint16_t v = static_cast<uint16_t>(sample >> 16);
            if (style == AudioStyleUnsigned) v ^= 0x8000u;
            Store16(p, v, swap);
            break;
        }
        case 3: {
            uint32_t v = static_cast<uint32_t>(sample) >> 8;
            unsigned char b0 = static_cast<unsigned char>(v), b1 = static_cast<unsigned char>(v >> 8),
                          b2 = static_cast<unsigned char>(v >> 16);
            p[0] = swap ? b2 : b0;
            p[1] = b1;
            p[2] = swap ? b0 : b2;
            break;
        }
        default:
            Store32(p, static_cast<uint32_t>(sample), swap);
            break;
    }
}

int RightAlignShift(int size, int style) {
    if (size == 1) return style == AudioStyleULaw || style == AudioStyleALaw ? 16 : 24;
    return 32 - 8 * size;
}
