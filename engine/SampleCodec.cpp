/*
 * Converts between left-aligned 32-bit samples and stored linear forms of one to four bytes, plus
 * u-law and A-law codes. Linear decoders place the stored sign bit at bit 31, and linear encoders
 * keep the top bits. One set of per-form helpers backs both the single-sample and the block
 * functions, which is what keeps their results equal. The block functions choose the form once,
 * run a dedicated loop, and fall back to the single-sample function when no loop fits. The only
 * shared state is a pair of law tables, built once and only read afterwards.
 */
#include "engine/SampleCodec.h"

#include <cstring>

#include "engine/AudioFormat.h"
#include "engine/G711.h"

namespace {

// The per-form conversions below serve both the per-sample and the block
// functions; the block loops pass `swap` as a constant so that each form
// compiles to its own branch-free loop.

inline uint16_t Load16(const unsigned char* p, bool swap) {
    // Copied bytewise because p may have any alignment inside a packed buffer.
    uint16_t v;
    std::memcpy(&v, p, 2);
    return swap ? static_cast<uint16_t>((v >> 8) | (v << 8)) : v;
}

inline uint32_t Load32(const unsigned char* p, bool swap) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if (swap) v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    return v;
}

inline void Store16(unsigned char* p, uint16_t v, bool swap) {
    if (swap) v = static_cast<uint16_t>((v >> 8) | (v << 8));
    std::memcpy(p, &v, 2);
}

inline void Store32(unsigned char* p, uint32_t v, bool swap) {
    if (swap) v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    std::memcpy(p, &v, 4);
}

// `flip` is the sign bit of the stored width for unsigned forms, else 0.
inline int32_t Decode8(const unsigned char* p, uint32_t flip) {
    // Flipping the top bit turns offset binary into two's complement: unsigned 0x80 becomes 0, and
    // 0xFF becomes 0x7F, giving 0x7F000000 after the shift.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0] ^ flip) << 24);
}

inline int32_t Decode16(const unsigned char* p, bool swap, uint32_t flip) {
    return static_cast<int32_t>((Load16(p, swap) ^ flip) << 16);
}

inline int32_t Decode24(const unsigned char* p, bool swap, uint32_t flip) {
    // Built from single bytes, so the result does not depend on the machine's byte order. The
    // final shift by 8 moves bit 23, the sign, to bit 31.
    uint32_t v = swap ? (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2]
                      : (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
    return static_cast<int32_t>((v ^ flip) << 8);
}

inline int32_t Decode32(const unsigned char* p, bool swap) { return static_cast<int32_t>(Load32(p, swap)); }

inline void Encode8(int32_t sample, unsigned char* p, uint32_t flip) {
    // The low 24 bits are dropped without rounding, so values go down to the next lower step: a
    // sample of -1 is stored as 0xFF, which is -1 again in 8 bits.
    p[0] = static_cast<unsigned char>((sample >> 24) ^ flip);
}

inline void Encode16(int32_t sample, unsigned char* p, bool swap, uint32_t flip) {
    Store16(p, static_cast<uint16_t>(static_cast<uint32_t>(sample >> 16) ^ flip), swap);
}

inline void Encode24(int32_t sample, unsigned char* p, bool swap) {
    // Bits 8 to 31 are the stored value; b0 is its lowest byte and goes first unless swap asks for
    // big-endian.
    uint32_t v = static_cast<uint32_t>(sample) >> 8;
    unsigned char b0 = static_cast<unsigned char>(v), b1 = static_cast<unsigned char>(v >> 8),
                  b2 = static_cast<unsigned char>(v >> 16);
    p[0] = swap ? b2 : b0;
    p[1] = b1;
    p[2] = swap ? b0 : b2;
}

inline void Encode32(int32_t sample, unsigned char* p, bool swap) { Store32(p, static_cast<uint32_t>(sample), swap); }

// Gives 0x80 for one byte and 0x8000 for two. The size test keeps the shift count within 7 to 31,
// and signed and law styles get 0, which makes the XOR a no-op.
inline uint32_t SignFlip(int size, int style) {
    return style == AudioStyleUnsigned && size >= 1 && size <= 4 ? 1u << (8 * size - 1) : 0u;
}

// Left-aligned samples of every u-law or A-law code, built on first use.
struct LawTable {
    int32_t sample[256];
    explicit LawTable(int (*expand)(uint8_t)) {
        for (int c = 0; c < 256; ++c) {
            // Shifted as unsigned because left-shifting a negative int was undefined before C++20.
            sample[c] = static_cast<int32_t>(static_cast<uint32_t>(expand(static_cast<uint8_t>(c))) << 16);
        }
    }
};

// The first call builds both tables, whichever style it asks for; C++11 makes this initialisation
// of local statics thread-safe. Any style but u-law gets the A-law table, so callers test the
// style first.
const int32_t* LawSamples(int style) {
    static const LawTable ulaw(ULawToLinear);
    static const LawTable alaw(ALawToLinear);
    return style == AudioStyleULaw ? ulaw.sample : alaw.sample;
}

template <int Size, typename Decode>
void DecodeLoop(const unsigned char* bytes, int32_t* samples, int count, int shift, Decode decode) {
    // The shift acts on a signed value, so right-aligned samples keep their sign.
    for (int i = 0; i < count; ++i) samples[i] = decode(bytes + i * Size) >> shift;
}

template <int Size, typename Encode>
void EncodeLoop(const int32_t* samples, unsigned char* bytes, int count, Encode encode) {
    for (int i = 0; i < count; ++i) encode(samples[i], bytes + i * Size);
}

// Returns false with samples untouched when size has no loop here, which sends DecodeSamples to
// its per-sample fallback. Four-byte data ignores flip, just as DecodeSample does.
template <bool Swap>
bool DecodeWide(const unsigned char* bytes, int32_t* samples, int count, int size, uint32_t flip, int shift) {
    switch (size) {
        case 2:
            DecodeLoop<2>(bytes, samples, count, shift,
                          [flip](const unsigned char* p) { return Decode16(p, Swap, flip); });
            return true;
        case 3:
            DecodeLoop<3>(bytes, samples, count, shift,
                          [flip](const unsigned char* p) { return Decode24(p, Swap, flip); });
            return true;
        case 4:
            DecodeLoop<4>(bytes, samples, count, shift, [](const unsigned char* p) { return Decode32(p, Swap); });
            return true;
        default:
            return false;
    }
}

// Only the 16-bit loop applies flip; three and four-byte output is signed whatever the style,
// matching EncodeSample.
template <bool Swap>
bool EncodeWide(const int32_t* samples, unsigned char* bytes, int count, int size, uint32_t flip) {
    switch (size) {
        case 2:
            EncodeLoop<2>(samples, bytes, count, [flip](int32_t s, unsigned char* p) { Encode16(s, p, Swap, flip); });
            return true;
        case 3:
            EncodeLoop<3>(samples, bytes, count, [](int32_t s, unsigned char* p) { Encode24(s, p, Swap); });
            return true;
        case 4:
            EncodeLoop<4>(samples, bytes, count, [](int32_t s, unsigned char* p) { Encode32(s, p, Swap); });
            return true;
        default:
            return false;
    }
}

}  // namespace

bool SampleCanDecode(int size, int style) {
    switch (size) {
        // A range test: it relies on the one-byte styles lying between AudioStyleUnsigned and
        // AudioStyleALaw in the enum, so reordering the enum changes what is accepted.
        case 1: return style >= AudioStyleUnsigned && style <= AudioStyleALaw;
        case 2: return style == AudioStyleUnsigned || style == AudioStyleSigned;
        case 3: return style == AudioStyleUnsigned || style == AudioStyleSigned;
        case 4: return style == AudioStyleSigned;
        default: return false;
    }
}

bool SampleCanEncode(int size, int style) {
    // The one form that can be read but not written is unsigned 24-bit, since Encode24 has no sign
    // flip.
    if (size == 3) return style == AudioStyleSigned;
    return SampleCanDecode(size, style);
}

// Does not reject unknown pairs: at size 1 any other style is taken as A-law, and any other size
// reads four bytes. SampleCanDecode tells beforehand whether a pair is supported.
int32_t DecodeSample(const unsigned char* p, int size, int style, bool swap) {
    switch (size) {
        case 1:
            switch (style) {
                case AudioStyleUnsigned:
                case AudioStyleSigned: return Decode8(p, SignFlip(1, style));
                case AudioStyleULaw: return static_cast<int32_t>(static_cast<uint32_t>(ULawToLinear(p[0])) << 16);
                default: return static_cast<int32_t>(static_cast<uint32_t>(ALawToLinear(p[0])) << 16);
            }
        case 2: return Decode16(p, swap, SignFlip(2, style));
        case 3: return Decode24(p, swap, SignFlip(3, style));
        default: return Decode32(p, swap);
    }
}

void EncodeSample(int32_t sample, unsigned char* p, int size, int style, bool swap) {
    switch (size) {
        case 1:
            switch (style) {
                case AudioStyleUnsigned:
                case AudioStyleSigned: Encode8(sample, p, SignFlip(1, style)); break;
                case AudioStyleULaw: p[0] = LinearToULaw(RoundedLinear16(sample)); break;
                default: p[0] = LinearToALaw(RoundedLinear16(sample)); break;
            }
            break;
        case 2: Encode16(sample, p, swap, SignFlip(2, style)); break;
        // 24-bit samples are written signed only.
        case 3: Encode24(sample, p, swap); break;
        default: Encode32(sample, p, swap); break;
    }
}

void DecodeSamples(const unsigned char* bytes, int32_t* samples, int count, int size, int style, bool swap,
                   int shift) {
    // Computed once here so that the loops carry only a constant XOR.
    const uint32_t flip = SignFlip(size, style);
    bool done = true;
    if (size == 1 && (style == AudioStyleULaw || style == AudioStyleALaw)) {
        const int32_t* table = LawSamples(style);
        DecodeLoop<1>(bytes, samples, count, shift, [table](const unsigned char* p) { return table[p[0]]; });
    } else if (size == 1 && (style == AudioStyleUnsigned || style == AudioStyleSigned)) {
        DecodeLoop<1>(bytes, samples, count, shift, [flip](const unsigned char* p) { return Decode8(p, flip); });
    } else if (size > 1) {
        done = swap ? DecodeWide<true>(bytes, samples, count, size, flip, shift)
                    : DecodeWide<false>(bytes, samples, count, size, flip, shift);
    } else {
        done = false;
    }
    if (done) return;
    // Forms without a loop of their own.
    for (int i = 0; i < count; ++i) samples[i] = DecodeSample(bytes + i * size, size, style, swap) >> shift;
}

void EncodeSamples(const int32_t* samples, unsigned char* bytes, int count, int size, int style, bool swap) {
    const uint32_t flip = SignFlip(size, style);
    bool done = false;
    if (size == 1 && (style == AudioStyleUnsigned || style == AudioStyleSigned)) {
        EncodeLoop<1>(samples, bytes, count, [flip](int32_t s, unsigned char* p) { Encode8(s, p, flip); });
        done = true;
    } else if (size > 1) {
        done = swap ? EncodeWide<true>(samples, bytes, count, size, flip)
                    : EncodeWide<false>(samples, bytes, count, size, flip);
    }
    if (done) return;
    // u-law and A-law (their compression is a search per sample) and forms
    // without a loop of their own.
    for (int i = 0; i < count; ++i) EncodeSample(samples[i], bytes + i * size, size, style, swap);
}

// Linear forms shift by the unused low bits: 16 for 16-bit, 8 for 24-bit, 0 for 32-bit. Law codes
// occupy one byte but expand to a value placed 16 bits up, so they need 16, not 24.
int RightAlignShift(int size, int style) {
    if (size == 1) return style == AudioStyleULaw || style == AudioStyleALaw ? 16 : 24;
    return 32 - 8 * size;
}
