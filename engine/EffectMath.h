#pragma once
// Number forms of the effect processors: float-to-integer conversions
// truncate toward zero, saturated to the 32-bit range (TruncToInt), and
// samples move in and out of the 24-bit working range.
#include <cmath>
#include <cstdint>

#include "common/Saturate.h"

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

// A float memory that has decayed into the subnormal range is zero. A
// recursion left to ring on silence would otherwise settle on the smallest
// subnormals and stay there, and every sample the idle chain renders would
// then run the processor's slow subnormal path; no output changes, as such a
// memory lies far below the smallest sample step.
inline float FlushSubnormal(float memory)
{
    return std::fpclassify(memory) == FP_SUBNORMAL ? 0.0f : memory;
}
