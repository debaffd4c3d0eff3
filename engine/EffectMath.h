#pragma once
// Float-to-integer conversions of the effect processors: truncation toward
// zero, saturated to the 32-bit range so that runaway feedback or a bad
// parameter can never produce an undefined conversion.
#include <cmath>
#include <cstdint>

inline int32_t TruncToInt(double value)
{
    if (!(value == value))
        return 0;  // NaN
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

// The 24-bit working range of the processors: 16-bit full scale is 0x7FFF00.
const int32_t kWorkingFullScale = 8388352;

inline int32_t ToWorkingRange(int32_t sample)
{
    return sample >> 8;  // arithmetic shift
}

inline int32_t FromWorkingRange(int32_t sample)
{
    return static_cast<int32_t>(static_cast<uint32_t>(sample) << 8);
}
