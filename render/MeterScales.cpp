#include "render/MeterScales.h"

#include <climits>
#include <cmath>
#include <iterator>

#include "util/LevelMath.h"

namespace meterscales {
namespace {

// The count (or frame) is the first row whose bound the value is below;
// past the last bound it is the row count.
template <size_t N>
int FirstBoundAbove(const int (&bounds)[N], int value)
{
    for (size_t i = 0; i < N; ++i)
        if (value < bounds[i]) return static_cast<int>(i);
    return static_cast<int>(N);
}

const int kLevelBounds[] = {-90, -80, -70, -60, -55, -50, -45, -40, -36, -32, -28, -24,
                            -22, -20, -18, -16, -14, -12, -10, -8,  -6,  -4,  -2,  -1};
const int kLeftBounds[] = {-90, -60, -40, -30, -24, -18, -12, -6, -3, 0};
const int kRightBounds[] = {-60, -50, -40, -30, -24, -18, -12, -6, -3, 0};
static_assert(std::size(kLevelBounds) == kLevelMeterFrames - 1);
static_assert(std::size(kLeftBounds) == kStereoLeds && std::size(kRightBounds) == kStereoLeds);

}  // namespace

int PeakLevelDb(long level)
{
    const long clamped = level < 0 ? 0 : level > 32767 ? 32767 : level;
    const double db = SampleLevelToDb(static_cast<int>(clamped));
    if (!(db > INT_MIN)) return INT_MIN;
    return static_cast<int>(std::trunc(db));
}

int LevelMeterFrame(int db) { return FirstBoundAbove(kLevelBounds, db); }

int StereoLedCount(int db, bool left) { return FirstBoundAbove(left ? kLeftBounds : kRightBounds, db); }

}  // namespace meterscales
