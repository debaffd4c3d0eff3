// Setting indexes and pitch steps of sample voices.
#include "model/SampleSteps.h"

#include "common/Saturate.h"

// The clamp comes after truncation, while the value is still a wide int32_t: 1.5 gives 190, held
// to 127.
BYTE Setting127(double value)
{
    const int32_t v = TruncToInt(value * 127.0);
    return static_cast<BYTE>(v < 0 ? 0 : (v > 127 ? 127 : v));
}

DWORD SamplePitchStep(double playRate, DWORD baseRate)
{
    if (baseRate == 0)
        return 0;
    // At 44100 g is 65535, so a sample played at its own rate steps 65535, one short of 65536.
    const DWORD g = TruncToUInt32(baseRate / 44100.0 * 65535.0);
    return TruncToUInt32(playRate / baseRate * g);
}
