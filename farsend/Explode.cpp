/*
 * Expands an imploded stream from a read callback to a write callback. Decode reads the two header
 * bytes, then loops over literals and copies, taking its input through Bits and Symbol and sending
 * its output through Put. The 4,096-byte window is both the history that copies read from and the
 * output buffer, and Flush hands it on whenever it fills and when decoding ends. Running out of
 * input is thrown as Truncated from NextByte and turned into a result by Run.
 */
#include "farsend/Explode.h"

#include "farsend/ExplodeTables.h"

#include <cstdint>
#include <memory>

namespace {

constexpr int kMaxCodeBits = 13;
constexpr unsigned kWindowSize = 4096;
constexpr unsigned kInputSize = 4096;

// A canonical code: how many codes each length has, and the symbols sorted
// by length, then by value.
struct Code {
    int16_t count[kMaxCodeBits + 1] = {};
    int16_t symbol[256] = {};
};

// Expands the runs to one length per symbol, then sorts the symbols by counting. The run byte 35
// is 0x23, so three symbols in a row get length 3. The runs may describe at most 256 symbols, with
// lengths no greater than kMaxCodeBits.
template <size_t N>
Code BuildCode(const uint8_t (&runs)[N]) {
    uint8_t lengths[256];
    int n = 0;
    for (uint8_t run : runs) {
        for (int repeat = (run >> 4) + 1; repeat > 0; --repeat) lengths[n++] = run & 15;
    }
    Code code;
    for (int s = 0; s < n; ++s) ++code.count[lengths[s]];
    int16_t offset[kMaxCodeBits + 2] = {};
    // offset[len] is where the symbols of that length start. For the length code, with one code of
    // 2 bits and three of 3 bits, offset[3] is 1 and offset[4] is 4.
    for (int len = 1; len <= kMaxCodeBits; ++len) offset[len + 1] = offset[len] + code.count[len];
    for (int s = 0; s < n; ++s) code.symbol[offset[lengths[s]]++] = (int16_t)s;
    return code;
}

const Code& LiteralCode() {
    static const Code code = BuildCode(implode::kLiteralLengthRuns);
    return code;
}
const Code& LengthCode() {
    static const Code code = BuildCode(implode::kLengthLengthRuns);
    return code;
}
const Code& DistanceCode() {
    static const Code code = BuildCode(implode::kDistanceLengthRuns);
    return code;
}

struct Truncated {};

class Decoder {
public:
    Decoder(PkwReadFn read, PkwWriteFn write, void* context) : m_read(read), m_write(write), m_context(context) {}

    ExplodeResult Run() {
        try {
            return Decode();
        } catch (Truncated&) {
            // What was decoded before the input ran out still reaches the write callback.
            Flush();
            return kExplodeTruncated;
        }
    }

private:
    ExplodeResult Decode() {
        const unsigned literalMode = Bits(8);
        if (literalMode > 1) return kExplodeBadLiteralMode;
        const unsigned dictionaryBits = Bits(8);
        if (dictionaryBits < 4 || dictionaryBits > 6) return kExplodeBadDictionary;
        for (;;) {
            if (Bits(1) == 0) {
                Put((uint8_t)(literalMode ? Symbol(LiteralCode()) : Bits(8)));
                continue;
            }
            const int lengthSymbol = Symbol(LengthCode());
            const unsigned length = implode::kLengthBase[lengthSymbol] + Bits(implode::kLengthExtra[lengthSymbol]);
            // Tested before the distance is read, since none follows the end code. 519 is the last
            // base, 264, plus eight extra bits all set, 255.
            if (length == implode::kEndLength) break;
            // Two-byte copies carry only 2 low distance bits, so they reach back at most (63 << 2)
            // + 3 + 1 = 256 bytes. With 6 low bits the limit is 4,096, exactly the window.
            const unsigned lowBits = length == 2 ? 2 : dictionaryBits;
            const unsigned distance = ((unsigned)Symbol(DistanceCode()) << lowBits) + Bits(lowBits) + 1;
            if (distance > m_total) {
                Flush();
                return kExplodeBadDistance;
            }
            Copy(distance, length);
        }
        Flush();
        return kExplodeOk;
    }

    // Callers ask for at most 8 bits, so the buffer never holds more than 15. Asking for 0 reads
    // nothing and gives 0.
    unsigned Bits(unsigned need) {
        while (m_bitCount < need) {
            m_bitBuffer |= (uint32_t)NextByte() << m_bitCount;
            m_bitCount += 8;
        }
        const unsigned value = m_bitBuffer & ((1u << need) - 1);
        m_bitBuffer >>= need;
        m_bitCount -= need;
        return value;
    }

    uint8_t NextByte() {
        if (m_inPos == m_inCount) {
            if (m_inputEnded) throw Truncated();
            unsigned size = kInputSize;
            unsigned got = m_read((char*)m_input, &size, m_context);
            if (got > kInputSize) got = kInputSize;  // a callback may not claim more than asked
            m_inPos = 0;
            m_inCount = got;
            if (got == 0) {
                m_inputEnded = true;
                throw Truncated();
            }
        }
        return m_input[m_inPos++];
    }

    // Codes are sent most significant bit first, each bit inverted.
    int Symbol(const Code& code) {
        int value = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxCodeBits; ++len) {
            value |= (int)Bits(1) ^ 1;
            const int count = code.count[len];
            if (value - first < count) return code.symbol[index + value - first];
            index += count;
            first = (first + count) << 1;
            value <<= 1;
        }
        return 0;  // not reached: every table is complete
    }

    void Put(uint8_t byte) {
        m_window[m_next++] = byte;
        ++m_total;
        if (m_next == kWindowSize) Flush();
    }

    // Goes byte by byte because a copy may overlap its own output: distance 1 and length 5 repeat
    // the last byte five times.
    void Copy(unsigned distance, unsigned length) {
        while (length-- > 0) Put(m_window[(m_next + kWindowSize - distance) % kWindowSize]);
    }

    // Hands the bytes decoded since the last flush to the write callback.
    void Flush() {
        if (m_next > m_flushed) {
            unsigned size = m_next - m_flushed;
            m_write((char*)m_window + m_flushed, &size, m_context);
        }
        m_flushed = m_next == kWindowSize ? 0 : m_next;
        if (m_next == kWindowSize) m_next = 0;
    }

    PkwReadFn m_read;
    PkwWriteFn m_write;
    void* m_context;
    uint8_t m_input[kInputSize];
    unsigned m_inPos = 0, m_inCount = 0;
    bool m_inputEnded = false;
    uint32_t m_bitBuffer = 0;
    unsigned m_bitCount = 0;
    uint8_t m_window[kWindowSize];
    unsigned m_next = 0, m_flushed = 0;
    // Counts all output and does not wrap with the window, so Decode can tell whether a distance
    // reaches before the first byte.
    unsigned long long m_total = 0;
};

}  // namespace

ExplodeResult Explode(PkwReadFn read, PkwWriteFn write, void* context) {
    // The decoder's state is some 8 KB: kept off the caller's stack, which
    // may be a worker thread's.
    return std::make_unique<Decoder>(read, write, context)->Run();
}
