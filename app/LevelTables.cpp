#include "app/LevelTables.h"

#include <algorithm>
#include <cstdlib>

#include "util/LevelMath.h"

WORD g_VolumeLevels[128];
short g_VolumeGains[128];
int g_PanPositions[128];
short g_PanGains[128];

namespace {

constexpr double kGainScale = 14.04148754;  // log2 units of SampleLevelToDbScaled per 6 dB step

}  // namespace

short LevelToMixerGain(WORD level)
{
    if (level < 270) return -32768;
    if (level >= 32767) return 0;
    const double gain = SampleLevelToDbScaled(level, kGainScale) / 3.0 * 1024.0;
    if (gain < -32768.0) return -32768;
    return static_cast<short>(gain);  // in -32768..0 here, so the cast is exact after truncation
}

void BuildLevelTables()
{
    for (int i = 0; i < 128; ++i) {
        g_VolumeLevels[i] = static_cast<WORD>(i / 127.0 * 32767.0);
        g_PanPositions[i] = static_cast<int>(i / 127.0 * 65535.0);
        g_VolumeGains[i] = LevelToMixerGain(g_VolumeLevels[i]);
        const int offset = g_PanPositions[i] - 32767;
        const int gain = LevelToMixerGain(static_cast<WORD>(32768 - std::abs(offset)));
        // -(-32768) does not fit 16 bits: such a gain (only at the ends) is
        // replaced below anyway.
        g_PanGains[i] = static_cast<short>(std::clamp(offset < 0 ? -gain : gain, -32767, 32767));
    }
    g_PanGains[0] = 32767;
    g_PanGains[64] = 0;
    g_PanGains[127] = -32767;
}
