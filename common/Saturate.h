#pragma once
// Conversions held to the signed 32-bit range: the one clamp that the
// studio's float-to-int and count conversions share, so that runaway
// feedback, a bad parameter or a huge count never makes an undefined
// conversion.
#include <cstdint>

// Truncation toward zero, saturated to -2^31 .. 2^31 - 1; NaN gives 0.
inline int32_t TruncToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

// Truncation toward zero, saturated to 0 .. 2^32 - 1; NaN gives 0.
inline uint32_t TruncToUInt32(double value)
{
    if (!(value > 0.0))
        return 0;
    if (value >= 4294967295.0)
        return 4294967295u;
    return static_cast<uint32_t>(value);
}

// A 64-bit count or size held to the int32 range.
inline int32_t ClampToInt32(int64_t value)
{
    if (value > 2147483647)
        return 2147483647;
    if (value < -2147483647 - 1)
        return -2147483647 - 1;
    return static_cast<int32_t>(value);
}
