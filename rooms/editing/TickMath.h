#pragma once
// Conversions of the timeline's floating-point arithmetic back to ticks and
// pixels: truncated toward zero and held inside the int range (a crafted
// performance can hold ticks whose pixel position no int holds).
#include <climits>
#include <cmath>

namespace tickmath {

inline int ClampToInt(double v)
{
    if (v != v) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace tickmath
