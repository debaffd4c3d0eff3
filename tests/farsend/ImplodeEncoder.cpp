/*
 * Packs bytes into an implode bit stream for tests and can wrap the packed text in a container
 * with a checksum. The code lengths are stored as runs and expanded once into prefix codes, which
 * a bit writer emits together with plain bits. The encoder writes two header bytes, then a literal
 * or a copy of earlier data for each position, then an end mark, and flushes the last byte. The
 * search tries every distance in the window, so it suits small inputs.
 */
#include "ImplodeEncoder.h"

#include "farsend/PkwContainer.h"

#include <algorithm>
#include <cstddef>

namespace {

// The format's code lengths in run form (repeat count less one in the high
// four bits, length in the low four).
const uint8_t kLiteralRuns[] = {
    11, 124, 8, 7, 28, 7, 188, 13, 76, 4, 10, 8, 12, 10, 12, 10, 8, 23, 8, 9, 7, 6, 7, 8, 7, 6, 55, 8, 23, 24,
    12, 11, 7, 9, 11, 12, 6, 7, 22, 5, 7, 24, 6, 11, 9, 6, 7, 22, 7, 11, 38, 7, 9, 8, 25, 11, 8, 11, 9, 12,
    8, 12, 5, 38, 5, 38, 5, 11, 7, 5, 6, 21, 6, 10, 53, 8, 7, 24, 10, 27, 44, 253, 253, 253, 252, 252, 252,
    13, 12, 45, 12, 45, 12, 61, 12, 45, 44, 173};
const uint8_t kLengthRuns[] = {2, 35, 36, 53, 38, 23};
const uint8_t kDistanceRuns[] = {2, 20, 53, 230, 247, 151, 248};
// Symbol s covers the lengths from kLengthBase[s] on, 2 to the power kLengthExtra[s] of them.
// Symbol 10 covers 16 to 23, so length 20 is symbol 10 with the extra value 4. The bases are not
// sorted: symbol 0 is length 3.
const unsigned kLengthBase[16] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
const unsigned kLengthExtra[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

struct Codes {
    std::vector<unsigned> length, code;
};

template <size_t N>
Codes MakeCodes(const uint8_t (&runs)[N]) {
    Codes c;
    for (uint8_t r : runs) c.length.insert(c.length.end(), (r >> 4) + 1, r & 15);
    c.code.resize(c.length.size());
    unsigned next = 0;
    // Numbers the codes by length, then by symbol. If one symbol has length 2 and none is shorter,
    // it gets 0; the counter goes to 1 and doubles to 2, so the first code of length 3 is 010.
    for (unsigned len = 1; len <= 13; ++len) {
        for (size_t s = 0; s < c.length.size(); ++s) {
            if (c.length[s] == len) c.code[s] = next++;
        }
        next <<= 1;
    }
    return c;
}

class BitWriter {
public:
    void Bits(unsigned value, unsigned count) {
        for (unsigned i = 0; i < count; ++i) Bit((value >> i) & 1);
    }
    // Codes go most significant bit first, every bit inverted.
    void Code(const Codes& c, unsigned symbol) {
        for (unsigned i = c.length[symbol]; i-- > 0;) Bit(((c.code[symbol] >> i) & 1) ^ 1);
    }
    // Call once, at the end: the last byte is padded with zero bits, and the pending bits are not
    // cleared, so another call would add them again.
    std::vector<uint8_t> Finish() {
        if (m_count) m_out.push_back((uint8_t)m_acc);
        return m_out;
    }

private:
    void Bit(unsigned b) {
        m_acc |= b << m_count;
        if (++m_count == 8) {
            m_out.push_back((uint8_t)m_acc);
            m_acc = m_count = 0;
        }
    }
    std::vector<uint8_t> m_out;
    unsigned m_acc = 0, m_count = 0;
};

// Handles 2 to 519. For any other length nothing is written, which would leave the stream broken,
// so callers must stay in that range.
void WriteLength(BitWriter& w, const Codes& lengths, unsigned length) {
    for (unsigned s = 16; s-- > 0;) {
        if (length >= kLengthBase[s] && length < kLengthBase[s] + (1u << kLengthExtra[s])) {
            w.Code(lengths, s);
            w.Bits(length - kLengthBase[s], kLengthExtra[s]);
            return;
        }
    }
}

}  // namespace

std::vector<uint8_t> ImplodeForTest(const std::vector<uint8_t>& data, int literalMode, int dictionaryBits,
                                    unsigned maxMatch) {
    static const Codes literals = MakeCodes(kLiteralRuns);
    static const Codes lengths = MakeCodes(kLengthRuns);
    static const Codes distances = MakeCodes(kDistanceRuns);
    BitWriter w;
    w.Bits((unsigned)literalMode, 8);
    w.Bits((unsigned)dictionaryBits, 8);
    // Makes the shifted distance fit 64 symbols: with 6 bits the window is 4,096 bytes, and (4096
    // - 1) >> 6 is 63.
    const size_t window = (size_t)64 << dictionaryBits;
    size_t pos = 0;
    while (pos < data.size()) {
        unsigned bestLength = 0;
        size_t bestDistance = 0;
        const size_t reach = std::min(window, pos);
        for (size_t d = 1; d <= reach && maxMatch >= 2; ++d) {
            unsigned len = 0;
            while (len < maxMatch && pos + len < data.size() && data[pos + len] == data[pos + len - d]) ++len;
            // A two-byte copy has only two low distance bits, and 255 >> 2 is 63, the last symbol.
            if (len == 2 && d > 256) continue;  // two-byte copies reach 256 bytes back at most
            if (len >= 2 && len > bestLength) {
                bestLength = len;
                bestDistance = d;
            }
        }
        if (bestLength >= 2) {
            w.Bits(1, 1);
            WriteLength(w, lengths, bestLength);
            const unsigned low = bestLength == 2 ? 2 : (unsigned)dictionaryBits;
            // Distances are stored less one: with 6 low bits, distance 100 becomes 99, which is
            // symbol 1 and low bits 35.
            const size_t d = bestDistance - 1;
            w.Code(distances, (unsigned)(d >> low));
            w.Bits((unsigned)(d & ((1u << low) - 1)), low);
            pos += bestLength;
        } else {
            w.Bits(0, 1);
            if (literalMode) w.Code(literals, data[pos]);
            else w.Bits(data[pos], 8);
            ++pos;
        }
    }
    w.Bits(1, 1);
    // Length 519 is the end mark and has no distance after it, so maxMatch must stay below it.
    WriteLength(w, lengths, 519);
    return w.Finish();
}

std::string PkwContainerForTest(const std::string& plain) {
    const std::vector<uint8_t> packed = ImplodeForTest(std::vector<uint8_t>(plain.begin(), plain.end()), 0, 6);
    std::string container(1, (char)12);
    container += kPkwMagic;
    // The checksum covers the plain text, not the packed bytes. Both fields are appended in the
    // machine's own byte order.
    const uint32_t fields[2] = {5, PkwCheckUpdate(0xFFFFFFFFu, plain.data(), plain.size())};
    container.append((const char*)fields, 8);
    container.append(packed.begin(), packed.end());
    return container;
}
