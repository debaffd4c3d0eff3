#pragma once
// MIDI variable-length quantities: 7 bits a byte, most significant group
// first, bit 7 set on every byte but the last. Four bytes at most, so values
// above 2^28 - 1 lose their higher bits.
#include "mfc/WinTypes.h"

constexpr DWORD kMaxVarLenValue = 0x0FFFFFFF;
constexpr int kMaxVarLenBytes = 4;
// A stored pattern event: the tick quantity, the status and two data bytes.
constexpr UINT kMaxEventBytes = kMaxVarLenBytes + 3;

// Writes the quantity to out; returns its byte count (1 to 4).
inline int EncodeVarLen(DWORD value, BYTE out[kMaxVarLenBytes])
{
    value &= kMaxVarLenValue;
    int count = 1;
    while (count < kMaxVarLenBytes && (value >> (7 * count)) != 0)
        ++count;
    for (int i = 0; i < count; ++i) {
        const BYTE group = BYTE((value >> (7 * (count - 1 - i))) & 0x7F);
        out[i] = i + 1 < count ? BYTE(group | 0x80) : group;
    }
    return count;
}
