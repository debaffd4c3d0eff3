#include "model/SampleTables.h"

#include <cstdlib>

#include "util/LevelMath.h"

SHORT g_LevelTable[128];
SHORT g_PanTable[128];
WORD g_LinearLevelTable[128];
WORD g_LinearPanTable[128];

SHORT LevelToMixerGain(WORD level)
{
    if (level < 270)
        return -32768;
    if (level > 32766)
        return 0;
    const double units = SampleLevelToDbScaled(level, 14.04148754) / 3.0 * 1024.0;
    // Clamped before it is narrowed: levels just above the floor give less
    // than -32768, which as 16 bits would wrap to a loud positive gain.
    const int gain = static_cast<int>(units);
    return static_cast<SHORT>(gain < -32768 ? -32768 : gain);
}

void BuildSampleTables()
{
    for (int i = 0; i < 128; ++i) {
        g_LinearLevelTable[i] = static_cast<WORD>(i / 127.0 * 32767.0);
        g_LinearPanTable[i] = static_cast<WORD>(i / 127.0 * 65535.0);
        g_LevelTable[i] = LevelToMixerGain(g_LinearLevelTable[i]);
        const int offCentre = g_LinearPanTable[i] - 32767;
        const SHORT gain = LevelToMixerGain(static_cast<WORD>(32768 - std::abs(offCentre)));
        g_PanTable[i] = static_cast<SHORT>(offCentre < 0 ? -gain : gain);
    }
    g_PanTable[0] = 32767;
    g_PanTable[64] = 0;
    g_PanTable[127] = -32767;
}
