#pragma once
// The four 128-entry tables that turn a 0..127 setting into mixer units:
// levels and pans as signed 16-bit mixer values, and their linear forms.
// Filled once at start-up (BuildSampleTables); read by the samples, the
// synthesizer and the scratch controller.
#include "mfc/WinTypes.h"

extern SHORT g_LevelTable[128];        // mixer level of a volume setting
extern SHORT g_PanTable[128];          // mixer pan of a pan setting
extern WORD g_LinearLevelTable[128];   // trunc(i / 127 x 32767)
extern WORD g_LinearPanTable[128];     // trunc(i / 127 x 65535)

// A 16-bit linear level as a mixer level: below 270 silence (-32768), above
// 32766 unity (0), else the logarithmic scale at 1024 units per 3 decibels.
SHORT LevelToMixerGain(WORD level);

void BuildSampleTables();
